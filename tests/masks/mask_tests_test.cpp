// The exported collision tests against straightforward per-pixel answers: points, rectangles, mask
// against mask at every offset, scaled, rotated and scaled-and-rotated placements, and boxes.
#include <gtest/gtest.h>

#include "mask_fixtures.h"
#include "orvane/masks.h"

namespace {

using masktest::Mask;

// Widths on both sides of multiples of 16: 15, 16 and 17, then 33 just past 32. The random tests
// draw from this table with rng() % 7, so a width added here stays unused there until that modulus
// grows with it.
const int kWidths[] = {1, 7, 15, 16, 17, 33, 37};

// Counts both answers, so that a table whose cases all agree on one answer shows up.
struct Answers {
    // A test calls Count with the expected answer after each comparison and ExpectBoth once at the
    // end. Without the tally, a change of seed or ranges could leave a loop in which nothing ever
    // collides, and it would still pass.
    int hits = 0, misses = 0;
    void Count(bool hit) { (hit ? hits : misses)++; }
    void ExpectBoth(const char* what) const {
        EXPECT_GT(hits, 0) << what;
        EXPECT_GT(misses, 0) << what;
    }
};

// The three set pixels are the first, the last and one at x = 16, so a mistake in row stride or in
// the order of pixels within a row shows up as a wrong answer at one of them.
TEST(MaskPoint, ReadsInsideTheMaskOnly) {
    Mask m(37, 5);
    m.Set(36, 4);
    m.Set(0, 0);
    m.Set(16, 2);
    EXPECT_TRUE(TestMaskPoint(m.bits(), 36, 4, 37, 5)) << "the last pixel";
    EXPECT_TRUE(TestMaskPoint(m.bits(), 0, 0, 37, 5));
    EXPECT_TRUE(TestMaskPoint(m.bits(), 16, 2, 37, 5));
    // The direct left neighbour of the set pixel (16, 2). A lookup that is off by one across the
    // multiple of 16 would report a hit here.
    EXPECT_FALSE(TestMaskPoint(m.bits(), 15, 2, 37, 5));
    EXPECT_FALSE(TestMaskPoint(m.bits(), 37, 4, 37, 5)) << "x = width";
    EXPECT_FALSE(TestMaskPoint(m.bits(), 36, 5, 37, 5)) << "y = height";
    EXPECT_FALSE(TestMaskPoint(m.bits(), -1, 0, 37, 5));
    EXPECT_FALSE(TestMaskPoint(nullptr, 0, 0, 37, 5));
}

TEST(MaskRect, ClipsToTheMaskWithExclusiveEdges) {
    Mask m(37, 6);
    m.Set(20, 3);
    // Each case is judged against the single pixel (20, 3). The rectangle at (-5, -5) sized 26x9
    // covers x -5 to 20 and y -5 to 3, so it just reaches the pixel; at width 25 it ends at x = 19
    // and misses. The last two start on the pixel itself but have zero width or negative height,
    // which must count as empty.
    struct Case {
        int x, y, w, h;
        bool hit;
    } cases[] = {
        {20, 3, 1, 1, true},     {0, 0, 37, 6, true},  {21, 0, 16, 6, false}, {0, 0, 20, 6, false},
        {0, 4, 37, 2, false},    {0, 0, 37, 3, false}, {-5, -5, 26, 9, true}, {-5, -5, 25, 9, false},
        {20, 3, 100, 100, true}, {37, 0, 5, 6, false}, {0, 6, 37, 1, false},  {-40, 0, 30, 6, false},
        {16, 3, 5, 1, true},     {16, 3, 4, 1, false}, {20, 3, 0, 1, false},  {20, 3, 1, -1, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(TestMaskRect(m.bits(), 37, 6, k.x, k.y, k.w, k.h), k.hit)
            << k.x << "," << k.y << " " << k.w << "x" << k.h;
    EXPECT_FALSE(TestMaskRect(nullptr, 37, 6, 0, 0, 37, 6));
}

TEST(MaskRect, EveryRectangleOfRandomMasks) {
    std::mt19937 rng(5);
    Answers answers;
    for (int w : kWidths) {
        Mask m(w, 7);
        m.Fill(rng, 0.04);
        // Starting at -2 and running up to the mask's own width and height puts rectangles partly
        // and wholly outside on each side. The 40 wide ones are wider than the widest mask, so
        // clipping on both sides at once is covered too.
        for (int y = -2; y <= 7; ++y)
            for (int x = -2; x <= w; ++x)
                for (int rw : {1, 3, 15, 16, 17, 40})
                    for (int rh : {1, 2, 5}) {
                        bool expected = false;
                        // The loop runs over the unclipped rectangle, so the expected answer
                        // relies on Get giving false for coordinates outside the mask.
                        for (int j = y; j < y + rh; ++j)
                            for (int i = x; i < x + rw; ++i) expected |= m.Get(i, j);
                        ASSERT_EQ(TestMaskRect(m.bits(), w, 7, x, y, rw, rh), expected)
                            << "width " << w << " at " << x << "," << y << " " << rw << "x" << rh;
                        answers.Count(expected);
                    }
    }
    answers.ExpectBoth("rectangles");
}

TEST(MaskMask, EdgeCases) {
    Mask a(10, 10), b(10, 10);
    a.FillAll();
    b.FillAll();
    // The arguments are both bit pointers, then x, y, width and height of A, then the same four
    // for B. A covers x 0 to 9, so B at x = 10 touches it without sharing a pixel.
    EXPECT_FALSE(TestMaskMask(a.bits(), b.bits(), 0, 0, 10, 10, 10, 0, 10, 10)) << "B just right of A";
    EXPECT_FALSE(TestMaskMask(a.bits(), b.bits(), 0, 0, 10, 10, 0, 10, 10, 10)) << "B just below A";
    // The masks share exactly one pixel, (9, 9), the last of A and the first of B.
    EXPECT_TRUE(TestMaskMask(a.bits(), b.bits(), 0, 0, 10, 10, 9, 9, 10, 10));
    EXPECT_FALSE(TestMaskMask(a.bits(), b.bits(), 0, 0, 0, 10, 0, 0, 10, 10)) << "empty A";
    EXPECT_FALSE(TestMaskMask(nullptr, b.bits(), 0, 0, 10, 10, 0, 0, 10, 10));

    // One common pixel, whichever mask comes first.
    Mask c(17, 3), d(33, 4);
    c.Set(16, 2);
    d.Set(3, 0);
    // Pixel (16, 2) of c lands on 100 + 16 = 116, 50 + 2 = 52, and pixel (3, 0) of d on 113 + 3 =
    // 116, 52 + 0 = 52. Moving d by one in x or y, as the two checks below do, parts them although
    // the boxes still overlap.
    EXPECT_TRUE(TestMaskMask(c.bits(), d.bits(), 100, 50, 17, 3, 113, 52, 33, 4));
    EXPECT_TRUE(TestMaskMask(d.bits(), c.bits(), 113, 52, 33, 4, 100, 50, 17, 3));
    EXPECT_FALSE(TestMaskMask(c.bits(), d.bits(), 100, 50, 17, 3, 114, 52, 33, 4));
    EXPECT_FALSE(TestMaskMask(d.bits(), c.bits(), 113, 51, 33, 4, 100, 50, 17, 3));
}

TEST(MaskMask, EveryOffsetOfRandomMasksAtWordBoundaries) {
    std::mt19937 rng(17);
    Answers answers;
    for (int wA : kWidths) {
        for (int wB : kWidths) {
            Mask a(wA, 1 + rng() % 6), b(wB, 1 + rng() % 6);
            a.Fill(rng, 0.15);
            b.Fill(rng, 0.15);
            // At both ends of this range the masks touch edge to edge without sharing a row; dx
            // goes one step beyond touching on each side. The offsets between cover each possible
            // overlap of the two boxes.
            for (int dy = -b.h(); dy <= a.h(); ++dy) {
                for (int dx = -wB - 1; dx <= wA + 1; ++dx) {
                    // A sits at (3, 5) rather than the origin, so code that used B's absolute
                    // position instead of the difference would fail.
                    bool expected = masktest::ReferenceMaskMask(a, 3, 5, b, 3 + dx, 5 + dy);
                    ASSERT_EQ(TestMaskMask(a.bits(), b.bits(), 3, 5, wA, a.h(), 3 + dx, 5 + dy, wB, b.h()), expected)
                        << wA << " against " << wB << " at " << dx << "," << dy;
                    // Swapping the masks together with their placements must not change the
                    // answer. This makes B the left or upper mask in cases where A was, and the
                    // reverse.
                    ASSERT_EQ(TestMaskMask(b.bits(), a.bits(), 3 + dx, 5 + dy, wB, b.h(), 3, 5, wA, a.h()), expected);
                    answers.Count(expected);
                }
            }
        }
    }
    answers.ExpectBoth("mask against mask");
}

TEST(MaskMaskScaled, MatchesThePerPixelMapping) {
    std::mt19937 rng(23);
    const float scales[][2] = {{1, 1}, {2, 2}, {0.5f, 0.75f}, {1.5f, 1}, {3.3f, 0.4f}, {0.7f, 1.3f}};
    Answers answers;
    for (const auto& sc : scales) {
        for (int trial = 0; trial < 150; ++trial) {
            Mask a(kWidths[rng() % 7], 1 + rng() % 9), b(kWidths[rng() % 7], 1 + rng() % 9);
            a.Fill(rng, 0.2);
            b.Fill(rng, 0.2);
            // The cast comes before the subtraction because rng() is unsigned: 10 - 40 must give
            // -30 rather than wrap around. xB runs from -40 to 39 and yB from -15 to 14.
            int xB = static_cast<int>(rng() % 80) - 40, yB = static_cast<int>(rng() % 30) - 15;
            bool expected = masktest::ReferenceScaled(a, 0, 0, b, xB, yB, sc[0], sc[1]);
            ASSERT_EQ(TestMaskMaskScaled(a.bits(), b.bits(), 0, 0, a.w(), a.h(), xB, yB, b.w(), b.h(), sc[0], sc[1]),
                      expected)
                << "scale " << sc[0] << "," << sc[1] << " trial " << trial;
            // At scale one the scaled test has to agree with the plain one, which ties the two
            // entry points together as well as to the reference.
            if (sc[0] == 1 && sc[1] == 1) {
                ASSERT_EQ(TestMaskMask(a.bits(), b.bits(), 0, 0, a.w(), a.h(), xB, yB, b.w(), b.h()), expected);
            }
            answers.Count(expected);
        }
    }
    answers.ExpectBoth("scaled");
    Mask m(8, 8);
    m.FillAll();
    // Both masks are full and lie on the same spot, so the zero scale alone can make the answer
    // false. Each axis is tried separately.
    EXPECT_FALSE(TestMaskMaskScaled(m.bits(), m.bits(), 0, 0, 8, 8, 0, 0, 8, 8, 0, 1)) << "zero scale";
    EXPECT_FALSE(TestMaskMaskScaled(m.bits(), m.bits(), 0, 0, 8, 8, 0, 0, 8, 8, 1, 0));
}

// Horizontal and vertical scale applied to B, or to the single mask in the rectangle test. A
// negative value mirrors, as in the {-1, 1} entry of kScales.
struct Transform {
    float sx, sy;
};
// Right angles, slanted angles, and 359.9, which is nearly upright but must still go through as a
// rotation. 270 and -90 are the same turn, so both spellings get tested.
const float kAngles[] = {0, 90, 180, 270, -90, 30, 45, 359.9f};
const Transform kScales[] = {{1, 1}, {2, 2}, {0.5f, 0.75f}, {1.5f, 1}, {-1, 1}};

TEST(MaskMaskTransformed, MatchesThePlacementAtEveryAngleAndScale) {
    std::mt19937 rng(31);
    Answers answers;
    for (float angle : kAngles) {
        for (const Transform& t : kScales) {
            for (int trial = 0; trial < 40; ++trial) {
                Mask a(kWidths[rng() % 7], 1 + rng() % 12), b(kWidths[rng() % 7], 1 + rng() % 12);
                a.Fill(rng, 0.25);
                b.Fill(rng, 0.25);
                // The hot spot ranges from -2 to one past the box's width or height, so the pivot
                // of the rotation can lie outside B.
                int hx = static_cast<int>(rng() % (b.w() + 4)) - 2, hy = static_cast<int>(rng() % (b.h() + 4)) - 2;
                int xA = static_cast<int>(rng() % 9) - 4, yA = static_cast<int>(rng() % 9) - 4;
                int xB = static_cast<int>(rng() % 60) - 20, yB = static_cast<int>(rng() % 30) - 10;
                // Three trials in four pass 0, which tests the whole box; the fourth passes a foot
                // height of 1 to 8, which may exceed B's height of 1 to 12.
                int foot = trial % 4 == 3 ? 1 + static_cast<int>(rng() % 8) : 0;
                // Mind the argument order: the reference takes B's size before its position and
                // hot spot, while the exported functions take position, hot spot, then size. All
                // are ints, so a mix-up compiles.
                bool expected = masktest::ReferenceTransformed(a, xA, yA, &b, b.w(), b.h(), xB, yB, hx, hy, t.sx, t.sy,
                                                               angle, foot);
                ASSERT_EQ(TestMaskMaskTransformed(a.bits(), b.bits(), xA, yA, a.w(), a.h(), xB, yB, hx, hy, b.w(),
                                                  b.h(), t.sx, t.sy, angle, foot),
                          expected)
                    << "angle " << angle << " scale " << t.sx << "," << t.sy << " trial " << trial;
                // The rotated variant has no scale parameters, so its answer is comparable only
                // when both scales are one.
                if (t.sx == 1 && t.sy == 1) {
                    ASSERT_EQ(TestMaskMaskRotated(a.bits(), b.bits(), xA, yA, a.w(), a.h(), xB, yB, hx, hy, b.w(),
                                                  b.h(), angle, foot),
                              expected);
                }
                // A null mask makes the reference treat B as a solid box of the given size, the
                // counterpart of TestMaskTransformedRect, which takes no bits for B. The placement
                // stays the same as above.
                bool solid = masktest::ReferenceTransformed(a, xA, yA, nullptr, b.w(), b.h(), xB, yB, hx, hy, t.sx,
                                                            t.sy, angle, foot);
                ASSERT_EQ(TestMaskTransformedRect(a.bits(), xA, yA, a.w(), a.h(), xB, yB, hx, hy, b.w(), b.h(), t.sx,
                                                  t.sy, angle, foot),
                          solid)
                    << "solid B, angle " << angle << " trial " << trial;
                answers.Count(expected);
                answers.Count(solid);
            }
        }
    }
    answers.ExpectBoth("transformed");
}

TEST(MaskMaskTransformed, UprightAtScaleOneIsTheUntransformedTest) {
    std::mt19937 rng(37);
    for (int trial = 0; trial < 300; ++trial) {
        Mask a(kWidths[rng() % 7], 1 + rng() % 8), b(kWidths[rng() % 7], 1 + rng() % 8);
        a.Fill(rng, 0.2);
        b.Fill(rng, 0.2);
        int hx = static_cast<int>(rng() % b.w()), hy = static_cast<int>(rng() % b.h());
        int xB = static_cast<int>(rng() % 60) - 20, yB = static_cast<int>(rng() % 20) - 6;
        // The transformed test puts B's hot spot at (xB, yB), whereas the plain one takes B's top
        // left corner, hence the subtraction. With xB = 10 and hx = 3 the box starts at x = 7.
        bool plain = TestMaskMask(a.bits(), b.bits(), 0, 0, a.w(), a.h(), xB - hx, yB - hy, b.w(), b.h());
        ASSERT_EQ(
            TestMaskMaskTransformed(a.bits(), b.bits(), 0, 0, a.w(), a.h(), xB, yB, hx, hy, b.w(), b.h(), 1, 1, 0, 0),
            plain);
        ASSERT_EQ(TestMaskMaskTransformed(a.bits(), b.bits(), 0, 0, a.w(), a.h(), xB, yB, hx, hy, b.w(), b.h(), 1, 1, 0,
                                          b.h() + 5),
                  plain)
            << "a foot taller than the box tests the whole box";
    }
}

TEST(MaskMaskTransformed, FootHeightKeepsTheLowestRowsOfTheBox) {
    Mask a(20, 20), b(10, 10);
    b.FillAll();
    // B's rows 0-9 cover A's rows 0-9; only A's pixel decides.
    struct Case {
        // A foot of n keeps rows 10 - n to 9 of the ten-row box. Foot 1 leaves row 9, so a pixel
        // in row 8 misses; foot 2 brings it back. Row 0 needs the full 10, and both 0 and 100 mean
        // the whole box.
        int row, foot;
        bool hit;
    } cases[] = {{9, 1, true}, {8, 1, false}, {8, 2, true}, {0, 10, true}, {0, 9, false}, {0, 100, true}, {0, 0, true}};
    for (const Case& k : cases) {
        Mask probe(20, 20);
        // B starts at x = 5 with its hot spot at (0, 0), so column 6 is well inside it and the row
        // alone decides.
        probe.Set(6, k.row);
        EXPECT_EQ(TestMaskMaskTransformed(probe.bits(), b.bits(), 0, 0, 20, 20, 5, 0, 0, 0, 10, 10, 1, 1, 0, k.foot),
                  k.hit)
            << "row " << k.row << " foot " << k.foot;
        EXPECT_EQ(TestMaskTransformedRect(probe.bits(), 0, 0, 20, 20, 5, 0, 0, 0, 10, 10, 1, 1, 0, k.foot), k.hit);
        EXPECT_EQ(TestMaskMaskRotated(probe.bits(), b.bits(), 0, 0, 20, 20, 5, 0, 0, 0, 10, 10, 0, k.foot), k.hit);
    }
}

TEST(MaskMaskTransformed, ZeroScalesAndEmptySizesAreNoCollision) {
    Mask m(8, 8);
    m.FillAll();
    EXPECT_FALSE(TestMaskMaskTransformed(m.bits(), m.bits(), 0, 0, 8, 8, 4, 4, 4, 4, 8, 8, 0, 1, 30, 0));
    EXPECT_FALSE(TestMaskMaskTransformed(m.bits(), m.bits(), 0, 0, 8, 8, 4, 4, 4, 4, 8, 8, 1, 0, 30, 0));
    EXPECT_FALSE(TestMaskMaskTransformed(m.bits(), m.bits(), 0, 0, 8, 8, 4, 4, 4, 4, 0, 8, 1, 1, 30, 0));
    EXPECT_FALSE(TestMaskTransformedRect(m.bits(), 0, 0, 8, 8, 4, 4, 4, 4, 8, 8, 0, 0, 30, 0));
    EXPECT_FALSE(TestMaskMaskTransformed(m.bits(), nullptr, 0, 0, 8, 8, 4, 4, 4, 4, 8, 8, 1, 1, 30, 0));
    // The same placement with valid arguments does collide, which shows that the false answers
    // above come from the zero scale, zero width or null mask and not from a placement that
    // misses.
    EXPECT_TRUE(TestMaskMaskTransformed(m.bits(), m.bits(), 0, 0, 8, 8, 4, 4, 4, 4, 8, 8, 1, 1, 30, 0));
}

TEST(TransformedMaskRect, MatchesThePlacementAtEveryAngleAndScale) {
    std::mt19937 rng(41);
    Answers answers;
    for (float angle : kAngles) {
        for (const Transform& t : kScales) {
            for (int trial = 0; trial < 40; ++trial) {
                Mask m(kWidths[rng() % 7], 1 + rng() % 12, 0, 0);
                m.Fill(rng, 0.1);
                // The hot spot is written straight into the header because the tested function
                // gets its mask as a header and reads size and hot spot from there. The range, -1
                // to the width, includes points just outside the mask.
                m.header()->hotSpotX = static_cast<int>(rng() % (m.w() + 2)) - 1;
                m.header()->hotSpotY = static_cast<int>(rng() % (m.h() + 2)) - 1;
                int px = static_cast<int>(rng() % 40) - 20, py = static_cast<int>(rng() % 40) - 20;
                RECT r;
                r.left = static_cast<int>(rng() % 40) - 20;
                r.top = static_cast<int>(rng() % 40) - 20;
                // The size is 1 to 6 in each direction, so no random rectangle is empty; the empty
                // one is checked separately below.
                r.right = r.left + 1 + static_cast<int>(rng() % 6);
                r.bottom = r.top + 1 + static_cast<int>(rng() % 6);
                bool expected = masktest::ReferenceMaskInRect(r, m, px, py, t.sx, t.sy, angle);
                ASSERT_EQ(TestTransformedMaskRect(&r, m.header(), px, py, t.sx, t.sy, angle), expected)
                    << "angle " << angle << " scale " << t.sx << "," << t.sy << " trial " << trial;
                answers.Count(expected);
            }
        }
    }
    answers.ExpectBoth("mask in rectangle");
    Mask m(4, 4);
    m.FillAll();
    // The second rectangle has left equal to right. It lies inside the full mask, so its zero
    // width is the sole reason for a miss.
    RECT r = {0, 0, 4, 4}, empty = {2, 2, 2, 4};
    EXPECT_TRUE(TestTransformedMaskRect(&r, m.header(), 0, 0, 1, 1, 0));
    EXPECT_FALSE(TestTransformedMaskRect(&r, m.header(), 0, 0, 0, 1, 0)) << "zero scale";
    EXPECT_FALSE(TestTransformedMaskRect(&empty, m.header(), 0, 0, 1, 1, 0));
    EXPECT_FALSE(TestTransformedMaskRect(&r, nullptr, 0, 0, 1, 1, 0));
    EXPECT_FALSE(TestTransformedMaskRect(nullptr, m.header(), 0, 0, 1, 1, 0));
}

// The values fill the struct by position. They are all doubles, so reordering the struct's fields
// would still compile and silently change what each case means.
TransformedBox Box(double x, double y, double hx, double hy, double w, double h, double angle) {
    return TransformedBox{x, y, hx, hy, w, h, angle};
}

// Boxes are measured between first and last pixel, so a 10 wide box at 0 spans 0 to 9, while the
// rectangle's right and bottom are exclusive. Sharing just column 9 flattens the outline to a line
// with 2 vertices, and its rectangle is still one pixel wide: 9 to 10. In the hot spot case the
// boxes start at 10 - 5 = 5 and 20 - 8 = 12, so they overlap from 12 to 14. The diamond cuts off
// all four corners of the square, giving 8 vertices.
TEST(TransformedBoxes, OverlapOutlinesAndTheirRectangles) {
    struct Case {
        const char* what;
        TransformedBox reference, moving;
        int vertices;
        RECT rect;
    } cases[] = {
        {"corner overlap", Box(0, 0, 0, 0, 10, 10, 0), Box(5, 5, 0, 0, 10, 10, 0), 4, {5, 5, 10, 10}},
        {"disjoint", Box(0, 0, 0, 0, 10, 10, 0), Box(10, 0, 0, 0, 10, 10, 0), 0, {}},
        {"a shared column", Box(0, 0, 0, 0, 10, 10, 0), Box(9, 5, 0, 0, 10, 10, 0), 2, {9, 5, 10, 10}},
        {"inside", Box(0, 0, 0, 0, 10, 10, 0), Box(3, 3, 0, 0, 4, 4, 0), 4, {3, 3, 7, 7}},
        {"hot spots", Box(10, 10, 5, 5, 10, 10, 0), Box(20, 20, 8, 8, 10, 10, 0), 4, {12, 12, 15, 15}},
        {"a diamond in a square", Box(0, 0, 0, 0, 11, 11, 0), Box(5, 5, 5, 5, 11, 11, 45), 8, {0, 0, 11, 11}},
        {"a turned box missing", Box(0, 0, 0, 0, 10, 10, 0), Box(25, 5, 5, 5, 10, 10, 30), 0, {}},
        {"a box too thin to hold a pixel", Box(0, 0, 0, 0, 10, 10, 0), Box(2, 2, 0, 0, 0.5, 4, 0), 0, {}},
        {"a turned line across a one-row box",
         Box(0, 0, 0, 0, 18, 1, 0),
         Box(7, -7, 11, 0, 25, 1, 90),
         1,
         {7, 0, 8, 1}},
        {"a slanted box across a one-row box", Box(0, 0, 0, 0, 11, 1, 0), Box(1, 0, 0, 4, 2, 12, 62), 2, {1, 0, 4, 1}},
    };
    for (const Case& k : cases) {
        RECT r = {-1, -1, -1, -1};
        POINT points[TRANSFORMED_BOX_MAX_POINTS];
        int n = ClipTransformedBox(&r, points, &k.reference, &k.moving);
        EXPECT_EQ(n, k.vertices) << k.what;
        // Cases without overlap carry no meaningful rectangle, so the rectangle is compared only
        // when both the result and the expectation are nonzero.
        if (n && k.vertices) {
            EXPECT_EQ(r.left, k.rect.left) << k.what;
            EXPECT_EQ(r.top, k.rect.top) << k.what;
            EXPECT_EQ(r.right, k.rect.right) << k.what;
            EXPECT_EQ(r.bottom, k.rect.bottom) << k.what;
            for (int i = 0; i < n; ++i) {
                // The vertices' x may stray up to one pixel outside the rectangle, which leaves
                // room for rounding on slanted edges.
                EXPECT_GE(points[i].x, r.left - 1) << k.what;
                EXPECT_LT(points[i].x, r.right + 1) << k.what;
            }
        }
        // Both outputs are optional; with null for each, the return value must still be the vertex
        // count.
        EXPECT_EQ(TestTransformedBoxes(nullptr, nullptr, &k.reference, &k.moving), k.vertices) << k.what;
    }
    TransformedBox a = Box(0, 0, 0, 0, 10, 10, 0);
    EXPECT_EQ(ClipTransformedBox(nullptr, nullptr, &a, nullptr), 0);
}

// Whatever crosses a box one pixel thin overlaps it in that pixel's row or column.
TEST(TransformedBoxes, OverlapsOfAOnePixelThinBoxKeepTheirPixel) {
    const TransformedBox row = Box(0, 0, 0, 0, 18, 1, 0), column = Box(0, 0, 0, 0, 1, 18, 0);
    for (double angle : {7.0, 30.0, 45.0, 94.0, 135.0, 237.0, 262.0, 300.5}) {
        for (double at = 3; at < 15; ++at) {
            // The hot spot (3, 3) lies inside the 6x6 box and is pinned a quarter pixel off the
            // thin box's line, so the crossing box meets the line at whatever angle it has, and
            // its edges fall between whole pixels.
            const TransformedBox across = Box(at, 0.25, 3, 3, 6, 6, angle), down = Box(0.25, at, 3, 3, 6, 6, angle);
            RECT r;
            ASSERT_GT(ClipTransformedBox(&r, nullptr, &row, &across), 0) << angle << " at " << at;
            // The row box holds just y = 0, so the clipped rectangle must be exactly 0 to 1 in y.
            // Rounding the slanted cuts outward or to an empty range would break this; the column
            // box checks the same for x.
            EXPECT_EQ(r.top, 0) << angle << " at " << at;
            EXPECT_EQ(r.bottom, 1) << angle << " at " << at;
            ASSERT_GT(ClipTransformedBox(&r, nullptr, &column, &down), 0) << angle << " at " << at;
            EXPECT_EQ(r.left, 0) << angle << " at " << at;
            EXPECT_EQ(r.right, 1) << angle << " at " << at;
        }
    }
}

TEST(TransformedBoxes, ACommonTurnLeavesTheOverlapAsIfUpright) {
    for (double angle : {0.0, 30.0, 90.0, 135.0, -60.0, 359.9}) {
        double r = angle * 3.141592653589 / 180.0, c = cos(r), s = sin(r);
        // B lies at (5, 5) in A's own frame; in the shared space that offset turns with A.
        TransformedBox a = Box(100, 50, 0, 0, 10, 10, angle);
        // Turns the offset (5, 5) by the angle, with y pointing down. At 90 degrees c is 0 and s
        // is 1, so B lands at (105, 45).
        TransformedBox b = Box(100 + 5 * c + 5 * s, 50 - 5 * s + 5 * c, 0, 0, 10, 10, angle);
        RECT rect;
        POINT points[TRANSFORMED_BOX_MAX_POINTS];
        EXPECT_EQ(TestTransformedBoxes(&rect, points, &a, &b), 4) << angle;
        // The rectangle comes back in A's unturned frame, placed at A's position, so it is the
        // same for all angles: 100 + 5 = 105 and 50 + 5 = 55, ending at A's own edges 110 and 60.
        EXPECT_EQ(rect.left, 105) << angle;
        EXPECT_EQ(rect.top, 55) << angle;
        EXPECT_EQ(rect.right, 110) << angle;
        EXPECT_EQ(rect.bottom, 60) << angle;
    }
}

}  // namespace
