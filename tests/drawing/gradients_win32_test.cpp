// Directional gradients painted as GDI bands on DIB-section surfaces.
#include <gtest/gtest.h>

#include <vector>

#include "drawing_test_util.h"
#include "orvane/fills.h"

namespace {

using namespace drawing_test;

// What of a colour a depth keeps.
OrvColour Kept(int depth, OrvColour c) {
    return depth == 15 ? c & 0xF8F8F8 : depth == 16 ? c & 0xF8FCF8 : c & 0xFFFFFF;
}

struct Strip {
    cSurfaceObject s;
    Strip(int depth, int width, int height) {
        s.Create(width, height, Prototype(depth, 2));
        s.FillColour(0x00FF00);
    }
    OrvColour At(int x, int y) { return s.GetPixelFast(x, y); }
};

TEST(Gradients, VerticalBandsOfOneStepEach) {
    for (int depth : {15, 16, 24, 32}) {
        SCOPED_TRACE(DepthName(depth));
        Strip t(depth, 3, 510);
        CFillDir gradient(1, 0x0000FF, 1, 0, 0);
        gradient.colour1 = 0;  // the constructor would have stored 8
        EXPECT_TRUE(gradient.Fill(&t.s, 0, 0, 3, 510, 0));
        int wrong = 0;
        for (int y = 0; y < 510; ++y)
            for (int x = 0; x < 3; ++x) wrong += t.At(x, y) != Kept(depth, ORV_RGB(y / 2, 0, 0));
        EXPECT_EQ(wrong, 0) << "255 bands of 2 rows, red 0 to 254";
        EXPECT_TRUE(gradient.Fill(&t.s, 0, 0, 3, 510, 1));
        EXPECT_EQ(t.At(1, 0), Kept(depth, 0x000008)) << "asked never to give black: red 8";
        EXPECT_EQ(t.At(1, 2), Kept(depth, 0x000008)) << "red 1 is near-black too";
        EXPECT_EQ(t.At(1, 20), Kept(depth, 0x00000A));
    }
}

TEST(Gradients, HorizontalBandsWithinTheClipRectangle) {
    for (int depth : {24, 32}) {
        SCOPED_TRACE(DepthName(depth));
        Strip t(depth, 40, 4);
        t.s.SetOrigin(10, 0);
        t.s.SetClipRect(15, 1, 30, 2);  // pixels 5..35 x 1..3
        CFillDir gradient(ORV_RGB(0, 0, 100), ORV_RGB(0, 20, 0), 0, 0, 0);
        // Logical 10..50 x 0..4, 100 steps of blue over 40 columns.
        EXPECT_TRUE(t.s.FillRectWith(10, 0, 40, 4, &gradient));
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 40; ++x) {
                const bool inside = x >= 5 && x < 35 && y >= 1 && y < 3;
                // The band of column x is the first i with trunc((i + 1) * 0.4) > x.
                int band = 0;
                while (static_cast<int>((band + 1) * 0.4) <= x) ++band;
                const OrvColour want = ORV_RGB(0, static_cast<int>(band * 0.2), static_cast<int>(100 - band * 1.0));
                EXPECT_EQ(t.At(x, y), inside ? want : 0x00FF00u) << x << "," << y;
            }
        }
    }
}

TEST(Gradients, WholeSurfaceFormsShiftBandsByTheOffset) {
    Strip t(32, 2, 8);
    CFillDir gradient(1, 4, 1, 0, 3);
    gradient.colour1 = 0;
    // Bands of 2 rows shifted by 3 rows: red 1 for row 0, 2 for rows 1-2, 3 for 3-4, 4 for 5-7.
    EXPECT_TRUE(gradient.FillSurface(&t.s, 2, 8, 0));
    const OrvColour want[8] = {1, 2, 2, 3, 3, 4, 4, 4};
    for (int y = 0; y < 8; ++y) EXPECT_EQ(t.At(0, y), want[y]) << y;
    // FillWith asks for the largest extent: one band of the first colour covers everything.
    CFillDir wide(0x0000FF, 0xFF0000, 1, 0, 0);
    EXPECT_TRUE(t.s.FillWith(&wide));
    for (int y = 0; y < 8; ++y) EXPECT_EQ(t.At(1, y), 0x0000FFu) << y;
    // No extent: nothing is painted, and that is not a failure.
    t.s.FillColour(0x00FF00);
    EXPECT_TRUE(gradient.FillSurface(&t.s, 0, 0, 0));
    EXPECT_TRUE(gradient.FillSurface(&t.s, 5, -3, 0));
    for (int y = 0; y < 8; ++y) EXPECT_EQ(t.At(0, y), 0x00FF00u) << y;
}

TEST(Gradients, EightBitSurfacesTakeNearbyEntries) {
    Strip t(8, 4, 64);
    CFillDir gradient(0x000000, 0xFFFFFF, 1, 0, 0);
    EXPECT_TRUE(gradient.Fill(&t.s, 0, 0, 4, 64, 0));
    EXPECT_EQ(t.s.GetPaletteColour(t.s.GetPixelIndexFast(0, 63)), 0xFEFEFEu) << "one step short of white";
    EXPECT_NE(t.s.GetPixelIndexFast(0, 32), t.s.GetPixelIndexFast(0, 63));
}

}  // namespace
