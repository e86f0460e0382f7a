// The pixel-format traits and the routine-table entries 0, 1, 2, 9 and 10 on small buffers.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "blit/kernels/routine_tables.h"
#include "surface/pixel_format.h"

namespace {

using namespace orv;

// The depths lie on both sides of each step, for example 8 and 9, 15 and 16, 24 and 25. Depths 15
// and 16 both take two bytes but have different format indices, because their channels are laid
// out differently. Only 15 reports a storage size other than its depth.
TEST(PixelFormat, DepthRules) {
    struct Case {
        int depth, formatIndex, bytes, storageBits;
    } cases[] = {
        {1, 0, 1, 1},   {4, 0, 1, 4},   {8, 0, 1, 8},   {9, 1, 2, 9},   {15, 1, 2, 16},
        {16, 2, 2, 16}, {17, 3, 3, 17}, {24, 3, 3, 24}, {25, 4, 4, 25}, {32, 4, 4, 32},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatIndexOfDepth(c.depth), c.formatIndex) << c.depth;
        EXPECT_EQ(BytesPerPixelOfDepth(c.depth), c.bytes) << c.depth;
        EXPECT_EQ(StorageBitsOfDepth(c.depth), c.storageBits) << c.depth;
    }
    // Rows are padded to a multiple of four bytes: 100 pixels of two bytes already fit at 200, 101
    // give 202 and go up to 204, and three pixels of three bytes give 9 and go up to 12.
    EXPECT_EQ(PaddedPitchOfDepth(100, 15), 200);
    EXPECT_EQ(PaddedPitchOfDepth(101, 15), 204);
    EXPECT_EQ(PaddedPitchOfDepth(3, 24), 12);
    EXPECT_EQ(PaddedPitchOfDepth(5, 8), 8);
    // 0x40000000 pixels of four bytes are 2 to the power of 32 bytes, which would come out as 0 in
    // 32 bits.
    EXPECT_EQ(PaddedPitchOfDepth(0x40000000, 32), int64_t{0x100000000});  // no 32-bit overflow
}

// Hand-worked conversions: the pixel value of a colour at 15, 16 and 24/32 bits, and the colour
// each deep format gives back.
struct ConversionCase {
    // Red is in the low byte of a colour but in the high bits of a pixel, so 0x123456 becomes
    // 0x563412 at 24 bits.
    OrvColour colour;
    uint32_t pixel15, pixel16, pixel24;
    // Lost low bits come back as zeros and aren't filled in, so white returns as 0xF8F8F8 from 15
    // bits and as 0xF8FCF8 from 16.
    OrvColour back15, back16;
};
// For 0x123456 at 15 bits, red 0x56 >> 3 is 10, green 0x34 >> 3 is 6 and blue 0x12 >> 3 is 2,
// which gives 0x2800 + 0xC0 + 2 = 0x28C2. At 16 bits green keeps six bits, 0x34 >> 2 = 13, which
// gives 0x5000 + 0x1A0 + 2 = 0x51A2.
const ConversionCase kConversions[] = {
    {0x000000, 0x0000, 0x0000, 0x000000, 0x000000, 0x000000},
    {0xFFFFFF, 0x7FFF, 0xFFFF, 0xFFFFFF, 0xF8F8F8, 0xF8FCF8},
    {0xF8FCF8, 0x7FFF, 0xFFFF, 0xF8FCF8, 0xF8F8F8, 0xF8FCF8},
    {0x123456, 0x28C2, 0x51A2, 0x563412, 0x103050, 0x103450},  // red 0x56, green 0x34, blue 0x12
    {0x0000FF, 0x7C00, 0xF800, 0xFF0000, 0x0000F8, 0x0000F8},
    {0x00FF00, 0x03E0, 0x07E0, 0x00FF00, 0x00F800, 0x00FC00},
    {0xFF0000, 0x001F, 0x001F, 0x0000FF, 0xF80000, 0xF80000},
    {0x070307, 0x0000, 0x0000, 0x070307, 0x000000, 0x000000},
    {0x000001, 0x0000, 0x0000, 0x010000, 0x000000, 0x000000},
    {0x0C0804, 0x0021, 0x0041, 0x04080C, 0x080800, 0x080800},  // red 4, green 8, blue 12
};

TEST(PixelFormat, ColourAndPixelConversions) {
    for (const ConversionCase& c : kConversions) {
        SCOPED_TRACE(testing::Message() << std::hex << c.colour);
        EXPECT_EQ(Format15::FromColour(c.colour), c.pixel15);
        EXPECT_EQ(Format16::FromColour(c.colour), c.pixel16);
        EXPECT_EQ(Format24::FromColour(c.colour), c.pixel24);
        // The 32-bit value equals the 24-bit one: the fourth byte is zero in the converted value
        // and isn't part of the colour.
        EXPECT_EQ(Format32::FromColour(c.colour), c.pixel24);
        EXPECT_EQ(Format15::ToColour(c.pixel15), c.back15);
        EXPECT_EQ(Format16::ToColour(c.pixel16), c.back16);
        // The round trip through 24 bits loses nothing, unlike the two above.
        EXPECT_EQ(Format24::ToColour(c.pixel24), c.colour);
        EXPECT_EQ(ColourKey15(c.colour), c.pixel15);
        // The palette matters at 8 bits only, so deep formats can be given none.
        EXPECT_EQ(ColourToPixel(16, nullptr, c.colour), c.pixel16);
        EXPECT_EQ(PixelToColour(15, nullptr, c.pixel15), c.back15);
    }
}

TEST(PixelFormat, ColourKeyIsTheFifteenBitPixelForEveryColour) {
    // The step is 0x030304, which moves all three channels at once, so 85 colours spread over the
    // whole range are compared.
    for (uint32_t colour = 0; colour < 0x1000000; colour += 0x10101 * 3 + 1) {
        ASSERT_EQ(ColourKey15(colour), Format15::FromColour(colour)) << std::hex << colour;
    }
}

// A 256-entry palette whose entry i is (i, 255 - i, i / 2), black at 0.
PaletteObject MakeRampPalette() {
    PaletteObject p;
    // Clearing everything leaves the object without a lookup cache, so colours are found by the
    // full search. It is a plain value that no registry knows and must not be released.
    memset(&p, 0, sizeof(p));
    p.version = 0x300;
    p.count = 256;
    // Starts at 1 to keep index 0 black. Red is i, so each entry is distinct and none of the
    // others is black.
    for (int i = 1; i < 256; ++i) {
        p.entries[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2), 0};
    }
    return p;
}

TEST(PixelFormat, TransparentColourRule) {
    PaletteObject palette = MakeRampPalette();
    struct Case {
        int depth;
        PaletteObject* palette;
        OrvColour colour;
        uint32_t pixel;
        // The colour the pixel value stands for when read back, so at 15 and 16 bits it has lost
        // the same low bits as the pixel.
        OrvColour shown;
    } cases[] = {
        {15, nullptr, 0x123456, (10u << 10) | (6u << 5) | 2u, 0x103050},
        {16, nullptr, 0x123456, (10u << 11) | (13u << 5) | 2u, 0x103450},
        {24, nullptr, 0x123456, 0x563412, 0x123456},
        {32, nullptr, 0x123456, 0x563412, 0x123456},
        {12, nullptr, 0x123456, 0x563412, 0x123456},  // any other depth: as 24 bits
        {16, nullptr, 0, 0, 0},
        {8, &palette, 0, 0, 0},
        {8, nullptr, 0x123456, 0, 0x123456},                            // no palette: index 0, colour kept
        {8, &palette, ORV_RGB(40, 215, 20), 40, ORV_RGB(40, 215, 20)},  // an exact entry
        {8, &palette, ORV_RGB(41, 213, 19), 41, ORV_RGB(41, 214, 20)},  // the nearest entry's colour
    };
    // In the last case (41, 213, 19) is 2 away from entry 41, which is (41, 214, 20), and 5 from
    // entry 42. The pixel becomes 41 and the colour shown is the entry's, not the one asked for.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << " colour " << std::hex << c.colour);
        // Start values that no case expects, so a result that is never written shows up even where
        // 0 is right.
        uint32_t pixel = 0xDEAD, shown = 0xBEEF;
        ComputeTransparent(c.depth, c.palette, c.colour, &pixel, &shown);
        EXPECT_EQ(pixel, c.pixel);
        EXPECT_EQ(shown, c.shown);
    }
}

// A small surface of one format in a buffer with guard bytes around it.
struct TestSurface {
    static constexpr uint8_t kGuard = 0xA5;
    std::vector<uint8_t> memory;
    PixelInfo info{};
    int guardBytes = 16;

    TestSurface(int formatIndex, int width, int height, bool bottomUp, PaletteObject* palette = nullptr) {
        // Indexed by format index, so the order must follow the format constants.
        static const int kDepths[] = {8, 15, 16, 24, 32};
        const int depth = kDepths[formatIndex];
        const int pitch = static_cast<int>(PaddedPitchOfDepth(width, depth));
        // Must come before pixelBase is set, since info points into this buffer. Resizing memory
        // later would leave those pointers dangling.
        memory.assign(static_cast<size_t>(pitch * height + 2 * guardBytes), kGuard);
        info.width = width;
        info.height = height;
        info.depth = depth;
        info.formatIndex = formatIndex;
        info.bytesPerPixel = BytesPerPixelOfDepth(depth);
        info.palette = palette;
        info.pixelBase = memory.data() + guardBytes;
        info.pitch = pitch;
        // A bottom-up surface keeps row 0 last in memory and steps backwards. With three 16-bit
        // pixels and two rows the pitch is 8, firstRow is pixelBase + 8 and rowStep is -8, so row
        // 1 starts at pixelBase.
        info.rowStep = bottomUp ? -pitch : pitch;
        info.bottomUp = bottomUp;
        info.firstRow = bottomUp ? info.pixelBase + pitch * (height - 1) : info.pixelBase;
        info.routines = PlainRoutines(formatIndex);
    }
    // A copy owns its own bytes.
    TestSurface(const TestSurface& other) : memory(other.memory), info(other.info), guardBytes(other.guardBytes) {
        const ptrdiff_t moved = memory.data() - other.memory.data();
        // The copied pointers still aim at the source's bytes. If they weren't moved, a snapshot
        // taken before an operation would show the surface after it.
        info.pixelBase += moved;
        info.firstRow += moved;
    }
    // y counts rows as displayed; the sign of rowStep takes care of the orientation, so tests can
    // use the same coordinates for both.
    uint8_t* At(int x, int y) { return info.firstRow + y * info.rowStep + x * info.bytesPerPixel; }
    void ExpectGuardsIntact() {
        for (int i = 0; i < guardBytes; ++i) {
            EXPECT_EQ(memory[i], kGuard) << "before the buffer at " << i;
            EXPECT_EQ(memory[memory.size() - 1 - i], kGuard) << "after the buffer at " << i;
        }
    }
    // Gives every pixel byte a distinct value.
    void Pattern() {
        for (int y = 0; y < info.height; ++y) {
            // Covers the pixels only. The padding at the end of a row keeps the guard value.
            for (int x = 0; x < info.width * info.bytesPerPixel; ++x) {
                info.firstRow[y * info.rowStep + x] = static_cast<uint8_t>(x * 7 + y * 13 + 1);
            }
        }
    }
};

TEST(RoutineTables, OneTablePerFormatWithOnlyItsOwnEntries) {
    for (int f = 0; f < ORV_FORMAT_COUNT; ++f) {
        const SurfaceRoutines* r = PlainRoutines(f);
        ASSERT_NE(r, nullptr);
        EXPECT_NE(r->storeColour, nullptr);
        EXPECT_NE(r->readPixel, nullptr);
        EXPECT_NE(r->fill, nullptr);
        EXPECT_NE(r->mirror, nullptr);
        EXPECT_NE(r->replace, nullptr);
        // Each format must have its own reader, because a shared one would decode another format's
        // pixels.
        for (int other = 0; other < f; ++other) EXPECT_NE(r->readPixel, PlainRoutines(other)->readPixel);
    }
    EXPECT_EQ(PlainRoutines(-1), nullptr);
    EXPECT_EQ(PlainRoutines(5), nullptr);
}

TEST(RoutineTables, StoreAndReadBackEveryDeepFormat) {
    for (int f = 1; f < ORV_FORMAT_COUNT; ++f) {
        for (bool bottomUp : {false, true}) {
            TestSurface s(f, 3, 2, bottomUp);
            for (const ConversionCase& c : kConversions) {
                SCOPED_TRACE(testing::Message() << "format " << f << " colour " << std::hex << c.colour);
                // The store writes three bytes, and this marker shows whether the fourth is left
                // alone.
                if (f == ORV_FORMAT_32) s.At(2, 1)[3] = 0x7E;  // the fourth byte, before the store
                // (2, 1) is the last pixel of the last row. Top-down at 32 bits its fourth byte is
                // the final one before the guard, so a store that is too wide is caught.
                s.info.routines->storeColour(&s.info, 2, 1, c.colour);
                const uint8_t* p = s.At(2, 1);
                switch (f) {
                    case ORV_FORMAT_15:
                        EXPECT_EQ(p[0] | (p[1] << 8), static_cast<int>(c.pixel15));
                        EXPECT_EQ(s.info.routines->readPixel(&s.info, 2, 1), c.back15);
                        break;
                    case ORV_FORMAT_16:
                        EXPECT_EQ(p[0] | (p[1] << 8), static_cast<int>(c.pixel16));
                        EXPECT_EQ(s.info.routines->readPixel(&s.info, 2, 1), c.back16);
                        break;
                    // Both the 24-bit and the 32-bit format store blue first, then green, then
                    // red.
                    default:
                        EXPECT_EQ(p[0], ORV_BLUE(c.colour));
                        EXPECT_EQ(p[1], ORV_GREEN(c.colour));
                        EXPECT_EQ(p[2], ORV_RED(c.colour));
                        EXPECT_EQ(s.info.routines->readPixel(&s.info, 2, 1), c.colour);
                        if (f == ORV_FORMAT_32) {
                            EXPECT_EQ(p[3], 0x7E) << "the fourth byte must stay";
                        }
                }
            }
            s.ExpectGuardsIntact();
        }
    }
}

TEST(RoutineTables, EightBitStoreSearchesThePaletteUnlessAnIndexIsNamed) {
    PaletteObject palette = MakeRampPalette();
    TestSurface s(ORV_FORMAT_8, 4, 2, false, &palette);
    const SurfaceRoutines* r = s.info.routines;
    struct Case {
        OrvColour colour;
        uint32_t index;
    } cases[] = {
        {0, 0},
        {ORV_RGB(40, 215, 20), 40},
        {ORV_RGB(41, 213, 19), 41},
        {ORV_PALETTE_INDEX(0), 0},
        {ORV_PALETTE_INDEX(201), 201},
        {ORV_PALETTE_INDEX_FLAG | ORV_RGB(7, 40, 215), 7},  // only the low byte names the index
    };
    for (const Case& c : cases) {
        // Without the index flag the colour goes through the nearest-entry search. With it the low
        // byte is taken as the index, so the flagged (7, 40, 215) stores 7 whatever entry 7 looks
        // like.
        r->storeColour(&s.info, 3, 1, c.colour);
        EXPECT_EQ(*s.At(3, 1), c.index) << std::hex << c.colour;
        // At 8 bits readPixel gives back the index and not a colour; Format8::ToColour does that
        // step with the palette.
        EXPECT_EQ(r->readPixel(&s.info, 3, 1), c.index);
    }
    r->storeColour(&s.info, 3, 1, ORV_RGB(1, 1, 1));
    // Black at index 0 would be nearest, only 3 away, but a full palette never gives 0 for a
    // colour that isn't black.
    EXPECT_NE(*s.At(3, 1), 0) << "index 0 is kept for black";
    EXPECT_EQ(Format8::ToColour(41, &palette), ORV_RGB(41, 214, 20));
    // With no palette to look in, each index reads as black.
    EXPECT_EQ(Format8::ToColour(41, nullptr), 0u);
    s.ExpectGuardsIntact();
}

TEST(RoutineTables, FillCoversExactlyTheRectangle) {
    for (int f = 0; f < ORV_FORMAT_COUNT; ++f) {
        for (bool bottomUp : {false, true}) {
            SCOPED_TRACE(testing::Message() << "format " << f << (bottomUp ? " bottom-up" : " top-down"));
            TestSurface s(f, 37, 5, bottomUp);
            s.Pattern();
            // The snapshot owns its bytes, so it keeps the state from before the fill.
            TestSurface before = s;
            // At 8 bits the value is an index of which only the low byte 0xC5 is stored. The deep
            // formats take a colour and convert it themselves.
            const uint32_t value = f == ORV_FORMAT_8 ? 0x1C5u : ORV_RGB(0x56, 0x34, 0x12);  // 8 bits: low byte
            // Column 3, row 1, 31 wide and 3 high: columns 3 to 33 and rows 1 to 3. The odd start
            // and width make the fill handle partial groups at both ends of a row.
            s.info.routines->fill(&s.info, 3, 1, s.info.rowStep, 31, 3, value);
            for (int y = 0; y < 5; ++y) {
                for (int x = 0; x < 37; ++x) {
                    const bool inside = x >= 3 && x < 34 && y >= 1 && y < 4;
                    const uint8_t* p = s.At(x, y);
                    const uint8_t* old = before.At(x, y);
                    if (!inside) {
                        ASSERT_EQ(memcmp(p, old, s.info.bytesPerPixel), 0) << x << "," << y;
                    } else if (f == ORV_FORMAT_8) {
                        ASSERT_EQ(*p, 0xC5) << x << "," << y;
                    } else {
                        // The expected colour takes the same trip through the pixel format, so at
                        // 15 bits 0x123456 is compared as 0x103050.
                        ASSERT_EQ(s.info.routines->readPixel(&s.info, x, y),
                                  PixelToColour(s.info.depth, nullptr, ColourToPixel(s.info.depth, nullptr, value)));
                        if (f == ORV_FORMAT_32) {
                            ASSERT_EQ(p[3], old[3]) << "fourth byte at " << x << "," << y;
                        }
                    }
                }
            }
            s.ExpectGuardsIntact();
        }
    }
}

TEST(RoutineTables, EightBitFillFillsBytesOfADeeperSurface) {
    TestSurface s(ORV_FORMAT_24, 5, 3, true);
    s.Pattern();
    TestSurface before = s;
    // The 8-bit routine counts in bytes, not in the surface's pixels. Seven bytes from byte 2
    // cover the last byte of pixel 0 and all of pixels 1 and 2.
    PlainRoutines(ORV_FORMAT_8)->fill(&s.info, 2, 1, s.info.rowStep, 7, 2, 0x3C);
    for (int y = 0; y < 3; ++y) {
        // Five pixels of three bytes make 15; the 16th byte of each row is padding.
        for (int byte = 0; byte < 15; ++byte) {
            const bool inside = byte >= 2 && byte < 9 && y >= 1;
            const uint8_t expected = inside ? 0x3C : before.info.firstRow[y * before.info.rowStep + byte];
            ASSERT_EQ(s.info.firstRow[y * s.info.rowStep + byte], expected) << byte << "," << y;
        }
    }
    s.ExpectGuardsIntact();
}

TEST(RoutineTables, MirrorReversesWholePixelsOfEachRow) {
    for (int f = 0; f < ORV_FORMAT_COUNT; ++f) {
        // One pixel has nothing to swap, odd widths have a middle pixel that stays, and 7, 8 and 9
        // lie around a group of eight.
        for (int width : {1, 2, 7, 8, 9, 37}) {
            for (bool bottomUp : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "format " << f << " width " << width << (bottomUp ? " bottom-up" : ""));
                // One extra column on each side and one row above and below show whether the
                // mirror stays inside its rectangle.
                TestSurface s(f, width + 2, 4, bottomUp);
                s.Pattern();
                TestSurface before = s;
                s.info.routines->mirror(&s.info, 1, 1, s.info.rowStep, width, 2);
                const int bpp = s.info.bytesPerPixel;
                for (int y = 0; y < 4; ++y) {
                    for (int x = 0; x < width + 2; ++x) {
                        const bool inside = y >= 1 && y < 3 && x >= 1 && x <= width;
                        // With a width of 7, column 1 takes its pixel from column 7, column 2 from
                        // 6, and column 4 stays.
                        const int from = inside ? 1 + width - x : x;  // (1 + width - 1) - (x - 1)
                        // All bytes of a pixel are compared, so at 32 bits the fourth byte has to
                        // travel with its pixel, and the bytes within a pixel must keep their
                        // order.
                        ASSERT_EQ(memcmp(s.At(x, y), before.At(from, y), bpp), 0) << x << "," << y;
                    }
                }
                s.ExpectGuardsIntact();
            }
        }
    }
}

TEST(RoutineTables, ReplaceChangesOnlyPixelsOfTheOldValue) {
    for (int f = 0; f < ORV_FORMAT_COUNT; ++f) {
        SCOPED_TRACE(testing::Message() << "format " << f);
        const int width = 9, height = 3;
        // Odd format indices run bottom-up and even ones top-down, so both directions are used
        // without doubling the test.
        TestSurface s(f, width, height, f % 2 == 1);
        const int depth = s.info.depth;
        const int bpp = s.info.bytesPerPixel;
        PaletteObject palette = MakeRampPalette();
        // storeColour needs the palette at 8 bits to turn the colours below into indices.
        s.info.palette = &palette;
        // Every other pixel of a checkerboard holds the old value.
        const OrvColour oldColour = ORV_RGB(0x50, 0xAF, 0x28), otherColour = ORV_RGB(0x08, 0xF7, 0x04);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                s.info.routines->storeColour(&s.info, x, y, (x + y) % 2 ? oldColour : otherColour);
                // The fourth byte differs from column to column, so the replacement finds the old
                // value only if it ignores that byte.
                if (f == ORV_FORMAT_32) s.At(x, y)[3] = static_cast<uint8_t>(x);
            }
        }
        // The routine compares and writes pixel values, so the colours are converted first, unlike
        // with fill.
        const uint32_t oldValue = ColourToPixel(depth, &palette, oldColour);
        // At 8 bits no entry has this colour. The nearest is 252, which is (252, 3, 126), at 16 +
        // 9 + 4 = 29.
        const uint32_t newValue = ColourToPixel(depth, &palette, ORV_RGB(0xF8, 0x00, 0x80));
        // Columns 1-7 of rows 1-2 only.
        s.info.routines->replace(&s.info, 1, 1, 7, 2, 7 * bpp, newValue, oldValue);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool inside = y >= 1 && x >= 1 && x <= 7;
                const bool wasOld = (x + y) % 2 == 1;
                // Two kinds of pixel must stay: those of the other colour inside the rectangle,
                // and those of the old colour outside it.
                const uint32_t expected =
                    inside && wasOld ? newValue : ColourToPixel(depth, &palette, wasOld ? oldColour : otherColour);
                uint32_t value = 0;
                // At most three bytes are read, which leaves out the fourth byte at 32 bits; it is
                // checked on its own below. The bytes not read stay 0 from the initialisation.
                memcpy(&value, s.At(x, y), bpp > 3 ? 3 : bpp);
                ASSERT_EQ(value, expected) << x << "," << y;
                if (f == ORV_FORMAT_32) {
                    ASSERT_EQ(s.At(x, y)[3], x) << "fourth byte at " << x << "," << y;
                }
            }
        }
        s.ExpectGuardsIntact();
    }
}

}  // namespace
