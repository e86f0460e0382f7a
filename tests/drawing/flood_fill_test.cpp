// The tolerance flood fill at every depth: a maze with one way through, spreading within a
// tolerance, the clip rectangle, and composition through Blit with an ink effect.
#include <gtest/gtest.h>

#include <queue>
#include <vector>

#include "drawing_test_util.h"

namespace {

using namespace drawing_test;

// A perfect maze of cells x cells (every corridor reachable from every other), drawn in walls
// and corridors of one pixel, plus a closed room in the right-hand margin that must stay unfilled.
struct Maze {
    static constexpr int kCells = 60, kSize = 2 * kCells + 1, kWidth = kSize + 6;
    std::vector<bool> open = std::vector<bool>(kWidth * kSize, false);

    Maze() {
        std::vector<bool> seen(kCells * kCells, false);
        std::vector<int> stack = {0};
        seen[0] = true;
        uint32_t random = 12345;
        Open(1, 1);
        while (!stack.empty()) {
            const int cell = stack.back(), cx = cell % kCells, cy = cell / kCells;
            int choices[4], n = 0;
            const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
            for (int d = 0; d < 4; ++d) {
                const int nx = cx + dx[d], ny = cy + dy[d];
                if (nx >= 0 && ny >= 0 && nx < kCells && ny < kCells && !seen[ny * kCells + nx]) choices[n++] = d;
            }
            if (n == 0) {
                stack.pop_back();
                continue;
            }
            random = random * 1103515245u + 12345u;
            const int d = choices[(random >> 16) % n];
            const int nx = cx + dx[d], ny = cy + dy[d];
            Open(2 * cx + 1 + dx[d], 2 * cy + 1 + dy[d]);
            Open(2 * nx + 1, 2 * ny + 1);
            seen[ny * kCells + nx] = true;
            stack.push_back(ny * kCells + nx);
        }
        for (int y = 2; y < 6; ++y)
            for (int x = kSize + 2; x < kSize + 5; ++x) Open(x, y);
    }
    void Open(int x, int y) { open[y * kWidth + x] = true; }

    // What a 4-connected spread from (1, 1) reaches.
    std::vector<bool> Reachable() const {
        std::vector<bool> got(open.size(), false);
        std::queue<int> q;
        q.push(kWidth + 1);
        got[kWidth + 1] = true;
        while (!q.empty()) {
            const int p = q.front(), x = p % kWidth, y = p / kWidth;
            q.pop();
            const int next[4] = {p - 1, p + 1, p - kWidth, p + kWidth};
            const bool inside[4] = {x > 0, x + 1 < kWidth, y > 0, y + 1 < kSize};
            for (int k = 0; k < 4; ++k) {
                if (inside[k] && open[next[k]] && !got[next[k]]) {
                    q.emplace(next[k]);
                    got[next[k]] = true;
                }
            }
        }
        return got;
    }
};

TEST(FloodFill, FillsEveryCorridorOfAMazeAndNothingElse) {
    const Maze maze;
    const std::vector<bool> reachable = maze.Reachable();
    for (int depth : kDepths) {
        SCOPED_TRACE(DepthName(depth));
        cSurfaceObject s;
        s.Create(Maze::kWidth, Maze::kSize, Prototype(depth));
        const Colours col = ColoursOf(s);
        for (int y = 0; y < Maze::kSize; ++y)
            for (int x = 0; x < Maze::kWidth; ++x)
                s.SetPixel(x, y, maze.open[y * Maze::kWidth + x] ? col.background : col.ink);
        s.SetOrigin(-7, 4);
        int l = 0, t = 0, r = 0, b = 0;
        ASSERT_TRUE(s.FloodFill(1 - 7, 1 + 4, &l, &t, &r, &b, col.other, 0, 0, 0, 0, 0));
        const std::vector<OrvColour> got = Pixels(s);
        int wrong = 0;
        for (size_t k = 0; k < got.size(); ++k) {
            const OrvColour want = reachable[k] ? col.other : maze.open[k] ? col.background : col.ink;
            wrong += got[k] != want;
        }
        EXPECT_EQ(wrong, 0) << "pixels that differ from the spread of the reference";
        // The corridors reach from (1, 1) to (kSize - 2, kSize - 2): the box in logical coordinates.
        EXPECT_EQ(l, 1 - 7);
        EXPECT_EQ(t, 1 + 4);
        EXPECT_EQ(r, Maze::kSize - 1 - 7);
        EXPECT_EQ(b, Maze::kSize - 1 + 4);
    }
}

TEST(FloodFill, SpreadsOverColoursWithinTheTolerance) {
    cSurfaceObject s;
    s.Create(12, 3, Prototype(32));
    // Red rises by 10 per column in the middle row; the rows around it are far away in green.
    s.FillColour(0x00FF00);
    for (int x = 0; x < 12; ++x) s.SetPixel(x, 1, ORV_RGB(10 * x, 0, 0));
    int l, t, r, b;
    ASSERT_TRUE(s.FloodFill(0, 1, &l, &t, &r, &b, 0x0000FF, 0, 25, 0, 0, 0));
    // Red 0, 10 and 20 lie within 25 of the seed; red 30 and the green rows do not.
    std::vector<OrvColour> want(36, 0x00FF00);
    for (int x = 0; x < 12; ++x) want[12 + x] = x < 3 ? 0x0000FF : ORV_RGB(10 * x, 0, 0);
    EXPECT_EQ(Pixels(s), want);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(r, 3);
    EXPECT_EQ(t, 1);
    EXPECT_EQ(b, 2);
}

TEST(FloodFill, StopsAtTheClipRectangle) {
    for (int depth : kDepths) {
        SCOPED_TRACE(DepthName(depth));
        cSurfaceObject s;
        s.Create(10, 6, Prototype(depth));
        const Colours col = ColoursOf(s);
        s.FillColour(col.background);
        s.SetClipRect(2, 1, 5, 3);
        ASSERT_TRUE(s.FloodFill(4, 2, col.ink, 0, 0, 0, 0, 0));
        s.ResetClipRect();
        EXPECT_EQ(Picture(s, {col.background, col.ink}),
                  Expected(10, 6, [](int x, int y) { return x >= 2 && x < 7 && y >= 1 && y < 4 ? 'A' : '.'; }));
    }
}

TEST(FloodFill, NothingToFillLeavesTheBoxAtTheSeed) {
    cSurfaceObject s;
    s.Create(5, 5, Prototype(16));
    s.FillColour(0xF8FCF8);
    s.SetOrigin(10, 10);
    int l = -1, t = -1, r = -1, b = -1;
    EXPECT_FALSE(s.FloodFill(12, 13, &l, &t, &r, &b, 0xFFFFFF, 0, 0, 0, 0, 0))
        << "white is stored as the seed's colour";
    EXPECT_EQ(l, 12);
    EXPECT_EQ(t, 13);
    EXPECT_EQ(r, 12);
    EXPECT_EQ(b, 13);
    s.SetClipRect(10, 10, 2, 2);
    EXPECT_FALSE(s.FloodFill(13, 13, 0x0000F8, 0, 0, 0, 0, 0)) << "a seed outside the clip rectangle";
    EXPECT_EQ(s.GetPixelFast(3, 3), 0xF8FCF8u);
    cSurfaceObject empty;
    EXPECT_FALSE(empty.FloodFill(0, 0, 0xFF, 0, 0, 0, 0, 0));
}

TEST(FloodFill, AnEffectComposesTheFillThroughBlit) {
    for (int depth : {15, 16, 24, 32}) {
        SCOPED_TRACE(DepthName(depth));
        cSurfaceObject s;
        s.Create(7, 3, Prototype(depth));
        s.FillColour(0x000000);
        s.FillRect(1, 1, 5, 1, 0x808080);
        s.SetPixel(6, 1, 0x808080);  // the region's end
        ASSERT_TRUE(s.FloodFill(3, 1, 0xF80088, 0, 0, 0, INK_XOR, 1));
        const OrvColour x = (0x808080 ^ 0xF80088) & (depth == 15 ? 0xF8F8F8 : depth == 16 ? 0xF8FCF8 : 0xFFFFFF);
        EXPECT_EQ(Picture(s, {0, x}), ".......\n.AAAAAA\n.......\n") << "filled pixels XOR the fill colour";
        // With a parameter of 0 the fill goes straight onto the surface and the effect has no part.
        s.FillRect(1, 1, 6, 1, 0x808080);
        ASSERT_TRUE(s.FloodFill(3, 1, 0xF80088, 0, 0, 0, INK_XOR, 0));
        EXPECT_EQ(s.GetPixelFast(3, 1), 0xF80088u & (depth == 15 ? 0xF8F8F8 : depth == 16 ? 0xF8FCF8 : 0xFFFFFF));
    }
}

}  // namespace
