// Routine-table entries 3-6 of plain sources at every depth against the reference arithmetic:
// every ink, both modes, with and without an alpha plane, odd widths, bottom-up rows and
// clipped starting positions.
#include <gtest/gtest.h>

#include "blit/drawable_inks.h"
#include "blit/kernels/routine_tables.h"
#include "blit/kernels/kernel_reference.h"

namespace {

using namespace kref;

const int kWidths[] = {1, 7, 8, 9, 37};
using orv::kDrawableInks;

// A transparent pixel that the format can hold.
uint32_t TransparentFor(int format, std::mt19937& random) {
    static const uint32_t masks[] = {0xFF, 0x7FFF, 0xFFFF, 0xFFFFFF, 0xFFFFFF};
    return random() & masks[format];
}

// A parameter that exercises the ink: coefficients beyond 128 are clamped; ink 12 protects the
// colour of one destination pixel.
uint32_t ParamFor(int ink, std::mt19937& random, const Surface& destination, const TestPalette& palette) {
    switch (ink) {
        case INK_SEMITRANSPARENT:
            return random() % 200;
        case INK_BLENDFILL:
            return random();
        case INK_BLENDKEEP: {
            const uint32_t v = destination.Get(4, 3);
            const Rgb c = destination.Fmt().Channels(v, &palette);
            return (random() & 0xFF000000u) | ColourOf(c);
        }
        default:
            return random();
    }
}

struct CopyCase {
    int format, width, ink;
    bool transparent, alpha, sourceBottomUp, destinationBottomUp;
};

void RunCopyCase(const CopyCase& c, uint32_t seed) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << " width " << c.width << " ink " << c.ink
                                    << (c.transparent ? " transparent" : " opaque") << (c.alpha ? " alpha" : "")
                                    << (c.sourceBottomUp ? " source bottom-up" : "")
                                    << (c.destinationBottomUp ? " destination bottom-up" : ""));
    std::mt19937 random(seed);
    TestPalette sourcePalette(seed + 1), destinationPalette(seed + 2);
    Surface source(c.format, c.width + 3, 5, c.sourceBottomUp, sourcePalette.Object());
    Surface destination(c.format, c.width + 6, 7, c.destinationBottomUp, destinationPalette.Object());
    const uint32_t t = TransparentFor(c.format, random);
    source.info.transparentPixel = t;
    source.info.transparentColour = 0x123456;
    if (c.alpha) source.AddAlpha(!c.sourceBottomUp);
    source.Randomise(random, t);
    destination.Randomise(random, t);
    if (random() % 2) destination.info.flags |= SURFACE_FLAG_MMX;  // the results do not depend on it
    const uint32_t param = ParamFor(c.ink, random, destination, destinationPalette);
    const Surface sourceBefore = source;

    const int sx = 2, sy = 1, dx = 4, dy = 3, w = c.width, h = 3;
    Surface expected = destination;
    InkReference ref{Format{c.format}, c.ink, param, t, &destinationPalette, &sourcePalette};
    ReferenceCopy(expected, source, dx, dy, sx, sy, w, h, c.transparent, ref);

    const SurfaceRoutines* r = orv::PlainRoutines(c.format);
    const PixelInfo* di = &destination.info;
    const PixelInfo* si = &source.info;
    if (c.transparent && c.ink == 0) r->transparentCopy(di, dx, dy, si, sx, sy, w, h);
    if (c.transparent && c.ink != 0) r->transparentInk(di, dx, dy, si, sx, sy, w, h, c.ink, param);
    if (!c.transparent && c.ink == 0) r->opaqueCopy(di, dx, dy, si, sx, sy, w, h);
    if (!c.transparent && c.ink != 0) r->opaqueInk(di, dx, dy, si, sx, sy, w, h, c.ink, param);

    EXPECT_TRUE(SameMemory(expected, destination));
    EXPECT_TRUE(SameMemory(sourceBefore, source)) << "the source is only read";
    destination.ExpectGuardsIntact();
}

TEST(CopyKernels, EveryInkAtEveryDepthMatchesTheReference) {
    uint32_t seed = 1;
    for (int format = 0; format < ORV_FORMAT_COUNT; ++format) {
        for (int width : kWidths) {
            for (int ink : kDrawableInks) {
                for (int variant = 0; variant < 8; ++variant) {
                    // Opaque copies run with an alpha plane too: they must not consult it.
                    const bool transparent = variant & 1, alpha = variant & 2, bottomUp = variant & 4;
                    RunCopyCase({format, width, ink, transparent, alpha, bottomUp, !bottomUp && (seed % 3 == 0)},
                                seed++);
                    if (HasFailure()) return;
                }
            }
        }
    }
}

// The alpha blend of a 32-bit transparent copy is the integer form whatever the processor bits
// say: s = 255, d = 0, a = 3 gives (255 x 3) >> 8 = 2, where the MMX form would give 1.
TEST(CopyKernels, ThirtyTwoBitAlphaBlendIsTheIntegerFormWithOrWithoutMmx) {
    for (uint32_t flags : {0u, SURFACE_FLAG_MMX | SURFACE_FLAG_SSE | SURFACE_FLAG_SSE2}) {
        Surface source(ORV_FORMAT_32, 1, 1, false), destination(ORV_FORMAT_32, 1, 1, false);
        source.AddAlpha(false);
        source.Put(0, 0, 0x00FFFFFF);
        source.AlphaAt(0, 0) = 3;
        destination.Put(0, 0, 0);
        destination.info.flags = flags;
        source.info.flags = flags;
        orv::PlainRoutines(ORV_FORMAT_32)->transparentCopy(&destination.info, 0, 0, &source.info, 0, 0, 1, 1);
        EXPECT_EQ(destination.Get(0, 0), 0x00020202u) << "flags " << flags;
    }
}

// Alpha 128 gives (s x 128 + d x 128) >> 8; a transparent-coloured pixel with alpha 255 is drawn.
TEST(CopyKernels, AlphaPlaneDecidesInsteadOfTheTransparentPixel) {
    struct Case {
        int format;
        uint32_t s, d;
        int a;
        uint32_t expected;
    } cases[] = {
        {ORV_FORMAT_24, 0xC86432, 0x204060, 128, 0x745249},       // (200+32)/2, (100+64)/2, (50+96)/2
        {ORV_FORMAT_32, 0xFF00FF00u, 0x00FF00FF, 128, 0x7F7F7F},  // the fourth byte of the result is 0
        {ORV_FORMAT_16, 0xF800, 0x001F, 128, 0x780F},             // red 248 -> 124 -> 15, blue the same
        {ORV_FORMAT_15, 0x7C00, 0x0000, 255, 0x7C00},
        {ORV_FORMAT_24, 0x000000, 0x123456, 255, 0x000000},  // the transparent pixel 0, drawn
        {ORV_FORMAT_24, 0xABCDEF, 0x123456, 0, 0x123456},
    };
    for (const Case& k : cases) {
        Surface source(k.format, 1, 1, false), destination(k.format, 1, 1, false);
        source.AddAlpha(false);
        source.Put(0, 0, k.s);
        source.AlphaAt(0, 0) = uint8_t(k.a);
        source.info.transparentPixel = 0;
        destination.Put(0, 0, k.d);
        orv::PlainRoutines(k.format)->transparentCopy(&destination.info, 0, 0, &source.info, 0, 0, 1, 1);
        EXPECT_EQ(destination.Get(0, 0), k.expected) << "format " << k.format << " alpha " << k.a;
    }
}

// One opaque copy serves every format: it moves width x bytes per pixel bytes per row.
TEST(CopyKernels, OneOpaqueCopyServesEveryTable) {
    for (int f = 1; f < ORV_FORMAT_COUNT; ++f)
        EXPECT_EQ(orv::PlainRoutines(f)->opaqueCopy, orv::PlainRoutines(0)->opaqueCopy);
}

// The opaque copy moves whole rows, fourth bytes included, and copes with a block moved inside
// one surface in either direction.
TEST(CopyKernels, OpaqueCopyWithinOneSurfaceReadsEveryRowBeforeOverwritingIt) {
    for (bool bottomUp : {false, true}) {
        for (int shift : {-2, -1, 1, 2}) {
            Surface s(ORV_FORMAT_32, 6, 8, bottomUp);
            std::mt19937 random(uint32_t(shift + 10));
            s.Randomise(random, 0);
            Surface expected = s;
            const int sy = 3, dy = 3 + shift;
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 4; ++x) expected.Put(x + 1, dy + y, s.Get(x, sy + y));
            orv::PlainRoutines(ORV_FORMAT_32)->opaqueCopy(&s.info, 1, dy, &s.info, 0, sy, 4, 3);
            EXPECT_TRUE(SameMemory(expected, s)) << "shift " << shift << (bottomUp ? " bottom-up" : "");
        }
    }
}

// A 24-bit source whose last pixel ends its allocation: no kernel may read past it (the host
// build runs under AddressSanitizer, which reports any such read), and each gives what it gives
// from a padded copy of the same pixels.
TEST(CopyKernels, TwentyFourBitCopiesReadNothingPastTheLastSourcePixel) {
    const int w = 5, h = 3;
    for (int ink : {0, 1, 3, 9}) {
        for (bool transparent : {false, true}) {
            Surface tight(ORV_FORMAT_24, w, h, false, nullptr, w * 3, 0);
            std::mt19937 random(7);
            tight.Randomise(random, 0x010203);
            tight.info.transparentPixel = 0x010203;
            Surface padded(ORV_FORMAT_24, w, h, false);
            padded.info.transparentPixel = tight.info.transparentPixel;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) padded.Put(x, y, tight.Get(x, y));
            Surface fromTight(ORV_FORMAT_24, w, h, false);
            fromTight.Randomise(random, 0);
            Surface fromPadded = fromTight;
            const SurfaceRoutines* r = orv::PlainRoutines(ORV_FORMAT_24);
            for (auto [d, s] : {std::pair{&fromTight, &tight}, std::pair{&fromPadded, &padded}}) {
                if (ink == 0) {
                    (transparent ? r->transparentCopy : r->opaqueCopy)(&d->info, 0, 0, &s->info, 0, 0, w, h);
                } else {
                    (transparent ? r->transparentInk : r->opaqueInk)(&d->info, 0, 0, &s->info, 0, 0, w, h, ink, 40);
                }
            }
            EXPECT_TRUE(SameMemory(fromPadded, fromTight)) << "ink " << ink;
            fromTight.ExpectGuardsIntact();
        }
    }
}

// Ink 7 has no effect at any depth: inks 0, 7 and 13 hold the refusing routines, and the
// kernels draw nothing through them.
TEST(CopyKernels, InksWithoutRoutinesDrawNothing) {
    using namespace orv::kernels;
    for (int format = 0; format < ORV_FORMAT_COUNT; ++format) {
        const InkEffectTable* table = InkEffects(format, 0);
        ASSERT_NE(table, nullptr);
        for (int ink : {0, 7, 13}) {
            EXPECT_EQ(table->setup[ink], RefuseInkSetup) << ink;
            EXPECT_EQ(table->pixel[ink], RefuseInkPixel) << ink;
            EXPECT_EQ(table->row[ink], RefuseInkRow) << ink;
            EXPECT_EQ(table->transparentRow[ink], RefuseInkRow) << ink;
            EXPECT_EQ(table->run[ink], RefuseInkRun) << ink;
        }
        InkContext context{};
        EXPECT_FALSE(RefuseInkSetup(&context, 0, 0, 0, nullptr));
        EXPECT_EQ(RefuseInkPixel(&context, 0x12, 0x34), 0x34u) << "the destination stays";
        for (int ink : kDrawableInks) {
            if (ink == 0) continue;
            EXPECT_NE(table->setup[ink], RefuseInkSetup) << ink;
            EXPECT_NE(table->pixel[ink], RefuseInkPixel) << ink;
            EXPECT_NE(table->run[ink], RefuseInkRun) << ink;
        }
        Surface source(format, 3, 1, false), destination(format, 3, 1, false);
        std::mt19937 random(3);
        source.Randomise(random, 1);
        destination.Randomise(random, 1);
        const Surface before = destination;
        const SurfaceRoutines* r = orv::PlainRoutines(format);
        for (int ink : {7, 13, 14, -1}) {
            r->transparentInk(&destination.info, 0, 0, &source.info, 0, 0, 3, 1, ink, 0);
            r->opaqueInk(&destination.info, 0, 0, &source.info, 0, 0, 3, 1, ink, 0);
        }
        EXPECT_TRUE(SameMemory(before, destination)) << "format " << format;
    }
    EXPECT_EQ(InkEffects(5, 0), nullptr);
}

}  // namespace
