// The memory implementations that wrap outside memory: image-bank items, packed DIBs and
// alpha views.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "blit/kernels/routine_tables.h"
#include "surface/surface_classes.h"

namespace {

// An image item laid out as the image bank stores it: 56-byte header, pixels, alpha plane.
std::vector<uint8_t> MakeItem(int w, int h, int code, int depth, bool alpha, bool compressed = false) {
    int64_t pitch = cImageSurface::ItemPitch(depth, w);
    // Alpha rows are padded to four bytes whatever the pixel pitch: a width of 5 gives 8 bytes a
    // row and 24 bytes for three rows.
    int64_t alphaBytes = alpha ? ((w + 3) & ~3) * int64_t{h} : 0;
    std::vector<uint8_t> bytes(sizeof(ImageItem) + pitch * h + alphaBytes, 0);
    auto* item = reinterpret_cast<ImageItem*>(bytes.data());
    item->bank.headerSize = sizeof(ImageItem);
    // The data size leaves out the header. It must be exact, because the alpha plane is found by
    // counting back from the end of the data.
    item->bank.dataSize = static_cast<int32_t>(pitch * h + alphaBytes);
    item->width = w;
    item->height = h;
    item->formatCode = code;
    item->flags = (alpha ? IMAGE_FLAG_ALPHA : 0) | (compressed ? IMAGE_FLAG_COMPRESSED : 0);
    item->transparentColour = ORV_RGB(0xFF, 0x00, 0xFF);
    return bytes;
}

// Stores the palette pointer without taking a reference, so the caller must keep the palette alive
// while the context is in use.
AppContext MakeApp(int code, PaletteObject* palette) {
    AppContext app = {};
    app.modeWord = static_cast<uint16_t>(code);
    app.palette = palette;
    return app;
}

TEST(ImageSurface, DepthAndRowsFollowTheApplicationFormat) {
    // The pitches are not those of a DIB. Five pixels take 6 bytes at depth 8 and 18 at depth 24,
    // as if the width were rounded up to six, but exactly 10 or 20 bytes with two- or four-byte
    // pixels.
    struct Case {
        int code, depth, width, pitch;
    } cases[] = {{3, 8, 5, 6}, {6, 15, 5, 10}, {7, 16, 5, 10}, {4, 24, 5, 18}, {8, 32, 5, 20}};
    for (const Case& k : cases) {
        AppContext app = MakeApp(k.code, nullptr);
        std::vector<uint8_t> bytes = MakeItem(k.width, 3, k.code, k.depth, true);
        cImageSurface s(&app, reinterpret_cast<ImageItem*>(bytes.data()));
        EXPECT_EQ(s.depth, k.depth) << k.code;
        EXPECT_EQ(s.pitch, k.pitch) << k.code;
        EXPECT_EQ(s.rowStep, k.pitch);
        // The surface points straight into the item's bytes, so the vector must outlive it.
        EXPECT_EQ(s.firstRow, bytes.data() + 56);
        EXPECT_EQ(s.flags, 0u) << "no feature bits, nothing owned";
        // The alpha plane is the last height x ((width + 3) & ~3) bytes of the data.
        EXPECT_EQ(s.alphaFirstRow, bytes.data() + bytes.size() - 8 * 3);
        EXPECT_EQ(s.alphaRowStep, 8);
        EXPECT_FALSE(s.IsCompressed());
    }
    EXPECT_EQ(cImageSurface::DepthOfFormatCode(9), -1);
    EXPECT_EQ(cImageSurface::DepthOfFormatCode(12), 3);
}

TEST(ImageSurface, PixelsAreReadInPlaceAndTransparencySnapsToTheFormat) {
    AppContext app = MakeApp(7, nullptr);
    std::vector<uint8_t> bytes = MakeItem(3, 2, 7, 16, false);
    uint16_t white = 0xFFFF;
    // Offset 64 is the 56-byte header, one row of three 2-byte pixels and one pixel more.
    std::memcpy(bytes.data() + 56 + 6 + 2, &white, 2);  // pixel (1, 1)
    cImageSurface s(&app, reinterpret_cast<ImageItem*>(bytes.data()));
    OrvColour c = 0;
    ASSERT_TRUE(s.GetPixel(1, 1, &c));
    // Widening fills the dropped low bits with zeros: 31 becomes 0xF8 and 63 becomes 0xFC, so full
    // white does not come back as 0xFFFFFF.
    EXPECT_EQ(c, 0x00F8FCF8u);
    // The item's 0xFF, 0, 0xFF packs to red 31 and blue 31, or 0xF81F. The stored colour is then
    // the one this pixel value reads back as, so both forms agree.
    EXPECT_EQ(s.transparentPixel, 0xF81Fu);
    EXPECT_EQ(s.transparentColour, ORV_RGB(0xF8, 0, 0xF8));
}

TEST(ImageSurface, CompressedItemsUseTheCompressedTableAndShortItemsGetNoPixels) {
    AppContext app = MakeApp(8, nullptr);
    std::vector<uint8_t> bytes = MakeItem(4, 4, 8, 32, false, true);
    cImageSurface compressed(&app, reinterpret_cast<ImageItem*>(bytes.data()));
    EXPECT_TRUE(compressed.IsCompressed());
    EXPECT_NE(compressed.routines, orv::PlainRoutines(ORV_FORMAT_32));
    compressed.SetPixel(0, 0, 0x123456);  // no per-pixel routine for compressed data: ignored
    OrvColour c;
    EXPECT_FALSE(compressed.GetPixel(0, 0, &c));

    std::vector<uint8_t> shortItem = MakeItem(4, 4, 8, 32, false);
    // Four rows of 16 bytes need 64 bytes, but the header now declares 10.
    reinterpret_cast<ImageItem*>(shortItem.data())->bank.dataSize = 10;
    cImageSurface truncated(&app, reinterpret_cast<ImageItem*>(shortItem.data()));
    EXPECT_EQ(truncated.pixelBase, nullptr) << "a lying data size must not expose memory past the item";
    EXPECT_FALSE(truncated.Lock());
}

// The compressed form of a plain item, as the image bank stores it: the header, then a form
// that is shorter than the plain rows (its first word holds its size).
std::vector<uint8_t> CompressItem(AppContext* app, std::vector<uint8_t>& plainBytes) {
    auto* plainItem = reinterpret_cast<ImageItem*>(plainBytes.data());
    cImageSurface plain(app, plainItem);
    const uint32_t size = plain.routines->measureCompressed(plain.Info());
    // There is room for the header and the compressed form only. An alpha plane is not carried
    // over, so the plain item must be made without one.
    std::vector<uint8_t> bytes(sizeof(ImageItem) + size);
    std::memcpy(bytes.data(), plainItem, sizeof(ImageItem));
    EXPECT_EQ(plain.routines->writeCompressed(plain.Info(), bytes.data() + sizeof(ImageItem), size), size);
    // Written after the form itself, so the first word is certain to hold the size.
    std::memcpy(bytes.data() + sizeof(ImageItem), &size, 4);
    auto* item = reinterpret_cast<ImageItem*>(bytes.data());
    // The copied header still describes the plain data; its size and flags must be changed before
    // a surface wraps the item.
    item->bank.dataSize = static_cast<int32_t>(size);
    item->flags |= IMAGE_FLAG_COMPRESSED;
    return bytes;
}

// Operations that scan or rewrite pixels see the image, never the compressed bytes as rows:
// the tests of transparency and overlap and the block reads work on the plain image, and a
// palette translation of pixels that cannot be rewritten in place leaves them alone.
TEST(ImageSurface, PixelScansOfCompressedImagesSeeThePlainImage) {
    PaletteObject* palette = GetDefaultPaletteObject();
    ASSERT_NE(palette, nullptr);
    struct Case {
        int code, depth;
    } cases[] = {{3, 8}, {6, 15}, {7, 16}, {4, 24}, {8, 32}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.depth);
        AppContext app = MakeApp(k.code, palette);
        std::vector<uint8_t> clear = MakeItem(37, 5, k.code, k.depth, false);
        cImageSurface plainClear(&app, reinterpret_cast<ImageItem*>(clear.data()));
        // Fills the image with the transparent colour that MakeItem put in the header. The surface
        // writes into the vector, so CompressItem and the later copy both see these pixels.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 37; ++x) plainClear.SetPixel(x, y, ORV_RGB(0xFF, 0x00, 0xFF));
        std::vector<uint8_t> clearForm = CompressItem(&app, clear);
        cImageSurface compressedClear(&app, reinterpret_cast<ImageItem*>(clearForm.data()));
        ASSERT_TRUE(compressedClear.IsCompressed());
        EXPECT_TRUE(compressedClear.IsFullyTransparent());
        EXPECT_FALSE(compressedClear.IsFullyOpaque());

        // Copied after the fill, so this image starts fully transparent in storage of its own and
        // the dot set below is its only visible pixel.
        std::vector<uint8_t> dotted = clear;
        cImageSurface plainDotted(&app, reinterpret_cast<ImageItem*>(dotted.data()));
        plainDotted.SetPixel(20, 3, ORV_RGB(0x10, 0x80, 0x20));
        std::vector<uint8_t> dottedForm = CompressItem(&app, dotted);
        cImageSurface compressedDotted(&app, reinterpret_cast<ImageItem*>(dottedForm.data()));
        EXPECT_FALSE(compressedDotted.IsFullyTransparent());
        EXPECT_TRUE(compressedDotted.TestOverlap(&plainDotted, 0, 0, 0, 0, 37, 5));
        EXPECT_TRUE(plainDotted.TestOverlap(&compressedDotted, 20, 3, 20, 3, 1, 1));
        // The second image has no visible pixel, so nothing can overlap, not even at the dot.
        EXPECT_FALSE(compressedDotted.TestOverlap(&compressedClear, 0, 0, 0, 0, 37, 5));
        RECT fromForm = {}, fromRows = {};
        ASSERT_TRUE(compressedDotted.GetContentBounds(&fromForm));
        ASSERT_TRUE(plainDotted.GetContentBounds(&fromRows));
        EXPECT_EQ(std::memcmp(&fromForm, &fromRows, sizeof fromRows), 0);
        EXPECT_EQ(fromForm.left, 20);
        // For an image without visible pixels the test fixes no particular rectangle, only that
        // both forms report the same one.
        ASSERT_TRUE(compressedClear.GetContentBounds(&fromForm));
        ASSERT_TRUE(plainClear.GetContentBounds(&fromRows));
        EXPECT_EQ(std::memcmp(&fromForm, &fromRows, sizeof fromRows), 0);
        // Block reads give what the plain image gives, under the same clip rectangle.
        compressedDotted.SetClipRect(2, 1, 30, 3);
        plainDotted.SetClipRect(2, 1, 30, 3);
        OrvColour blockFromForm[4 * 3], blockFromRows[4 * 3];
        // The block spans columns 18 to 21 and rows 2 to 4, so it takes in the dot at (20, 3) and
        // also runs past the bottom of the clip.
        compressedDotted.ReadColoursClamped(18, 2, 4, 3, blockFromForm);
        plainDotted.ReadColoursClamped(18, 2, 4, 3, blockFromRows);
        EXPECT_EQ(std::memcmp(blockFromForm, blockFromRows, sizeof blockFromRows), 0);
        // Columns 29 to 32 cross the right edge of the clip, so both forms must treat the outside
        // positions alike.
        compressedDotted.ReadColoursPadded(29, 2, 4, 3, blockFromForm);
        plainDotted.ReadColoursPadded(29, 2, 4, 3, blockFromRows);
        EXPECT_EQ(std::memcmp(blockFromForm, blockFromRows, sizeof blockFromRows), 0);

        if (k.depth == 8) {
            uint8_t table[256];
            // No index maps to itself, since i never equals 255 - i. Any byte that was translated
            // would therefore differ from the snapshot.
            for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(255 - i);
            const std::vector<uint8_t> before = dottedForm;
            compressedDotted.TranslatePixels(table);
            EXPECT_EQ(dottedForm, before);
        }
    }
    ReleasePalette(palette);
}

TEST(ImageSurface, PaletteImagesHoldTheApplicationPalette) {
    PaletteObject* palette = GetDefaultPaletteObject();
    ASSERT_NE(palette, nullptr);
    // Taken after the test got its own reference, so the count must return to this value once the
    // inner block has destroyed the surface and released the copy.
    int before = palette->references;
    {
        AppContext app = MakeApp(3, palette);
        std::vector<uint8_t> bytes = MakeItem(2, 2, 3, 8, false);
        cImageSurface s(&app, reinterpret_cast<ImageItem*>(bytes.data()));
        EXPECT_EQ(s.palette, palette);
        EXPECT_EQ(palette->references, before + 1);
        cSurfaceImplementation* copy = s.CreateSimilar(7, 3);
        ASSERT_NE(copy, nullptr);
        EXPECT_FALSE(copy->IsCompressed());
        EXPECT_EQ(copy->pitch, 8);
        copy->Release();
    }
    EXPECT_EQ(palette->references, before);
    ReleasePalette(palette);
}

TEST(DIBSurface, HeadersMapToDepthsAndRowsRunBottomUp) {
    // The masks decide between 15 and 16 at the same bit count. Masks of another layout, such as
    // 4-4-4 or 32 bits with red and blue exchanged, give depth 0, as does RLE compression.
    struct Case {
        int bits;
        uint32_t compression, r, g, b;
        int depth;
    } cases[] = {
        {16, BI_RGB, 0, 0, 0, 15},           {16, BI_BITFIELDS, 0x7C00, 0x03E0, 0x1F, 15},
        {16, BI_BITFIELDS, 0xF800, 0x07E0, 0x1F, 16}, {16, BI_BITFIELDS, 0xF00, 0xF0, 0xF, 0},
        {32, BI_BITFIELDS, 0xFF0000, 0xFF00, 0xFF, 32}, {32, BI_BITFIELDS, 0xFF, 0xFF00, 0xFF0000, 0},
        {24, BI_RGB, 0, 0, 0, 24},           {24, BI_RLE8, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + 12 + 64 * 4, 0);
        auto* h = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
        *h = BITMAPINFOHEADER{40, 5, 3, 1, static_cast<WORD>(k.bits), k.compression, 0, 0, 0, 0, 0};
        uint32_t masks[3] = {k.r, k.g, k.b};
        std::memcpy(dib.data() + 40, masks, 12);
        // With no pixel pointer the surface has to find the pixels itself, behind the header and,
        // for BI_BITFIELDS, the 12 bytes of masks.
        cDIBSurface s(h, nullptr, 0);
        EXPECT_EQ(s.depth, k.depth) << k.bits << "/" << k.compression << " " << std::hex << k.r;
        if (k.depth == 0) continue;
        EXPECT_EQ(s.height, 3);
        EXPECT_LT(s.rowStep, 0);
        EXPECT_EQ(s.pixelBase, dib.data() + 40 + (k.compression == BI_BITFIELDS ? 12 : 0));
        // With a height of 3, row 0 lies two pitches above the lowest address.
        EXPECT_EQ(s.firstRow, s.pixelBase + 2 * s.pitch);
    }
}

TEST(DIBSurface, PaletteFromColourTableAndAlphaFromTheFourthByte) {
    std::vector<uint8_t> dib(40 + 256 * 4 + 4, 0);
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    *h = BITMAPINFOHEADER{40, 2, -2, 1, 8, BI_RGB, 0, 0, 0, 4000, 0};  // biClrUsed far above 256
    RGBQUAD* table = reinterpret_cast<RGBQUAD*>(dib.data() + 40);
    // RGBQUAD lists blue first, so this is red 0x10, green 0x20 and blue 0x30.
    table[1] = RGBQUAD{0x30, 0x20, 0x10, 0};
    // Two rows of two pixels, each padded to four bytes.
    std::vector<uint8_t> pixels = {1, 1, 0, 0, 1, 0, 0, 0};
    cDIBSurface indexed(h, pixels.data(), 1);
    ASSERT_NE(indexed.palette, nullptr);
    EXPECT_EQ(indexed.palette->count, 256) << "colour counts are bounded";
    EXPECT_EQ(indexed.GetPaletteColour(1), ORV_RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(indexed.rowStep, 4) << "a negative height means top-down rows";

    BITMAPINFOHEADER deep = {40, 2, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    uint8_t opaque[8] = {1, 2, 3, 255, 4, 5, 6, 255};
    cDIBSurface allOpaque(&deep, opaque, 0);
    EXPECT_EQ(allOpaque.alphaBase, nullptr) << "all 255: no alpha channel kept";
    // A single fourth byte other than 255 is enough to keep the alpha channel; here they are 0 and
    // 128.
    uint8_t mixed[8] = {1, 2, 3, 0, 4, 5, 6, 128};
    cDIBSurface withAlpha(&deep, mixed, 0);
    ASSERT_NE(withAlpha.alphaFirstRow, nullptr);
    EXPECT_EQ(withAlpha.alphaFirstRow[1], 128);
    // The alpha bytes sit between the colour bytes, so they are gathered into a separate plane
    // that the surface must free.
    EXPECT_TRUE(withAlpha.flags & SURFACE_FLAG_OWNS_ALPHA);
}

TEST(DIBSurface, AbsurdHeadersAreUnusable) {
    // In order: no width, no height, a height whose negation overflows, a row too long for 32
    // bits, an image of 19.6 billion bytes, and a bit count that is no depth.
    BITMAPINFOHEADER cases[] = {
        {40, 0, 5, 1, 24, BI_RGB, 0, 0, 0, 0, 0},           {40, 5, 0, 1, 24, BI_RGB, 0, 0, 0, 0, 0},
        {40, 5, INT32_MIN, 1, 24, BI_RGB, 0, 0, 0, 0, 0},   {40, 0x7FFFFFFF, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0},
        {40, 70000, 70000, 1, 32, BI_RGB, 0, 0, 0, 0, 0},   {40, 5, 5, 1, 7, BI_RGB, 0, 0, 0, 0, 0},
    };
    // Far too small for most of these sizes, so the headers must be refused before any pixel is
    // read.
    uint8_t pixels[16] = {};
    for (const BITMAPINFOHEADER& h : cases) {
        cDIBSurface s(&h, pixels, 0);
        EXPECT_EQ(s.depth, 0) << h.biWidth << "x" << h.biHeight << "x" << h.biBitCount;
        EXPECT_FALSE(s.Lock());
    }
}

TEST(AlphaView, WrapsWithoutOwningAndReadsGrey) {
    uint8_t plane[2 * 8] = {};
    // The view starts at plane + 8 and steps back by 8, so this byte is column 3 of row 0.
    plane[8 + 3] = 90;
    {
        cAlphaBufferSurface view(plane + 8, 5, 2, -8);  // bottom-up rows
        EXPECT_EQ(view.depth, 8);
        EXPECT_EQ(view.bottomUp, 1);
        EXPECT_EQ(view.pitch, 8);
        OrvColour c = 0;
        ASSERT_TRUE(view.GetPixel(3, 0, &c));
        EXPECT_EQ(c & 0xFFFFFF, ORV_RGB(90, 90, 90));
        EXPECT_EQ(view.transparentPixel, 0u);
    }
    EXPECT_EQ(plane[8 + 3], 90) << "the view does not own or free the plane";
}

}  // namespace
