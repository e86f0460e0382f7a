// Mixing and neighbourhood blits with small caller functions, and the edge-smoothing pass on
// real pixels, through the exported interface.
#include <gtest/gtest.h>

#include "blit_test_images.h"

namespace {

using blit_images::Exact;
using blit_images::Image;

// Red from the destination, green from the source, blue from the user value.
OrvColour ORVANE_CDECL Mix(OrvColour d, OrvColour s, uint32_t user) {
    return (d & 0x0000FF) | (s & 0x00FF00) | (user & 0xFF0000);
}

TEST(BlitCallbacks, MixingFunctionSeesBothColours) {
    const uint32_t user = ORV_RGB(0, 0, 128);
    for (int depth : {16, 24, 32}) {
        for (int mode : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "depth " << depth << " mode " << mode);
            Image source(depth, 3, 2), destination(depth, 4, 3);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x) source.s.SetPixel(x, y, Exact(x, y));
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 4; ++x) destination.s.SetPixel(x, y, Exact(x + 4, y + 4));
            source.s.SetTransparentColour(Exact(2, 1));
            ASSERT_EQ(source.s.BlitMix(&destination.s, 1, 1, 0, 0, 3, 2, mode, Mix, user), 1);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 4; ++x) {
                    OrvColour before = Exact(x + 4, y + 4);
                    bool covered = x >= 1 && y >= 1 && !(mode == 1 && x - 1 == 2 && y - 1 == 1);
                    EXPECT_EQ(destination.At(x, y), covered ? Mix(before, Exact(x - 1, y - 1), user) : before)
                        << x << "," << y;
                }
        }
    }
    // The whole-surface form draws at pixel (0, 0) of the destination.
    Image source(32, 2, 1, ORV_RGB(0, 64, 0)), destination(32, 3, 1, ORV_RGB(32, 0, 0));
    ASSERT_EQ(source.s.BlitMix(&destination.s, Mix, user, 0), 1);
    EXPECT_EQ(destination.At(0, 0), ORV_RGB(32, 64, 128));
    EXPECT_EQ(destination.At(1, 0), ORV_RGB(32, 64, 128));
    EXPECT_EQ(destination.At(2, 0), ORV_RGB(32, 0, 0));
}

// Kernels 3 x 1 centred at (1, 0): margins (1, 0), so the outputs are the block's row and one
// pixel either side of it.
OrvColour ORVANE_CDECL LeftDestination(const OrvColour* d, const OrvColour*, uint32_t) { return d[0]; }
OrvColour ORVANE_CDECL RightSource(const OrvColour*, const OrvColour* s, uint32_t) { return s[2]; }

TEST(BlitCallbacks, NeighbourhoodsReadTheDestinationAsItWasAndPadTheSource) {
    const OrvColour t = ORV_RGB(8, 8, 8);
    Image source(32, 4, 1), destination(32, 6, 2);
    for (int x = 0; x < 4; ++x) source.s.SetPixel(x, 0, Exact(x, 0));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x) destination.s.SetPixel(x, y, Exact(x + 5, y + 5));
    source.s.SetTransparentColour(t);

    // Each output takes its left neighbour from the copy taken before the first write (a live
    // read would repeat the first colour along the row); left of the destination reads clamp.
    ASSERT_EQ(source.s.BlitCallback(&destination.s, 1, 0, 0, 0, 4, 1, 3, 1, 1, 0, LeftDestination, 0), 1);
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(destination.At(x, 0), Exact((x > 0 ? x - 1 : 0) + 5, 5)) << x;
        EXPECT_EQ(destination.At(x, 1), Exact(x + 5, 6)) << "row 1 is outside the outputs";
    }

    // Output x (block-relative, -1..4) takes source x + 1; beyond the source: its transparent colour.
    ASSERT_EQ(source.s.BlitCallback(&destination.s, 1, 0, 0, 0, 4, 1, 3, 1, 1, 0, RightSource, 0), 1);
    for (int x = 0; x < 6; ++x) EXPECT_EQ(destination.At(x, 0), x < 4 ? Exact(x, 0) : t) << x;
}

// Per channel (12 c4 + 2 (c1 + c3 + c5 + c7) + (c0 + c2 + c6 + c8)) / 24.
OrvColour Weighted(const OrvColour (&c)[9]) {
    const int w[9] = {1, 2, 1, 2, 12, 2, 1, 2, 1};
    OrvColour out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        int sum = 0;
        for (int k = 0; k < 9; ++k) sum += w[k] * static_cast<int>((c[k] >> shift) & 0xFF);
        out |= static_cast<OrvColour>(sum / 24) << shift;
    }
    return out;
}

// A plus-shaped sprite: only the four uncovered corners of the source have shape pixels on one
// side horizontally and one side vertically. Uncovered neighbours count with the centre's colour.
struct PlusShape {
    static constexpr OrvColour A = ORV_RGB(0, 0, 240), B = ORV_RGB(0, 240, 0), C = ORV_RGB(96, 48, 24),
                               E = ORV_RGB(16, 24, 32), F = ORV_RGB(200, 104, 48);
    const OrvColour shape[3][3] = {{0, A, 0}, {B, C, E}, {0, F, 0}};
    // The corners at source (0, 0), (2, 0), (0, 2), (2, 2) over background d.
    static OrvColour Corner(int i, OrvColour d) {
        switch (i) {
            case 0:
                return Weighted({d, d, d, d, d, A, d, B, C});
            case 1:
                return Weighted({d, d, d, A, d, d, C, E, d});
            case 2:
                return Weighted({d, B, C, d, d, F, d, d, d});
            default:
                return Weighted({C, E, d, F, d, d, d, d, d});
        }
    }
};

TEST(BlitCallbacks, EdgeSmoothingSoftensTheCornersOfAShape) {
    const OrvColour D = ORV_RGB(240, 120, 0);
    EXPECT_EQ(PlusShape::Corner(0, D), ORV_RGB(194, 117, 21)) << "worked by hand";
    for (int depth : {24, 32}) {
        SCOPED_TRACE(depth);
        PlusShape plus;
        Image sprite(depth, 3, 3), screen(depth, 5, 5, D);
        sprite.s.SetTransparentColour(0);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) sprite.s.SetPixel(x, y, plus.shape[y][x]);
        ASSERT_EQ(sprite.s.Blit(&screen.s, 1, 1, 0, 0, 3, 3, BLIT_TRANSPARENT, 0, 0, BLIT_ANTIALIAS), 1);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                OrvColour expected = D;
                int sx = x - 1, sy = y - 1;
                if (sx >= 0 && sx < 3 && sy >= 0 && sy < 3) {
                    if (plus.shape[sy][sx])
                        expected = plus.shape[sy][sx];
                    else
                        expected = PlusShape::Corner((sx / 2) + 2 * (sy / 2), D);
                }
                EXPECT_EQ(screen.At(x, y), expected) << x << "," << y;
            }
    }
}

// Ink 6 with a colour and coefficient 0 draws the shape unchanged, then smooths against that
// colour: every black pixel of the area it processes (the source and a one-pixel border) takes
// the colour, as the coloured variant is defined.
TEST(BlitCallbacks, ColouredEdgeSmoothingFillsBlackWithTheInkColour) {
    const OrvColour k = ORV_RGB(40, 80, 120);
    PlusShape plus;
    Image sprite(32, 3, 3), screen(32, 7, 7, 0);
    sprite.s.SetTransparentColour(0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) sprite.s.SetPixel(x, y, plus.shape[y][x]);
    ASSERT_EQ(sprite.s.Blit(&screen.s, 2, 2, 0, 0, 3, 3, BLIT_TRANSPARENT, INK_BLENDFILL, k, BLIT_ANTIALIAS), 1);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            int sx = x - 2, sy = y - 2;
            OrvColour expected = 0;
            if (sx >= 0 && sx < 3 && sy >= 0 && sy < 3)
                expected = plus.shape[sy][sx] ? plus.shape[sy][sx] : PlusShape::Corner((sx / 2) + 2 * (sy / 2), k);
            else if (x >= 1 && x <= 5 && y >= 1 && y <= 5)
                expected = k;
            EXPECT_EQ(screen.At(x, y), expected) << x << "," << y;
        }
}

}  // namespace
