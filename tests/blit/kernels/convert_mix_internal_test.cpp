// Entry 11 (conversion between formats) and entries 7 and 8 (copies through a mixing function)
// against the reference rules.
#include <gtest/gtest.h>

#include "blit/kernels/routine_tables.h"
#include "blit/kernels/kernel_reference.h"

namespace {

using namespace kref;

// Widths just below, at and just above eight, plus a single pixel and a long odd row (37 = 4 x 8 +
// 5), so a loop that works in groups meets leftovers as well as full groups.
const int kWidths[] = {1, 7, 8, 9, 37};

// The destination pixel of a colour: only black packs to 0 at 15 and 16 bits; 8 bits take the
// cached nearest index; 32 bits a zero fourth byte.
uint32_t ConvertedPixel(int to, Rgb c, TestPalette* palette) {
    const uint32_t v = Format{to}.Pixel(c, palette);
    const bool black = c.r == 0 && c.g == 0 && c.b == 0;
    // The value 0 is reserved for black here, so another colour whose channels truncate to 0 takes
    // the nearest non-zero value: (0, 0, 7) gives 0 from Pixel and becomes 1, the lowest blue bit.
    if ((to == ORV_FORMAT_15 || to == ORV_FORMAT_16) && v == 0 && !black) return 1;
    return v;
}

// Source pixels with some very dark colours among them (at 8 bits: dark palette entries).
void RandomiseWithDarkColours(Surface& s, std::mt19937& random) {
    s.Randomise(random, 0);
    for (int y = 0; y < s.info.height; ++y) {
        for (int x = 0; x < s.info.width; ++x) {
            // About one pixel in four is replaced; the others keep their random value.
            if (random() % 4) continue;
            if (s.info.formatIndex == ORV_FORMAT_8) {
                // Indices 1 to 3 are the entries that the pair test overwrites with dark colours.
                s.Put(x, y, 1 + random() % 3);
            } else if (s.info.formatIndex >= ORV_FORMAT_24) {
                // Red and blue stay below 8 and green below 4, so these colours pack to 0 at 15
                // and 16 bits; green is the tighter limit because it has six bits at 16.
                s.Put(x, y, random() & 0x070307);
            } else {
                // Gives 0, 1, 0x8000 or 0x8001: black, the darkest blue, and the top bit, which is
                // red at 16 bits but lies outside the three channels at 15.
                s.Put(x, y, random() & 0x8001);
            }
        }
    }
}

TEST(ConvertKernels, EveryPairOfFormatsFollowsTheConversionRules) {
    uint32_t seed = 100;
    for (int from = 0; from < ORV_FORMAT_COUNT; ++from) {
        for (int to = 0; to < ORV_FORMAT_COUNT; ++to) {
            for (int width : kWidths) {
                for (bool bottomUp : {false, true}) {
                    SCOPED_TRACE(testing::Message()
                                 << from << " -> " << to << " width " << width << (bottomUp ? " bottom-up" : ""));
                    std::mt19937 random(seed++);
                    TestPalette sourcePalette(seed), destinationPalette(seed + 7);
                    PALETTEENTRY* dark = sourcePalette.Object()->entries;
                    // The first two colours pack to 0 at 16 bits and must be raised to 1; (0, 0,
                    // 8) reaches 1 by itself, since 8 >> 3 = 1.
                    dark[1] = {1, 1, 1, 0}, dark[2] = {7, 3, 7, 0}, dark[3] = {0, 0, 8, 0};
                    Surface source(from, width + 2, 4, bottomUp, sourcePalette.Object());
                    // The rows run in the opposite direction to the source's, so a routine that
                    // applied one surface's direction to both would fail.
                    Surface destination(to, width + 5, 5, !bottomUp, destinationPalette.Object());
                    RandomiseWithDarkColours(source, random);
                    destination.Randomise(random, 0);
                    // Copied after the random fill, so pixels outside the converted rectangle are
                    // compared too.
                    Surface expected = destination;
                    // The rectangle ends on the last row of both surfaces (1 + 3 = 4 and 2 + 3 =
                    // 5) and leaves spare columns on both sides.
                    const int sx = 1, sy = 1, dx = 3, dy = 2, h = 3;
                    // With equal formats the expected surface stays as it was, because convert
                    // must then write nothing.
                    if (from != to) {
                        for (int y = 0; y < h; ++y) {
                            for (int x = 0; x < width; ++x) {
                                const Rgb c = Format{from}.Channels(source.Get(sx + x, sy + y), &sourcePalette);
                                expected.Put(dx + x, dy + y, ConvertedPixel(to, c, &destinationPalette));
                            }
                        }
                    }
                    // The source format selects the table. The destination width is in bytes and
                    // the source width in pixels: 7 pixels to 24 bits pass 21 and 7.
                    orv::PlainRoutines(from)->convert(&destination.info, dx, dy, width * kBytes[to], &source.info, sx,
                                                      sy, width, h);
                    EXPECT_TRUE(SameMemory(expected, destination));
                    destination.ExpectGuardsIntact();
                    if (HasFailure()) return;
                }
            }
        }
    }
}

TEST(ConvertKernels, HandWorkedConversions) {
    TestPalette palette(5);
    PALETTEENTRY* e = palette.Object()->entries;
    e[9] = {1, 1, 1, 0};
    // Serves two cases: index 10 expands to this colour at 32 bits, and the same colour at 24 bits
    // must find index 10 again.
    e[10] = {0x12, 0x34, 0x56, 0};
    struct Case {
        int from, to;
        uint32_t s, expected;
    } cases[] = {
        {ORV_FORMAT_8, ORV_FORMAT_16, 0, 0},  // black stays the transparent value 0
        {ORV_FORMAT_8, ORV_FORMAT_16, 9, 1},  // (1, 1, 1) packs to 0, stored as 1
        {ORV_FORMAT_24, ORV_FORMAT_15, 0x070707, 1},
        {ORV_FORMAT_24, ORV_FORMAT_15, 0x080000, 1 << 10},
        {ORV_FORMAT_8, ORV_FORMAT_32, 10, 0x00123456},
        {ORV_FORMAT_32, ORV_FORMAT_24, 0xFFABCDEF, 0xABCDEF},  // bytes 0-2
        {ORV_FORMAT_24, ORV_FORMAT_32, 0xABCDEF, 0x00ABCDEF},  // a zero fourth byte
        {ORV_FORMAT_16, ORV_FORMAT_8, 0x0000, 0},
        {ORV_FORMAT_24, ORV_FORMAT_8, 0x123456, 10},  // the exact entry, found through the cache
    };
    for (const Case& k : cases) {
        Surface source(k.from, 1, 1, false, palette.Object()), destination(k.to, 1, 1, false, palette.Object());
        source.Put(0, 0, k.s);
        // Starting from all ones shows that an expected 0, or the zero fourth byte at 32 bits, was
        // really written.
        destination.Put(0, 0, 0xFFFFFFFF);
        orv::PlainRoutines(k.from)->convert(&destination.info, 0, 0, kBytes[k.to], &source.info, 0, 0, 1, 1);
        EXPECT_EQ(destination.Get(0, 0), k.expected) << k.from << " -> " << k.to << " of 0x" << std::hex << k.s;
    }
}

// Converting a 15-bit surface to 15 bits does nothing.
TEST(ConvertKernels, SameFormatDoesNothing) {
    for (int f = 0; f < ORV_FORMAT_COUNT; ++f) {
        Surface source(f, 4, 2, false), destination(f, 4, 2, false);
        // Both surfaces draw in turn from one generator, so their contents differ and an unwanted
        // copy would show.
        std::mt19937 random{uint32_t(f)};
        source.Randomise(random, 0);
        destination.Randomise(random, 0);
        const Surface before = destination;
        orv::PlainRoutines(f)->convert(&destination.info, 0, 0, 4 * kBytes[f], &source.info, 0, 0, 4, 2);
        EXPECT_TRUE(SameMemory(before, destination)) << "format " << f;
    }
}

// The arguments are deliberately not interchangeable: destination 0x10, source 0x20 and user 5
// give 5, while swapping the two colours gives 0x2D.
OrvColour ORVANE_CDECL Mix(OrvColour destination, OrvColour source, uint32_t user) {
    return ((destination ^ (source >> 1)) + user) & 0x01FFFFFFu;  // sometimes names a palette index
}

TEST(MixKernels, BothModesAtEveryDepthCallTheFunctionWithColours) {
    uint32_t seed = 500;
    for (int f = 0; f < ORV_FORMAT_COUNT; ++f) {
        for (int width : kWidths) {
            for (bool transparent : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "format " << f << " width " << width << (transparent ? " transparent" : " opaque"));
                std::mt19937 random(seed++);
                TestPalette sourcePalette(seed), destinationPalette(seed + 3);
                Surface source(f, width + 1, 3, true, sourcePalette.Object());
                Surface destination(f, width + 2, 4, false, destinationPalette.Object());
                // Fifteen bits fit every format deeper than 8 bits, so the transparent value can
                // occur in the source at any depth.
                const uint32_t t = random() & (f == ORV_FORMAT_8 ? 0xFF : 0x7FFF);
                source.info.transparentPixel = t;
                source.Randomise(random, t);
                destination.Randomise(random, 0);
                const uint32_t user = random();
                Surface expected = destination;
                const Format fmt{f};
                for (int y = 0; y < 2; ++y) {
                    for (int x = 0; x < width; ++x) {
                        const uint32_t s = source.Get(1 + x, y);
                        // A skipped pixel keeps its old destination value. The comparison uses the
                        // result of Value, not the raw pixel.
                        if (transparent && fmt.Value(s) == t) continue;
                        // The two colours are decoded through different palettes, so a kernel that
                        // used one palette for both would be caught at 8 bits.
                        const OrvColour mixed =
                            Mix(ColourOf(fmt.Channels(fmt.Value(expected.Get(1 + x, 2 + y)), &destinationPalette)),
                                ColourOf(fmt.Channels(fmt.Value(s), &sourcePalette)), user);
                        // At 8 bits the whole result goes to StoreIndex, bit 24 included; other
                        // depths drop the bits above the colour. Unlike a conversion, a non-black
                        // result that packs to 0 stays 0.
                        uint32_t v = f == ORV_FORMAT_8 ? uint32_t(destinationPalette.StoreIndex(mixed))
                                                       : fmt.Pixel(RgbOf(mixed & 0xFFFFFF), nullptr);
                        // A conversion writes zero here, but mixing preserves the destination's
                        // byte: 0x7F112233 mixed to colour 0x445566 becomes 0x7F445566.
                        if (f == ORV_FORMAT_32) v |= expected.Get(1 + x, 2 + y) & 0xFF000000u;  // kept
                        expected.Put(1 + x, 2 + y, v);
                    }
                }
                // Both modes take the same arguments, so one call covers them; the transparent
                // value reaches the routine through source.info.
                const SurfaceRoutines* r = orv::PlainRoutines(f);
                (transparent ? r->transparentMix : r->opaqueMix)(&destination.info, 1, 2, &source.info, 1, 0, width, 2,
                                                                 Mix, user);
                EXPECT_TRUE(SameMemory(expected, destination));
                destination.ExpectGuardsIntact();
                if (HasFailure()) return;
            }
        }
    }
}

}  // namespace
