// Packed bitmaps through the exported interface: the size functions, import with its depth,
// palette, widening and alpha rules, refusal of unusable headers, and export at every depth.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "dib/dib_support.h"

namespace {

using dibtest::MakeDib;
using dibtest::MemoryPrototype;

TEST(DibSizes, HeaderPitchSizeAndPixelAddress) {
    struct {
        int bits, header;
    } headers[] = {{1, 48}, {4, 104}, {8, 1064}, {15, 40}, {16, 52}, {24, 40}, {32, 40}};
    // The size covers the 40-byte header and what lies between it and the rows: 2, 16 or 256
    // colours of 4 bytes at 1, 4 and 8 bits, and three 4-byte masks at 16. The value 15 stands for
    // 16-bit pixels without masks, hence 40.
    for (auto k : headers) EXPECT_EQ(DIBHeaderSize(k.bits), k.header) << k.bits;

    struct {
        int width, bits, pitch;
    } pitches[] = {{10, 8, 12}, {10, 15, 20}, {10, 16, 20}, {1, 24, 4}, {37, 1, 8}, {37, 4, 20},
                   {5, 32, 20}, {-1, 8, 0},   {0x7FFFFFFF, 32, 0}};
    // Rows are rounded up to whole 4-byte units: 37 pixels of 1 bit need two units, 8 bytes, and
    // 37 of 4 bits are 148 bits, so five units, 20 bytes. A negative width, or a row too long for
    // an int, gives 0.
    for (auto k : pitches) EXPECT_EQ(DIBPitch(k.width, k.bits), k.pitch) << k.width << "x" << k.bits;

    EXPECT_EQ(DIBSize(10, 10, 8), 1064 + 120);
    EXPECT_EQ(DIBSize(10, 10, 15), 40 + 200) << "15 bits: 16-bit rows, no masks";
    EXPECT_EQ(DIBSize(10, 10, 16), 52 + 200);
    EXPECT_EQ(DIBSize(10, -10, 24), 40 + 320) << "a top-down bitmap is as large";
    // The rows alone would take 0x40000 x 0x10000 bytes, 16 GB. The result is 0 and not a wrapped
    // number.
    EXPECT_EQ(DIBSize(0x10000, 0x10000, 32), 0) << "beyond an int";

    cSurfaceObject s;
    ASSERT_TRUE(s.Create(10, 10, MemoryPrototype(8)));
    EXPECT_EQ(s.GetDIBSize(), 1184);

    // The largest offset asked for below is 1064, so each expected address lies inside this block.
    std::vector<uint8_t> memory(2048);
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(memory.data());
    *h = BITMAPINFOHEADER{40, 4, 4, 1, 8, BI_RGB, 0, 0, 0, 16, 0};
    // A table shortened by biClrUsed moves the rows forward: 16 entries take 64 bytes.
    EXPECT_EQ(DIBPixelAddress(h), memory.data() + 40 + 64);
    h->biClrUsed = 100000;  // bounded by 2^bits
    EXPECT_EQ(DIBPixelAddress(h), memory.data() + 40 + 1024);
    *h = BITMAPINFOHEADER{40, 4, 4, 1, 32, BI_BITFIELDS, 0, 0, 0, 0, 0};
    // With BI_BITFIELDS three masks of 4 bytes stand between header and rows.
    EXPECT_EQ(DIBPixelAddress(h), memory.data() + 52);
    *h = BITMAPINFOHEADER{40, 4, 4, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    EXPECT_EQ(DIBPixelAddress(h), memory.data() + 40);
    EXPECT_EQ(DIBPixelAddress(nullptr), nullptr);
}

TEST(DibImport, FourBitValuesWidenAndZeroKeepsIndexZero) {
    // Row of 4 pixels: 0, 3, 1, 15; colour table of 16 entries with entry i = (i, 2i, 3i).
    std::vector<uint8_t> table(64);
    for (int i = 0; i < 16; ++i) {
        // Table entries are stored blue first, so the bytes 9, 6, 3 of entry 3 are the colour (3,
        // 6, 9).
        table[4 * i] = uint8_t(3 * i), table[4 * i + 1] = uint8_t(2 * i), table[4 * i + 2] = uint8_t(i);
    }
    auto dib = MakeDib(4, 1, 4, BI_RGB, table, 4);
    // The high half of a byte is the left pixel: 0x03 holds 0 and 3, 0x1F holds 1 and 15.
    dib.bytes[40 + 64] = 0x03;
    dib.bytes[40 + 65] = 0x1F;
    cSurfaceObject s;
    ASSERT_TRUE(s.LoadDIB(dib.header(), nullptr, DIB_LOAD_RAWPALETTE));
    ASSERT_EQ(s.GetDepth(), 8);
    // A value v other than 0 becomes 10 + v, so 3 turns into 13 and 15 into 25, while 0 stays 0.
    const int want[] = {0, 13, 11, 25};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(s.GetPixelIndexFast(x, 0), want[x]) << x;
    EXPECT_EQ(s.GetPaletteColour(13) & 0xFFFFFF, ORV_RGB(3, 6, 9)) << "the bitmap's colour 3 is entry 13";
    // Entry 0 has to keep the default palette's colour, not the bitmap's colour 0. The palette
    // object obtained here is given back by ReleasePalette once its entries have been read.
    PaletteObject* defaults = GetDefaultPaletteObject();
    const PALETTEENTRY& e0 = defaults->entries[0];
    EXPECT_EQ(s.GetPaletteColour(0) & 0xFFFFFF, ORV_RGB(e0.peRed, e0.peGreen, e0.peBlue));
    ReleasePalette(defaults);

    // One bit: b becomes 10 + b.
    auto mono = MakeDib(9, 1, 1, BI_RGB, {0, 0, 0, 0, 255, 255, 255, 0}, 4);
    // The top bit is the leftmost pixel: 0xA0 is 1, 0, 1 and five zeros, and the ninth pixel is
    // the top bit of the next byte. The rows start at 48, behind two table entries.
    mono.bytes[48] = 0xA0;
    mono.bytes[49] = 0x80;
    cSurfaceObject m;
    ASSERT_TRUE(m.LoadDIB(mono.header(), nullptr, DIB_LOAD_RAWPALETTE));
    // Zero is shifted as well here, unlike at 4 bits: it becomes 10.
    const int bits[] = {11, 10, 11, 10, 10, 10, 10, 10, 11};
    for (int x = 0; x < 9; ++x) EXPECT_EQ(m.GetPixelIndexFast(x, 0), bits[x]) << x;
}

TEST(DibImport, DepthsFromBitCountsAndMasksRowsBottomUpOrTopDown) {
    // The mask bytes are little-endian: 0x00, 0x7C is 0x7C00, the red of a 5-5-5 layout, which
    // gives depth 15, and 0x00, 0xF8 is 0xF800, the red of 5-6-5, which gives depth 16. Without
    // masks, 16 bits mean 5-5-5.
    struct Case {
        int bits;
        uint32_t compression;
        std::vector<uint8_t> masks;
        int depth;
    } cases[] = {
        {16, BI_RGB, {}, 15},
        {16, BI_BITFIELDS, {0x00, 0x7C, 0, 0, 0xE0, 0x03, 0, 0, 0x1F, 0, 0, 0}, 15},
        {16, BI_BITFIELDS, {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0}, 16},
        {24, BI_RGB, {}, 24},
        {32, BI_RGB, {}, 32},
        {32, BI_BITFIELDS, {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0}, 32},
    };
    for (const Case& k : cases) {
        // A positive height stores the bottom row first, a negative one the top row. The same
        // bytes must therefore come out upside down between the two.
        for (int height : {2, -2}) {
            SCOPED_TRACE(testing::Message() << k.bits << " bits, compression " << k.compression << ", height " << height);
            const int pitch = DIBPitch(3, k.bits);
            auto dib = MakeDib(3, height, k.bits, k.compression, k.masks, 2 * pitch);
            uint8_t* rows = dib.bytes.data() + 40 + k.masks.size();
            // The stored first row is white: the bottom row of a bottom-up bitmap.
            memset(rows, 0xFF, DIBPitch(3, k.bits) * 1);
            cSurfaceObject s;
            ASSERT_TRUE(s.LoadDIB(dib.header(), nullptr, 0)) << std::hex << s.status;
            EXPECT_EQ(s.GetDepth(), k.depth);
            OrvColour top = 1, bottom = 1;
            ASSERT_TRUE(s.GetPixel(2, 0, &top) && s.GetPixel(2, 1, &bottom));
            // GetPixelFast returns the colour itself, and has to agree with what GetPixel stored
            // through its pointer.
            const OrvColour white = s.GetPixelFast(2, height > 0 ? 1 : 0);
            // Comparing only the upper four bits of each channel accepts white however a 5-bit
            // channel is widened, be it to 0xF8 or 0xFF.
            EXPECT_EQ((height > 0 ? bottom : top) & 0xF0F0F0, 0xF0F0F0u);
            EXPECT_EQ((height > 0 ? top : bottom) & 0xFFFFFF, 0u);
            EXPECT_EQ(white & 0xF0F0F0, 0xF0F0F0u);
        }
    }
}

// A fourth byte that is 255 in both pixels, or 0 in both, gives no alpha channel. As soon as the
// pixels differ, as in 0 and 7, the bytes are kept as alpha.
TEST(DibImport, FourthBytesBecomeAlphaUnlessAllOpaqueOrAllZero) {
    struct Case {
        uint8_t a0, a1;
        bool keeps;
    } cases[] = {{255, 255, false}, {0, 0, false}, {255, 128, true}, {0, 7, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << int(k.a0) << "/" << int(k.a1));
        auto dib = MakeDib(2, 1, 32, BI_RGB, {}, 8);
        // The fourth bytes of the two pixels lie at offsets 3 and 7 of the only row.
        dib.bytes[40 + 3] = k.a0;
        dib.bytes[40 + 7] = k.a1;
        cSurfaceObject s;
        ASSERT_TRUE(s.LoadDIB(dib.header(), nullptr, 0));
        ASSERT_EQ(s.HasAlphaChannel(), k.keeps);
        if (k.keeps) {
            EXPECT_EQ(s.GetAlphaChannel()[1], k.a1);
        }
    }
}

// An 8-bit bitmap whose palette is the default one with entries 3 and 250 swapped, onto an 8-bit
// surface of the default palette: the flags decide which palette the surface ends with and
// whether the pixels are brought into it.
TEST(DibImport, EightBitPalettesAreMatchedKeptOrTakenAsTheyAre) {
    PaletteObject* defaults = GetDefaultPaletteObject();
    ASSERT_NE(defaults, nullptr);
    // Applying the swap twice gives the start value back, so the same function maps a stored index
    // to the default entry with its colour and a default entry to the stored index.
    auto swapped = [](int i) { return i == 3 ? 250 : i == 250 ? 3 : i; };
    std::vector<uint8_t> table(1024);
    // Entry 3 of the bitmap gets the colour of default entry 250 and the other way round; the rest
    // are equal.
    for (int i = 0; i < 256; ++i) {
        const PALETTEENTRY& e = defaults->entries[swapped(i)];
        table[4 * i] = e.peBlue, table[4 * i + 1] = e.peGreen, table[4 * i + 2] = e.peRed;
    }
    auto dib = MakeDib(4, 1, 8, BI_RGB, table, 4);
    const uint8_t stored[4] = {3, 250, 100, 0};
    memcpy(dib.bytes.data() + 40 + 1024, stored, 4);
    auto colourOf = [&](int i) {
        const PALETTEENTRY& e = defaults->entries[i];
        return ORV_RGB(e.peRed, e.peGreen, e.peBlue);
    };
    struct Case {
        uint32_t flags;
        bool sameEntries;  // the surface ends with the default palette's entries
        uint8_t pixels[4];
    } cases[] = {
        {0, true, {250, 3, 100, 0}},                     // matched back to the default order, remapped
        {DIB_LOAD_KEEPPALETTE, true, {250, 3, 100, 0}},  // the surface's own palette, remapped
        {DIB_LOAD_RAWPALETTE, false, {3, 250, 100, 0}},  // the bitmap's palette as it is
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.flags);
        cSurfaceObject s;
        // The surface must exist at 8 bits before the load, or there would be no palette of its
        // own to match or keep.
        ASSERT_TRUE(s.Create(4, 1, MemoryPrototype(8)));
        ASSERT_TRUE(s.LoadDIB(dib.header(), nullptr, k.flags));
        // With the default order entry 3 shows default colour 3; with the bitmap's palette taken
        // as it is, it shows colour 250.
        EXPECT_EQ(s.GetPaletteColour(3) & 0xFFFFFF, colourOf(k.sameEntries ? 3 : 250));
        EXPECT_EQ(s.GetPaletteColour(250) & 0xFFFFFF, colourOf(k.sameEntries ? 250 : 3));
        for (int x = 0; x < 4; ++x) {
            // Stored index 3 means default colour 250. In the default palette the pixel must
            // become 250 to keep that colour; in the raw palette it stays 3.
            EXPECT_EQ(s.GetPixelIndexFast(x, 0), k.pixels[x]) << x;
            // Whatever the route, every pixel shows the bitmap's colour.
            EXPECT_EQ(s.GetPixelFast(x, 0) & 0xFFFFFF, colourOf(swapped(stored[x]))) << x;
        }
    }
    // The cases read the default entries through colourOf, so the palette is released only after
    // the last one.
    ReleasePalette(defaults);
}

TEST(DibImport, UnusableHeadersAreRefusedAndTheSurfaceStaysAsItWas) {
    // In this table kNeeds goes with 2 and 3 bits and with compressions 1, 2 and 4. The other
    // refusals, a null header included, give kUnusable.
    const uint32_t kNeeds = SURFACE_ERR_NEEDS_PALETTE, kUnusable = SURFACE_ERR_NO_DC;
    struct Case {
        BITMAPINFOHEADER h;
        uint32_t status;
    } cases[] = {
        {{40, 4, 4, 1, 2, BI_RGB, 0, 0, 0, 0, 0}, kNeeds},          // 2 bits
        {{40, 4, 4, 1, 3, BI_RGB, 0, 0, 0, 0, 0}, kNeeds},
        {{40, 4, 4, 1, 12, BI_RGB, 0, 0, 0, 0, 0}, kUnusable},      // not a listed bit count
        {{40, 4, 4, 1, 20, BI_RGB, 0, 0, 0, 0, 0}, kUnusable},
        {{40, 4, 4, 1, 33, BI_RGB, 0, 0, 0, 0, 0}, kUnusable},
        {{40, 4, 4, 1, 8, 1, 0, 0, 0, 0, 0}, kNeeds},               // run-length compression
        {{40, 4, 4, 1, 4, 2, 0, 0, 0, 0, 0}, kNeeds},
        {{40, 4, 4, 1, 24, 4, 0, 0, 0, 0, 0}, kNeeds},
        {{40, 4, 4, 1, 8, BI_BITFIELDS, 0, 0, 0, 0, 0}, kUnusable}, // masks at 8 bits
        {{40, 4, 4, 1, 24, BI_BITFIELDS, 0, 0, 0, 0, 0}, kUnusable},
        {{40, 4, 4, 1, 4, BI_BITFIELDS, 0, 0, 0, 0, 0}, kUnusable},
        {{40, 0, 4, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, kUnusable},      // width 0
        {{40, -3, 4, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, kUnusable},
        {{40, 4, 0, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, kUnusable},      // height 0
        {{40, 4, INT_MIN, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, kUnusable},
        {{40, 4, INT_MIN, 1, 4, BI_RGB, 0, 0, 0, 0, 0}, kUnusable},
        {{40, 0x7FFFFFFF, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0}, kUnusable},  // a row beyond 2 GB
        {{40, 70000, 70000, 1, 32, BI_RGB, 0, 0, 0, 0, 0}, kUnusable},   // pitch x height beyond
        {{40, 0x40000000, 0x40000000, 1, 1, BI_RGB, 0, 0, 0, 0, 0}, kUnusable},
        {{12, 4, 4, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, kUnusable},      // a core header
    };
    cSurfaceObject s;
    ASSERT_TRUE(s.Create(5, 3, MemoryPrototype(24)));
    // A refused header must leave the very same implementation object in place. The pointer shows
    // a rebuild that the width alone would miss if the size came out equal.
    cSurfaceImplementation* before = s.implementation;
    // Behind each header lie zeros, enough for the table and rows of a 4 x 4 bitmap, so the header
    // itself must be the reason for the refusal.
    std::vector<uint8_t> memory(4096);
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.h.biWidth << "x" << k.h.biHeight << "x" << k.h.biBitCount << " c"
                                        << k.h.biCompression << " size " << k.h.biSize);
        memcpy(memory.data(), &k.h, sizeof k.h);
        // Clearing the status first makes sure that the value checked was set by this call and not
        // by the case before.
        s.status = 0;
        EXPECT_FALSE(s.LoadDIB(reinterpret_cast<BITMAPINFOHEADER*>(memory.data()), nullptr, 0));
        EXPECT_EQ(s.status, k.status) << std::hex << s.status;
        EXPECT_EQ(s.implementation, before);
        EXPECT_EQ(s.GetWidth(), 5);
    }
    s.status = 0;
    // A null header is refused with a status, as a bad one is, and not dereferenced.
    EXPECT_FALSE(s.LoadDIB(nullptr, nullptr, 0));
    EXPECT_EQ(s.status, kUnusable);
}

TEST(DibExport, HeadersMasksAndAZeroedColourTable) {
    // Depth 15 is written as plain 16-bit BI_RGB, which means 5-5-5 by definition. Depth 16 has to
    // carry its masks to be told apart from it.
    struct Case {
        int depth, bits;
        uint32_t compression;
    } cases[] = {{8, 8, BI_RGB}, {15, 16, BI_RGB}, {16, 16, BI_BITFIELDS}, {24, 24, BI_RGB}, {32, 32, BI_RGB}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.depth);
        cSurfaceObject s;
        ASSERT_TRUE(s.Create(7, 3, MemoryPrototype(k.depth)));
        // The filler 0xCC marks bytes that the export has not written.
        std::vector<uint8_t> out(s.GetDIBSize(), 0xCC);
        ASSERT_TRUE(s.ExportDIB(reinterpret_cast<BITMAPINFOHEADER*>(out.data()), nullptr, DIB_EXPORT_HEADERONLY));
        BITMAPINFOHEADER h;
        memcpy(&h, out.data(), 40);
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biWidth, 7);
        EXPECT_EQ(h.biHeight, 3);
        EXPECT_EQ(h.biBitCount, k.bits);
        EXPECT_EQ(h.biCompression, k.compression);
        // Padded rows are counted: 7 pixels of 24 bits take 24 bytes and not 21, which gives 72
        // for three rows.
        EXPECT_EQ(h.biSizeImage, uint32_t(3 * DIBPitch(7, k.bits)));
        if (k.depth == 16) {
            uint32_t masks[3];
            memcpy(masks, out.data() + 40, 12);
            EXPECT_EQ(masks[0], 0xF800u);
            EXPECT_EQ(masks[1], 0x07E0u);
            EXPECT_EQ(masks[2], 0x001Fu);
        }
        EXPECT_EQ(out.back(), 0xCC) << "header only: the rows are not written";
    }

    // A 16-colour palette: the other 240 entries of the table are zeros, not what the memory held.
    cSurfaceObject s;
    ASSERT_TRUE(s.Create(2, 2, MemoryPrototype(8)));
    LogPalette256 sixteen = {};
    sixteen.palVersion = 0x300;
    sixteen.palNumEntries = 16;
    // PALETTEENTRY starts with red, so entry i has red 16i, green 1 and blue 2.
    for (int i = 0; i < 16; ++i) sixteen.palPalEntry[i] = PALETTEENTRY{uint8_t(i * 16), 1, 2, 0};
    ASSERT_TRUE(s.SetLogPalette(sixteen.AsLogPalette(), 0));
    std::vector<uint8_t> out(s.GetDIBSize(), 0xCC);
    ASSERT_TRUE(s.ExportDIB(reinterpret_cast<BITMAPINFOHEADER*>(out.data()), nullptr, 0));
    const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(out.data() + 40);
    // Red of entry 5 is 5 x 16 = 80. RGBQUAD keeps blue first, so checking red and blue shows that
    // the export swaps them.
    EXPECT_EQ(table[5].rgbRed, 80);
    EXPECT_EQ(table[5].rgbBlue, 2);
    for (int i = 16; i < 256; ++i) ASSERT_EQ(std::memcmp(&table[i], "\0\0\0\0", 4), 0) << i;

    // A surface without an image and a missing destination are told apart by their status.
    cSurfaceObject empty;
    EXPECT_FALSE(empty.ExportDIB(reinterpret_cast<BITMAPINFOHEADER*>(out.data()), nullptr, 0));
    EXPECT_EQ(empty.status, SURFACE_ERR_NEEDS_PALETTE);
    EXPECT_FALSE(s.ExportDIB(nullptr, nullptr, 0));
    EXPECT_EQ(s.status, SURFACE_ERR_NO_DC);
}

TEST(DibExport, FourthByteIsTheAlphaOnlyWhenAskedAndZeroOtherwise) {
    cSurfaceObject s;
    ASSERT_TRUE(s.Create(3, 2, MemoryPrototype(32)));
    uint8_t* alpha = s.CreateAlphaChannel();
    ASSERT_NE(alpha, nullptr);
    // Index 1 is the pixel at (1, 0), in the top row.
    alpha[1] = 77;
    for (uint32_t flags : {0u, DIB_EXPORT_ALPHA}) {
        std::vector<uint8_t> out(s.GetDIBSize(), 0xCC);
        ASSERT_TRUE(s.ExportDIB(reinterpret_cast<BITMAPINFOHEADER*>(out.data()), nullptr, flags));
        // Row 0 (the top) is stored last.
        const uint8_t* top = out.data() + 40 + DIBPitch(3, 32);
        // The second pixel begins 4 bytes into the row and its fourth byte is at 7. Without the
        // flag it must be written as 0, neither 77 nor the 0xCC of the buffer.
        EXPECT_EQ(top[4 + 3], flags ? 77 : 0);
        // Pixel 0 got no alpha of its own, so with the flag set this also expects a new alpha
        // channel to hold 0 there.
        EXPECT_EQ(top[3], 0);
    }
}

// Export then import, into an empty surface (which takes the bitmap's depth) and into a
// surface of another size and depth (converted by the blit).
TEST(DibRoundTrip, EveryDepthExportsAndImportsTheSamePixels) {
    for (int depth : {8, 15, 16, 24, 32}) {
        SCOPED_TRACE(depth);
        cSurfaceObject s;
        ASSERT_TRUE(s.Create(37, 5, MemoryPrototype(depth)));
        dibtest::DrawPattern(s);
        std::vector<uint8_t> out(s.GetDIBSize());
        ASSERT_TRUE(s.ExportDIB(reinterpret_cast<BITMAPINFOHEADER*>(out.data()), nullptr, 0));

        cSurfaceObject back;
        ASSERT_TRUE(back.LoadDIB(reinterpret_cast<BITMAPINFOHEADER*>(out.data()), nullptr, DIB_LOAD_RAWPALETTE));
        ASSERT_EQ(back.GetDepth(), depth);
        // An export without the alpha flag writes zeros in the fourth bytes at 32 bits, and an
        // import must not take those for a channel.
        EXPECT_FALSE(back.HasAlphaChannel());
        cSurfaceObject wide;
        // The surface keeps its 32 bits but takes over the bitmap's width, which the two checks
        // after the load confirm.
        ASSERT_TRUE(wide.Create(2, 2, MemoryPrototype(32)));
        ASSERT_TRUE(wide.LoadDIB(reinterpret_cast<BITMAPINFOHEADER*>(out.data()), nullptr, 0));
        ASSERT_EQ(wide.GetDepth(), 32);
        ASSERT_EQ(wide.GetWidth(), 37);
        int wrong = 0;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 37; ++x) {
                OrvColour a = 0, b = 0;
                back.GetPixel(x, y, &a);
                wide.GetPixel(x, y, &b);
                const OrvColour want = dibtest::PatternColour(s, x, y);
                // The counter goes up with each mismatch of either kind, but only the first three
                // are printed; the final check sees them all.
                if ((a & 0xFFFFFF) != want && wrong++ < 3) ADD_FAILURE() << x << "," << y << std::hex << " " << a;
                // The converted surface is compared in the upper five bits of each channel, since
                // widening 15 or 16 bits to 32 may fill the lower ones differently.
                if ((b & 0xF8F8F8) != (want & 0xF8F8F8) && wrong++ < 3) ADD_FAILURE() << x << "," << y << " converted";
            }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
