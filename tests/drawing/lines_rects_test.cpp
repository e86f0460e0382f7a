// One-pixel lines and rectangles drawn by pixel operations, at every depth, through the exported
// interface.
#include <gtest/gtest.h>
#include <limits.h>

#include <set>
#include <utility>
#include <vector>

#include "drawing_test_util.h"

namespace {

using namespace drawing_test;
using Points = std::set<std::pair<int, int>>;

// The pixels of a surface that show the colour.
Points Drawn(cSurfaceObject& s, OrvColour colour) {
    // Pixels are compared with the low 24 bits of the colour, and a set ignores drawing order, so
    // a line can be checked whichever end it starts from.
    Points out;
    const std::vector<OrvColour> p = Pixels(s);
    // The pixel list runs row by row, so index k is column k % width and row k / width: on a
    // surface 8 wide, k = 17 is (1, 2).
    for (size_t k = 0; k < p.size(); ++k)
        if (p[k] == (colour & 0xFFFFFF))
            out.insert({static_cast<int>(k % s.GetWidth()), static_cast<int>(k / s.GetWidth())});
    return out;
}

// A fresh surface filled with its background colour, so that pixels showing another colour of the
// set come from the call under test.
struct Canvas {
    cSurfaceObject s;
    Colours col;
    // The order matters: the colours are taken from the created surface, and the fill needs the
    // background colour among them.
    Canvas(int depth, int width, int height) {
        s.Create(width, height, Prototype(depth));
        col = ColoursOf(s);
        s.FillColour(col.background);
    }
};

// Both end points belong to the line. From (0, 0) to (5, 2) the ideal rows are 0, 0.4, 0.8, 1.2,
// 1.6 and 2, which round to 0, 0, 1, 1, 2, 2; the reversed line must give the same pixels. In the
// steep case the column at row 2 is exactly 1.5 and goes to 2.
TEST(Lines, OnePixelLinesFollowBresenhamAtEveryDepth) {
    struct Case {
        int x1, y1, x2, y2;
        Points want;
    } cases[] = {
        {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {5, 2, 0, 0, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {1, 0, 2, 4, {{1, 0}, {1, 1}, {2, 2}, {2, 3}, {2, 4}}},
        {3, 3, 3, 3, {{3, 3}}},
        {6, 1, 2, 1, {{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}},
        {0, 4, 4, 0, {{0, 4}, {1, 3}, {2, 2}, {3, 1}, {4, 0}}},
    };
    for (int depth : kDepths) {
        for (const Case& k : cases) {
            SCOPED_TRACE(DepthName(depth) + " from " + std::to_string(k.x1) + "," + std::to_string(k.y1));
            Canvas c(depth, 8, 5);
            // A pixel is the logical point minus the origin, so x - 10 and y + 20 land on the
            // table's own x and y.
            c.s.SetOrigin(-10, 20);  // logical coordinates
            EXPECT_TRUE(c.s.DrawLine(k.x1 - 10, k.y1 + 20, k.x2 - 10, k.y2 + 20, 1, c.col.ink));
            EXPECT_EQ(Drawn(c.s, c.col.ink), k.want);
        }
    }
}

// The right and bottom edges of the clip rectangle are exclusive, so the last visible pixel is (9,
// 5). The two lines lying entirely outside come within one pixel of it, at column 1 and row 6, and
// still return true.
TEST(Lines, ClippingKeepsTheVisiblePartOfTheLine) {
    struct Case {
        const char* what;
        int x1, y1, x2, y2;
        Points want;  // within the clip rectangle (2, 1)-(10, 6) of a 12 x 8 surface
    } cases[] = {
        {"horizontal across both sides", -100, 3, 200, 3, {}},
        {"vertical across top and bottom", 4, -50, 4, 50, {}},
        {"the diagonal from far outside", -20, -21, 40, 39, {}},
        {"the widest horizontal line", INT_MIN, 2, INT_MAX, 2, {}},
        {"entirely left", -30, 0, 1, 7, {}},
        {"entirely below", 0, 6, 11, 7, {}},
    };
    for (int x = 2; x < 10; ++x) cases[0].want.insert({x, 3});
    for (int y = 1; y < 6; ++y) cases[1].want.insert({4, y});
    // The diagonal is y = x - 1, so the rows decide: x = 2 gives row 1, x = 6 gives row 5, and x =
    // 7 would fall on row 6, outside.
    for (int i = 2; i <= 6; ++i) cases[2].want.insert({i, i - 1});
    // The ends are 4294967295 apart, more than an int holds, yet the visible columns must still
    // come out exactly.
    for (int x = 2; x < 10; ++x) cases[3].want.insert({x, 2});
    for (int depth : kDepths) {
        for (const Case& k : cases) {
            SCOPED_TRACE(DepthName(depth) + ", " + k.what);
            Canvas c(depth, 12, 8);
            c.s.SetClipRect(2, 1, 8, 5);
            EXPECT_TRUE(c.s.DrawLine(k.x1, k.y1, k.x2, k.y2, 1, c.col.ink));
            EXPECT_EQ(Drawn(c.s, c.col.ink), k.want);
        }
    }
}

TEST(Lines, OtherWidthsNeedADeviceContext) {
    Canvas c(32, 8, 8);
    EXPECT_FALSE(c.s.DrawLine(0, 0, 7, 7, 3, c.col.ink)) << "a memory surface has no context";
    EXPECT_EQ(c.s.status, SURFACE_ERR_NO_DC);
    EXPECT_TRUE(Drawn(c.s, c.col.ink).empty());
    cSurfaceObject empty;
    EXPECT_TRUE(empty.DrawLine(0, 0, 3, 3, 1, 0xFFFFFF)) << "nothing to draw on";
}

// Flipping the lowest bit of each channel puts the colour one step away from entry 33, so the line
// has to search for the nearest entry. The second line names its entry directly.
TEST(Lines, EightBitLinesTakeTheNearestEntry) {
    Canvas c(8, 6, 1);
    const OrvColour entry = c.s.GetPaletteColour(33);
    EXPECT_TRUE(c.s.DrawLine(0, 0, 2, 0, 1, entry ^ 0x010101));
    EXPECT_TRUE(c.s.DrawLine(3, 0, 5, 0, 1, ORV_PALETTE_INDEX(99)));
    EXPECT_EQ(c.s.GetPixelIndexFast(1, 0), 33);
    EXPECT_EQ(c.s.GetPixelIndexFast(4, 0), 99);
}

// Right and bottom are exclusive, so the box is 8 by 6 pixels; a border of 2 on every side leaves
// an interior of 4 by 2.
TEST(Rects, BordersAndInteriorsAreStripsOfFills) {
    for (int depth : kDepths) {
        SCOPED_TRACE(DepthName(depth));
        Canvas c(depth, 10, 8);
        c.s.SetOrigin(1, 1);
        // Corners given the wrong way round: the box is logical (2, 2)-(10, 8), pixels (1, 1)-(9, 7).
        EXPECT_TRUE(c.s.DrawRect(10, 8, 2, 2, c.col.other, 2, c.col.ink, 1));
        EXPECT_EQ(Picture(c.s, {c.col.background, c.col.ink, c.col.other}),
                  "..........\n"
                  ".AAAAAAAA.\n"
                  ".AAAAAAAA.\n"
                  ".AABBBBAA.\n"
                  ".AABBBBAA.\n"
                  ".AAAAAAAA.\n"
                  ".AAAAAAAA.\n"
                  "..........\n");
        Canvas o(depth, 6, 4);
        o.s.DrawRectOutline(0, 0, 6, 4, 1, o.col.ink);
        EXPECT_EQ(Picture(o.s, {o.col.background, o.col.ink}), "AAAAAA\nA....A\nA....A\nAAAAAA\n");
    }
}

TEST(Rects, DegenerateRectanglesDrawWhatIsLeft) {
    Canvas c(24, 6, 4);
    EXPECT_TRUE(c.s.DrawRect(1, 1, 5, 3, c.col.ink, 0, c.col.other, 0)) << "no border and not filled";
    EXPECT_TRUE(Drawn(c.s, c.col.ink).empty() && Drawn(c.s, c.col.other).empty());
    c.s.DrawRectOutline(1, 1, 5, 3, 0, c.col.other);
    EXPECT_TRUE(Drawn(c.s, c.col.other).empty());
    // Zero width: the left and right strips still stand, on either side of the empty box.
    EXPECT_TRUE(c.s.DrawRect(2, 1, 2, 3, c.col.ink, 1, c.col.other, 1));
    // The left strip covers column 2, rightwards from the left edge, and the right strip column 1,
    // leftwards from the right edge. Both edges are at 2, so the strips stand back to back on rows
    // 1 and 2.
    EXPECT_EQ(Drawn(c.s, c.col.other), (Points{{1, 1}, {1, 2}, {2, 1}, {2, 2}}));
    EXPECT_TRUE(Drawn(c.s, c.col.ink).empty());
    EXPECT_TRUE(c.s.DrawRect(0, 0, 6, 4, c.col.ink, 0, c.col.other, 1)) << "filled without border";
    EXPECT_EQ(Drawn(c.s, c.col.ink).size(), 24u);
    EXPECT_TRUE(c.s.DrawRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, c.col.ink, 2, c.col.other, 0))
        << "a border far outside the surface";
    // The surface is already all ink and the border has the other colour, so a border strip that
    // strayed onto it would lower the count.
    EXPECT_EQ(Drawn(c.s, c.col.ink).size(), 24u);
}

}  // namespace
