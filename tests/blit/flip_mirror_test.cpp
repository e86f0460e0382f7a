// Mirroring in place: rows reversed or exchanged at every depth with the alpha plane, rectangles
// clipped at every edge and to the clip rectangle, the refusals, and the object's origin.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "blit/rotate_test_images.h"

namespace {

using rotate_test::Raw;

struct Snapshot {
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> alpha;
};

Snapshot Take(Raw& r) {
    Snapshot s;
    for (int y = 0; y < r.h(); ++y)
        for (int x = 0; x < r.w(); ++x) {
            s.pixels.push_back(r.Get(x, y));
            if (r.s.HasAlphaChannel()) s.alpha.push_back(*r.AlphaAt(x, y));
        }
    return s;
}

// After mirroring [x0, x1) x [y0, y1) horizontally (or vertically), pixel (x, y) holds what
// `before` held at the mirrored place inside the rectangle, and is unchanged outside it.
void ExpectMirrored(Raw& r, const Snapshot& before, bool horizontal, int x0, int y0, int x1, int y1) {
    const int w = r.w();
    for (int y = 0; y < r.h(); ++y)
        for (int x = 0; x < w; ++x) {
            int sx = x, sy = y;
            if (x >= x0 && x < x1 && y >= y0 && y < y1) {
                if (horizontal) sx = x0 + x1 - 1 - x;
                if (!horizontal) sy = y0 + y1 - 1 - y;
            }
            ASSERT_EQ(r.Get(x, y), before.pixels[sy * w + sx]) << x << "," << y << " depth " << r.depth;
            if (!before.alpha.empty()) {
                ASSERT_EQ(*r.AlphaAt(x, y), before.alpha[sy * w + sx]) << x << "," << y;
            }
        }
}

TEST(Flip, WholeSurfacesAtEveryDepthAndWidth) {
    std::mt19937 rng(11);
    for (int depth : rotate_test::kDepths)
        for (int w : {1, 2, 7, 8, 9, 37})
            for (bool alpha : {false, true}) {
                Raw r(depth, w, 5);
                r.Randomise(rng);
                if (alpha) r.RandomAlpha(rng);
                Snapshot before = Take(r);
                EXPECT_TRUE(r.s.FlipHorizontal());
                ExpectMirrored(r, before, true, 0, 0, w, 5);
                before = Take(r);
                EXPECT_TRUE(r.s.FlipVertical());
                ExpectMirrored(r, before, false, 0, 0, w, 5);
            }
}

TEST(Flip, RectanglesAreClipped) {
    struct Case {
        int x, y, w, h;
        int x0, y0, x1, y1;  // what is mirrored
    } cases[] = {
        {2, 1, 5, 3, 2, 1, 7, 4},      // inside
        {-3, -2, 8, 4, 0, 0, 5, 2},    // over the left and top edges
        {30, 3, 20, 9, 30, 3, 37, 6},  // over the right and bottom edges
        {-100, -100, 300, 300, 0, 0, 37, 6},
    };
    std::mt19937 rng(3);
    for (const Case& k : cases)
        for (bool horizontal : {true, false}) {
            Raw r(32, 37, 6);
            r.Randomise(rng);
            r.RandomAlpha(rng);
            Snapshot before = Take(r);
            EXPECT_TRUE(horizontal ? r.s.FlipHorizontal(k.x, k.y, k.w, k.h) : r.s.FlipVertical(k.x, k.y, k.w, k.h));
            ExpectMirrored(r, before, horizontal, k.x0, k.y0, k.x1, k.y1);
        }

    // The clip rectangle bounds the mirrored part.
    Raw r(16, 37, 6);
    r.Randomise(rng);
    r.s.SetClipRect(4, 1, 10, 3);
    Snapshot before = Take(r);
    EXPECT_TRUE(r.s.FlipHorizontal(0, 0, 37, 6));
    ExpectMirrored(r, before, true, 4, 1, 14, 4);
    before = Take(r);
    EXPECT_TRUE(r.s.FlipVertical(0, 0, 37, 6));
    ExpectMirrored(r, before, false, 4, 1, 14, 4);
}

TEST(Flip, RefusalsAndSingleLines) {
    std::mt19937 rng(5);
    Raw r(24, 9, 7);
    r.Randomise(rng);
    Snapshot before = Take(r);
    // Wholly outside, or empty after clipping: 0 and nothing touched.
    EXPECT_FALSE(r.s.FlipHorizontal(9, 0, 4, 4));
    EXPECT_FALSE(r.s.FlipVertical(0, 7, 4, 4));
    EXPECT_FALSE(r.s.FlipHorizontal(-4, 0, 4, 4));
    EXPECT_FALSE(r.s.FlipVertical(0, -4, 4, 4));
    EXPECT_FALSE(r.s.FlipHorizontal(2, 2, 0, 3));
    EXPECT_FALSE(r.s.FlipVertical(2, 2, 3, -1));
    r.s.SetClipRect(0, 0, 3, 3);
    EXPECT_FALSE(r.s.FlipHorizontal(5, 5, 2, 2));  // on the surface but outside the clip rectangle
    r.s.ResetClipRect();
    // One pixel wide (horizontal) or one row high (vertical): 1, nothing to move.
    EXPECT_TRUE(r.s.FlipHorizontal(3, 0, 1, 7));
    EXPECT_TRUE(r.s.FlipVertical(0, 3, 9, 1));
    EXPECT_TRUE(r.s.FlipHorizontal(8, 0, 5, 7));  // clipped to one column
    ExpectMirrored(r, before, true, 0, 0, 0, 0);

    cSurfaceObject empty;
    EXPECT_FALSE(empty.FlipHorizontal());
    EXPECT_FALSE(empty.FlipVertical(0, 0, 5, 5));
}

TEST(Flip, LogicalRectanglesTakeTheOrigin) {
    std::mt19937 rng(8);
    Raw r(8, 12, 6);
    r.Randomise(rng);
    r.s.SetOrigin(100, -20);
    Snapshot before = Take(r);
    EXPECT_TRUE(r.s.FlipHorizontal(102, -19, 5, 3));
    ExpectMirrored(r, before, true, 2, 1, 7, 4);
    before = Take(r);
    EXPECT_TRUE(r.s.FlipVertical(101, -20, 4, 6));
    ExpectMirrored(r, before, false, 1, 0, 5, 6);
}

}  // namespace
