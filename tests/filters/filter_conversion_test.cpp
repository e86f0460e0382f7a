// The services CFilterImpl gives plug-ins: palettes, line sizes, the output format and its
// tables, and the line conversion between every pair of depths, against reference arithmetic.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <vector>

#include "orvane/filters.h"

namespace {

// Stubs for the reading side: the tests call the palette, format and line services of CFilterImpl
// directly and look at its fields. Release deletes the object, so it fits only one made with new.
struct TestFilter final : CFilterImpl {
    void Release() override { delete this; }
    int GetID() override { return ORV_FILTER_ID('T', 'E', 'S', 'T'); }
    int Reserved4() override { return 0; }
    int CanRead(CInputFile*) override { return 0; }
    int BeginRead(CInputFile*) override { return 0; }
    int ReadFrame(CInputFile*, void*, int, void*, int) override { return 0; }
};

struct Rgb {
    int r, g, b;
};

// The 1 added takes 15 bits up to two bytes and changes no other depth used here: 16 / 8 is 2 for
// 15, 17 / 8 is 2 for 16, 25 / 8 is 3 for 24.
int Bytes(int depth) { return (depth + 1) / 8; }

// The components a pixel of each depth stores (8 bits: through the palette).
Rgb Decode(int depth, const uint8_t* p, const LOGPALETTE* palette) {
    // For 8 bits the index is 1 % 1, or 0, so the one byte is read twice instead of the byte after
    // it; for wider pixels it is 1. Only the 15-bit and 16-bit cases use v.
    uint32_t v = p[0] | (p[1 % Bytes(depth)] << 8);
    switch (depth) {
        case 8: {
            const PALETTEENTRY& e = palette->palPalEntry[p[0]];
            return {e.peRed, e.peGreen, e.peBlue};
        }
        case 15:
            return {int((v >> 7) & 0xF8), int((v >> 2) & 0xF8), int((v << 3) & 0xF8)};
        case 16:
            return {int((v >> 8) & 0xF8), int((v >> 3) & 0xFC), int((v << 3) & 0xF8)};
        default:
            return {p[2], p[1], p[0]};
    }
}

// The distance is the sum of the three component differences, at most 765, so the starting value
// loses to the first entry. The strict comparison keeps the lowest index on a tie, and an empty
// palette gives 0.
int Nearest(const LOGPALETTE* pal, Rgb c) {
    int best = 0, bestD = 1 << 30;
    for (int i = 0; i < pal->palNumEntries && i < 256; ++i) {
        const PALETTEENTRY& e = pal->palPalEntry[i];
        int d = abs(c.r - e.peRed) + abs(c.g - e.peGreen) + abs(c.b - e.peBlue);
        if (d < bestD) best = i, bestD = d;
    }
    return best;
}

// The output bytes of one pixel; to 8 bits through the filters' inverse-table cache, keyed by
// the colour's 5-6-5 bits.
std::vector<uint8_t> Encode(int depth, Rgb c, const LOGPALETTE* target, std::map<unsigned, int>* cache) {
    switch (depth) {
        case 8: {
            // The key packs the top 5, 6 and 5 bits of red, green and blue into 16 bits. For (10,
            // 10, 10) that is 2048 + 64 + 1, or 0x0841.
            unsigned key = ((c.r & 0xF8) << 8) | ((c.g & 0xFC) << 3) | (c.b >> 3);
            // The first colour to reach an empty key decides the index for the colours that share
            // it, so pixels have to be encoded in line order with one cache. A cached 253 counts
            // as empty and is searched again.
            if (!cache->count(key) || (*cache)[key] == 253) (*cache)[key] = Nearest(target, c);
            return {static_cast<uint8_t>((*cache)[key])};
        }
        case 15: {
            unsigned v = ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3);
            return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
        }
        case 16: {
            unsigned v = ((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3);
            return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
        }
        case 24:
            return {uint8_t(c.b), uint8_t(c.g), uint8_t(c.r)};
        default:
            return {uint8_t(c.b), uint8_t(c.g), uint8_t(c.r), 0};
    }
}

// Entry i depends on i alone, wrapping at 256, so a shorter palette is the beginning of a longer
// one; the remap test relies on this. Entry 7 is (3, 195, 164), from 259, 707 and 164. Entries
// past count stay zero.
LogPalette256 Spread(int count) {
    LogPalette256 p = {0x300, static_cast<WORD>(count), {}};
    for (int i = 0; i < count; ++i) {
        p.palPalEntry[i].peRed = static_cast<BYTE>(i * 37);
        p.palPalEntry[i].peGreen = static_cast<BYTE>(i * 101);
        p.palPalEntry[i].peBlue = static_cast<BYTE>(255 - i * 13);
    }
    return p;
}

TEST(FilterConversion, EveryDepthPairMatchesTheReference) {
    const int depths[] = {8, 15, 16, 24, 32};
    const int kCount = 37;
    LogPalette256 target = Spread(40);
    for (int from : depths) {
        for (int to : depths) {
            SCOPED_TRACE(testing::Message() << from << " -> " << to);
            TestFilter f;
            f.imageDepth = from;
            ASSERT_EQ(f.InitPalette(200), 1);
            LogPalette256 source = Spread(200);
            memcpy(f.sourcePalette->palPalEntry, source.palPalEntry, sizeof source.palPalEntry);
            // An 8-bit output whose palette is not the image's: a remap or the inverse table.
            ASSERT_EQ(f.SetOutputFormat(to, target.AsLogPalette()), 0);
            EXPECT_EQ(f.outputDepth, to);
            EXPECT_EQ(f.outputBytesPerPixel, Bytes(to));
            EXPECT_EQ(f.conversionNeeded, from != to || to == 8);
            std::vector<uint8_t> src(kCount * Bytes(from)), dst(kCount * Bytes(to) + 4, 0xEE);
            for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 29 + 7);
            if (from == 8)
                for (uint8_t& v : src) v %= 200;
            f.ConvertLine(dst.data(), src.data(), kCount);
            // The reference starts as the inverse table does: each target colour claims its own
            // key, and a later entry replaces an earlier one with the same key. An exact colour
            // can therefore come out as the index of a close neighbour.
            std::map<unsigned, int> cache;
            for (int i = 0; i < target.palNumEntries; ++i) {
                const PALETTEENTRY& e = target.palPalEntry[i];
                cache[((e.peRed & 0xF8) << 8) | ((e.peGreen & 0xFC) << 3) | (e.peBlue >> 3)] = i;
            }
            for (int i = 0; i < kCount; ++i) {
                const uint8_t* p = &src[i * Bytes(from)];
                std::vector<uint8_t> want;
                if (from == to && from != 8) {
                    // Equal depths above 8 copy the bytes as they are, so the unused bit of a
                    // 15-bit pixel and the fourth byte of a 32-bit one survive, which Encode would
                    // clear.
                    want.assign(p, p + Bytes(from));
                } else if (from == 8 && to == 8) {
                    want = {static_cast<uint8_t>(Nearest(target.AsLogPalette(), Decode(8, p, source.AsLogPalette())))};
                } else {
                    want = Encode(to, Decode(from, p, source.AsLogPalette()), target.AsLogPalette(), &cache);
                }
                std::vector<uint8_t> got(dst.begin() + i * Bytes(to), dst.begin() + (i + 1) * Bytes(to));
                EXPECT_EQ(got, want) << "pixel " << i;
            }
            EXPECT_EQ(dst[kCount * Bytes(to)], 0xEE) << "nothing past count";
        }
    }
}

// White at 16 bits widens to (F8, FC, F8); a full 15-bit pixel gets a 0 as the new green bit.
TEST(FilterConversion, HandWorkedPixelsAndWhatConvertsNothing) {
    TestFilter f;
    f.imageDepth = 16;
    ASSERT_EQ(f.SetOutputFormat(24, nullptr), 0);
    uint8_t white16[2] = {0xFF, 0xFF}, out[4] = {1, 2, 3, 4};
    f.ConvertLine(out, white16, 1);
    EXPECT_EQ(out[0], 0xF8);
    EXPECT_EQ(out[1], 0xFC);
    EXPECT_EQ(out[2], 0xF8);
    f.imageDepth = 15;
    ASSERT_EQ(f.SetOutputFormat(16, nullptr), 0);
    uint8_t v15[2] = {0xFF, 0x7F}, v16[2] = {0, 0};
    f.ConvertLine(v16, v15, 1);
    EXPECT_EQ(v16[0] | (v16[1] << 8), 0xFFDF) << "the new green bit is 0";
    f.ConvertLine(v16, v15, 0);
    f.ConvertLine(v16, v15, -4);
    f.imageDepth = 12;  // an unsupported pair converts nothing
    memset(out, 0x55, sizeof out);
    f.ConvertLine(out, v15, 1);
    EXPECT_EQ(out[0], 0x55);
}

TEST(FilterConversion, FindNearestColorRules) {
    LogPalette256 p = {0x300, 3, {}};
    p.palPalEntry[1] = {255, 255, 255, 0};
    EXPECT_EQ(FindNearestColor(p.AsLogPalette(), 0, 0, 0), 0) << "black, white, black: the first black";
    EXPECT_EQ(FindNearestColor(p.AsLogPalette(), 250, 250, 250), 1);
    p.palPalEntry[0] = {10, 0, 0, 0};
    p.palPalEntry[2] = {0, 10, 0, 0};
    EXPECT_EQ(FindNearestColor(p.AsLogPalette(), 5, 5, 0), 0) << "ties keep the lowest index";
    p.palNumEntries = 0;
    EXPECT_EQ(FindNearestColor(p.AsLogPalette(), 1, 2, 3), 0);
    EXPECT_EQ(FindNearestColor(nullptr, 1, 2, 3), 0);
    // A count above 256 searches the 256 entries there is room for.
    auto* lying = static_cast<LOGPALETTE*>(calloc(1, 1028));
    // The block is 4 bytes of header and 256 entries of 4 bytes, so a search that believed the
    // count of 300 would read past its end. The match sits in the last real entry, so stopping
    // short of 256 fails as well.
    lying->palNumEntries = 300;
    lying->palPalEntry[255] = {1, 2, 3, 0};
    for (int i = 0; i < 255; ++i) lying->palPalEntry[i] = {200, 200, 200, 0};
    EXPECT_EQ(FindNearestColor(lying, 1, 2, 3), 255);
    free(lying);
}

TEST(FilterConversion, InitPaletteAndLineSizes) {
    TestFilter f;
    EXPECT_EQ(f.InitPalette(-1), 0);
    EXPECT_EQ(f.InitPalette(257), 0) << "more entries than the block holds";
    EXPECT_EQ(f.sourcePalette, nullptr);
    ASSERT_EQ(f.InitPalette(256), 1);
    EXPECT_EQ(f.sourcePalette->palVersion, 0x300);
    EXPECT_EQ(f.sourcePalette->palNumEntries, 256);
    f.sourcePalette->palPalEntry[255].peRed = 9;
    // The block has room for 256 entries whatever count is asked, so a second InitPalette keeps
    // the pointer, clears the entries and sets the new count. The red value written above shows
    // that the clearing reaches the last entry, beyond the new count.
    LOGPALETTE* first = f.sourcePalette;
    ASSERT_EQ(f.InitPalette(0), 1);
    EXPECT_EQ(f.sourcePalette, first);
    EXPECT_EQ(f.sourcePalette->palNumEntries, 0);
    EXPECT_EQ(f.sourcePalette->palPalEntry[255].peRed, 0) << "entries are cleared";
    EXPECT_EQ(f.GetPalette(), first);

    // Below 8 bits the pixel size is 0: five 4-bit pixels take 3 bytes, while 17 one-bit pixels
    // take 4. Depth 12 counts as one byte a pixel. A line of 4 * 0x7FFFFFFF bytes does not fit an
    // int and is held at 0x7FFFFFFF.
    const struct {
        int depth, width, line, pixel;
    } cases[] = {{1, 1, 2, 0},   {1, 17, 4, 0},    {4, 5, 3, 0},   {8, 37, 37, 1}, {15, 7, 14, 2},
                 {16, 9, 18, 2}, {24, 37, 111, 3}, {32, 5, 20, 4}, {12, 6, 6, 1},  {32, 0x7FFFFFFF, 0x7FFFFFFF, 4}};
    for (const auto& c : cases) {
        f.imageDepth = c.depth;
        f.width = c.width;
        f.ComputeLineSize();
        EXPECT_EQ(f.bytesPerLine, c.line) << c.depth << " bits, " << c.width;
        EXPECT_EQ(f.bytesPerPixel, c.pixel) << c.depth;
    }
}

TEST(FilterConversion, OutputFormatArgumentsAndTheImagesOwnPalette) {
    TestFilter f;
    f.imageDepth = 8;
    ASSERT_EQ(f.InitPalette(4), 1);
    EXPECT_EQ(f.SetOutputFormat(8, nullptr), FILTER_ERR_BAD_ARG);
    EXPECT_EQ(f.SetOutputFormat(12, f.sourcePalette), FILTER_ERR_BAD_ARG);
    LogPalette256 big = Spread(256);
    big.palNumEntries = 257;
    EXPECT_EQ(f.SetOutputFormat(8, big.AsLogPalette()), FILTER_ERR_BAD_ARG);
    big.palNumEntries = 256;
    ASSERT_EQ(f.SetOutputFormat(8, big.AsLogPalette()), 0);
    EXPECT_NE(f.targetPalette, nullptr);
    EXPECT_NE(f.paletteRemap, nullptr);
    // The image's own palette: indices go through unchanged and every table is let go.
    ASSERT_EQ(f.SetOutputFormat(8, f.GetPalette()), 0);
    EXPECT_EQ(f.conversionNeeded, 0);
    EXPECT_EQ(f.targetPalette, nullptr);
    EXPECT_EQ(f.paletteRemap, nullptr);
    uint8_t in[3] = {3, 1, 2}, out[3] = {};
    f.ConvertLine(out, in, 3);
    EXPECT_EQ(memcmp(in, out, 3), 0);
    ASSERT_EQ(f.SetOutputFormat(32, nullptr), 0);
    EXPECT_EQ(f.outputBytesPerPixel, 4);
    EXPECT_EQ(f.targetPalette, nullptr);
}

// When the remap between two 8-bit palettes is kept, dropped or rebuilt.
TEST(FilterConversion, PaletteRemapIsKeptDroppedOrRebuilt) {
    TestFilter f;
    f.imageDepth = 8;
    LogPalette256 source = Spread(16);
    ASSERT_EQ(f.InitPalette(16), 1);
    memcpy(f.sourcePalette->palPalEntry, source.palPalEntry, 16 * sizeof(PALETTEENTRY));

    // A target that holds the source's colours first and more after: indices stay as they are.
    LogPalette256 longer = Spread(20);
    // Spread(20) begins with the 16 colours of the source, so each index already means the same
    // colour in both palettes and no table is needed.
    ASSERT_EQ(f.SetOutputFormat(8, longer.AsLogPalette()), 0);
    EXPECT_EQ(f.paletteRemap, nullptr);
    EXPECT_EQ(f.conversionNeeded, 0);
    // The same colours, fewer of them: source indices past the target's end must be mapped.
    LogPalette256 shorter = Spread(10);
    ASSERT_EQ(f.SetOutputFormat(8, shorter.AsLogPalette()), 0);
    ASSERT_NE(f.paletteRemap, nullptr);
    EXPECT_EQ(f.conversionNeeded, 1);
    for (int i = 0; i < 16; ++i) EXPECT_LT(f.paletteRemap[i], 10) << i;
    // Nothing changed: the remap is kept.
    const uint8_t* remap = f.paletteRemap;
    uint8_t before[256];
    memcpy(before, remap, sizeof before);
    ASSERT_EQ(f.PrepareConversion(), 1);
    EXPECT_EQ(f.paletteRemap, remap);
    EXPECT_EQ(f.conversionNeeded, 1);
    // A changed source colour rebuilds it.
    f.sourcePalette->palPalEntry[3] = shorter.palPalEntry[7];
    ASSERT_EQ(f.PrepareConversion(), 1);
    // Source entry 3 now has the colour of target entry 7, a match at distance 0; before the
    // change it matched target entry 3.
    EXPECT_EQ(f.paletteRemap[3], 7);
    // A source palette that claims 300 entries is read as 256.
    f.sourcePalette->palNumEntries = 300;
    ASSERT_EQ(f.BuildPaletteRemap(), 1);
    EXPECT_EQ(f.savedSourcePalette->palNumEntries, 256);
    ASSERT_EQ(f.PrepareConversion(), 1);
}

TEST(FilterConversion, InverseTableTakesTheLaterEntryAndRemembersWhatItFinds) {
    TestFilter f;
    f.imageDepth = 24;
    LogPalette256 p = {0x300, 3, {}};
    p.palPalEntry[0] = {100, 100, 100, 0};
    p.palPalEntry[1] = {101, 101, 101, 0};  // the same 5-6-5 slot as entry 0
    p.palPalEntry[2] = {0, 0, 0, 0};
    ASSERT_EQ(f.SetOutputFormat(8, p.AsLogPalette()), 0);
    ASSERT_NE(f.inverseTable, nullptr);
    // 100 and 101 agree in their top 5 and 6 bits, so both grays have the key 0x632C and the slot
    // goes to entry 1, although entry 0 matches (100, 100, 100) exactly.
    const unsigned key = ((100 & 0xF8) << 8) | ((100 & 0xFC) << 3) | (100 >> 3);
    EXPECT_EQ(f.inverseTable[key], 1);
    EXPECT_EQ(f.inverseTable[0x1234], FILTER_INVERSE_UNSET);
    uint8_t pixel[3] = {10, 10, 10}, out = 0xEE;
    f.ConvertLine(&out, pixel, 1);
    EXPECT_EQ(out, 2);
    // No palette entry claimed this slot. The search found black at distance 30, against 270 and
    // 273 for the grays, and ConvertLine stored index 2 for the next pixel with this key.
    EXPECT_EQ(f.inverseTable[(8 << 8) | (8 << 3) | (10 >> 3)], 2);
    // A copy owns its own table.
    TestFilter g;
    static_cast<CFilterImpl&>(g) = f;
    // The copy has the same 65536 slots, one for each 5-6-5 value, but in a block of its own, so a
    // slot filled later through one filter does not appear in the other.
    ASSERT_NE(g.inverseTable, f.inverseTable);
    EXPECT_EQ(memcmp(g.inverseTable, f.inverseTable, 65536), 0);
}

}  // namespace
