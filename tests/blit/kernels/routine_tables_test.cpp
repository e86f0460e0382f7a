// The copy, effect and conversion entries of the routine tables of real surfaces, reached
// through the exported interface (under Windows: inside the DLL).
#include <gtest/gtest.h>

#include "orvane/surface.h"

namespace {

// Calls single entries of a surface's routine table on rows of three pixels and reads the result
// back pixel by pixel. Pair supplies the two surfaces, Fill resets both rows before a call, and At
// reads the destination. Expected colours go through Shown, so they carry the same loss as the
// depth under test.
cSurfaceObject* Prototype(int depth) {
    cSurfaceObject* p = nullptr;
    cSurfaceObject::GetSurfacePrototype(&p, depth, 0, 0);
    return p;
}

const OrvColour kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF;

// The colour as a surface of a depth shows it (15 and 16 bits drop low bits).
OrvColour Shown(int depth, OrvColour colour) {
    // Written and read back on a 1 x 1 surface, so the expected value comes from SetPixel and
    // GetPixelFast themselves and not from a formula for each depth.
    cSurfaceObject s;
    s.Create(1, 1, Prototype(depth));
    s.SetPixel(0, 0, colour);
    return s.GetPixelFast(0, 0);
}

struct Pair {
    cSurfaceObject source, destination;
    cSurfaceImplementation* s = nullptr;
    cSurfaceImplementation* d = nullptr;

    Pair(int depth, int destinationDepth) {
        s = source.Create(3, 1, Prototype(depth));
        d = destination.Create(3, 1, Prototype(destinationDepth));
    }
    void Fill(const OrvColour (&sourceColours)[3], OrvColour background) {
        for (int x = 0; x < 3; ++x) {
            source.SetPixel(x, 0, sourceColours[x]);
            destination.SetPixel(x, 0, background);
        }
    }
    OrvColour At(int x) { return destination.GetPixelFast(x, 0); }
};

TEST(RoutineTables, CopiesAndEffectsWorkAtEveryDepth) {
    for (int depth : {8, 15, 16, 24, 32}) {
        SCOPED_TRACE(testing::Message() << "depth " << depth);
        Pair p(depth, depth);
        ASSERT_NE(p.s, nullptr);
        ASSERT_NE(p.d, nullptr);
        const SurfaceRoutines* r = p.s->routines;
        ASSERT_TRUE(r->transparentCopy && r->transparentInk && r->opaqueCopy && r->opaqueInk && r->transparentMix &&
                    r->opaqueMix && r->convert && r->measureCompressed && r->writeCompressed);
        // Set once: Fill only writes pixels, and transparentInk below relies on the same key to
        // skip the middle pixel.
        p.source.SetTransparentColour(kGreen);

        p.Fill({kRed, kGreen, kWhite}, kBlue);
        r->transparentCopy(p.d, 0, 0, p.s, 0, 0, 3, 1);
        EXPECT_EQ(p.At(0), Shown(depth, kRed));
        EXPECT_EQ(p.At(1), Shown(depth, kBlue)) << "the transparent colour is skipped";
        EXPECT_EQ(p.At(2), Shown(depth, kWhite));

        p.Fill({kRed, kGreen, kWhite}, kBlue);
        r->opaqueCopy(p.d, 0, 0, p.s, 0, 0, 3, 1);
        // The transparent colour is still set, so green arriving here is what sets this copy apart
        // from transparentCopy.
        EXPECT_EQ(p.At(1), Shown(depth, kGreen));

        if (depth != 8) {  // OR on palette indices gives whatever index results
            p.Fill({kRed, kGreen, kWhite}, kBlue);
            r->opaqueInk(p.d, 0, 0, p.s, 0, 0, 3, 1, INK_OR, 0);
            EXPECT_EQ(p.At(0), Shown(depth, kRed | kBlue));
            EXPECT_EQ(p.At(1), Shown(depth, kGreen | kBlue));
        }
        p.Fill({kRed, kGreen, kWhite}, kBlue);
        r->transparentInk(p.d, 0, 0, p.s, 0, 0, 3, 1, INK_SUB, 0);
        // The source is taken from the destination channel by channel, stopping at 0: 0xFF0000
        // minus 0x0000FF leaves blue at 255, and red stays 0 instead of wrapping.
        EXPECT_EQ(p.At(0), Shown(depth, kBlue)) << "blue minus red";
        EXPECT_EQ(p.At(1), Shown(depth, kBlue)) << "skipped";
        EXPECT_EQ(p.At(2), 0u) << "blue minus white";
    }
}

TEST(RoutineTables, ConversionBetweenDepthsKeepsBlackApartFromDarkColours) {
    for (int from : {8, 15, 16, 24, 32}) {
        for (int to : {15, 16, 24, 32}) {
            if (from == to) continue;
            SCOPED_TRACE(testing::Message() << from << " -> " << to);
            Pair p(from, to);
            p.Fill({0x000000, kRed, kWhite}, kBlue);
            p.s->routines->convert(p.d, 0, 0, 3 * p.d->bytesPerPixel, p.s, 0, 0, 3, 1);
            EXPECT_EQ(p.At(0), 0u);
            // Fill has already stored the colour at the source depth, so that loss comes first and
            // the loss of the destination depth second.
            EXPECT_EQ(p.At(1), Shown(to, Shown(from, kRed)));
            EXPECT_EQ(p.At(2), Shown(to, Shown(from, kWhite)));
        }
    }
    // (1, 1, 1) is not black, so at 16 bits it becomes 1 rather than the transparent value 0.
    Pair dark(24, 16);
    // Cut to five or six bits, a channel of 1 becomes 0, which would make this pixel equal to the
    // black one in the middle.
    dark.Fill({0x010101, 0x000000, 0x010101}, kBlue);
    dark.s->routines->convert(dark.d, 0, 0, 6, dark.s, 0, 0, 3, 1);
    EXPECT_EQ(dark.At(0), 0x080000u) << "the pixel value 1: blue 1, widened to 8";
    EXPECT_EQ(dark.At(1), 0u);
}

}  // namespace
