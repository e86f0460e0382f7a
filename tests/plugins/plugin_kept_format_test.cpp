// Loading into a surface whose format the caller keeps: the plug-ins' palettes and pixels go
// through the library's conversions to the surface's depth and palette.
#include <gtest/gtest.h>

#include <algorithm>

#include "bmp_maker.h"
#include "orvane/filters.h"
#include "plugin_env.h"
#include "stb_makers.h"
#include "surface_images.h"
#include "test_image.h"

namespace {

using namespace plugin_test;

// 256 colours with distinct 5-6-5 keys, and an image of them.
IndexedImage ThreeThreeTwo(int width, int height) {
    // Only the palette is replaced below; the pattern's indices stay.
    IndexedImage image = IndexedPattern(width, height, 256, 0);
    for (int k = 0; k < 256; ++k) {
        // Bits 0 to 2 of k give red, 3 to 5 green and 6 to 7 blue, each moved to the top of its
        // byte. Cutting to 5-6-5 then loses nothing, and no two entries fall together: k = 74
        // gives 64, 32, 64.
        image.paletteRgb[k * 3 + 0] = static_cast<uint8_t>((k & 7) << 5);
        image.paletteRgb[k * 3 + 1] = static_cast<uint8_t>(((k >> 3) & 7) << 5);
        image.paletteRgb[k * 3 + 2] = static_cast<uint8_t>(((k >> 6) & 3) << 6);
    }
    return image;
}

// The same colours with the palette reversed.
IndexedImage Reversed(IndexedImage image) {
    const int n = image.count();
    std::vector<uint8_t> palette(image.paletteRgb.size());
    // Entry and index are mirrored alike, so each pixel keeps its colour: with 16 entries, index 3
    // becomes 12.
    for (int i = 0; i < n; ++i) std::copy_n(&image.paletteRgb[(n - 1 - i) * 3], 3, &palette[i * 3]);
    image.paletteRgb = palette;
    for (uint8_t& index : image.indices) index = static_cast<uint8_t>(n - 1 - index);
    return image;
}

TEST(KeptFormat, IndexedBmpIsMappedIntoTheSurfacesPalette) {
    PluginEnv env;
    const IndexedImage image = IndexedPattern(37, 5, 16, 4);
    const Bytes file = MakePalettizedBmp(image, {4, BmpCoding::kRle4, 40, false});
    cSurfaceObject surface;
    const IndexedImage reversed = Reversed(image);
    // The surface starts with the file's colours in opposite order, so indices copied without
    // mapping would fail the last check, and a replaced palette the one before it.
    FillSurface(&surface, reversed);
    ASSERT_EQ(env.Load(file, &surface, nullptr, LOAD_KEEP_DEPTH | LOAD_KEEP_PALETTE), 1);
    ASSERT_EQ(surface.GetDepth(), 8);
    EXPECT_EQ(SurfacePalette(&surface, 16), reversed.paletteRgb);
    EXPECT_EQ(SurfaceIndices(&surface), reversed.indices);
}

TEST(KeptFormat, TrueColourPngIsMappedToPaletteIndices) {
    PluginEnv env;
    const IndexedImage image = ThreeThreeTwo(37, 5);
    cSurfaceObject surface;
    // The surface holds the palette to match against. Its 256 colours are distinct, so each pixel
    // has one exact answer and the original indices must come back.
    FillSurface(&surface, image);
    ASSERT_EQ(env.Load(StbPng(image.Expanded(), 3), &surface, nullptr, LOAD_KEEP_DEPTH), 1);
    ASSERT_EQ(surface.GetDepth(), 8);
    EXPECT_EQ(SurfaceIndices(&surface), image.indices);
}

TEST(KeptFormat, IndexedBmpIsWidenedToAKept16BitSurface) {
    PluginEnv env;
    const IndexedImage image = IndexedPattern(9, 4, 200, 5);
    cSurfaceObject surface;
    cSurfaceObject* prototype = nullptr;
    cSurfaceObject::GetSurfacePrototype(&prototype, 16, 0, 0);
    // Created at the file's own size, so only the depth has to be converted.
    ASSERT_NE(surface.Create(9, 4, prototype), nullptr);
    ASSERT_EQ(env.Load(MakePalettizedBmp(image, {8, BmpCoding::kRgb, 40, false}), &surface, nullptr, LOAD_KEEP_DEPTH),
              1);
    ASSERT_EQ(surface.GetDepth(), 16);
    TestImage expected = image.Expanded();
    // A 16-bit pixel keeps the top 5, 6 and 5 bits, so 255 is expected as 248 in red and blue and
    // 252 in green. Alpha is left alone.
    for (size_t i = 0; i < expected.rgba.size(); i += 4) {
        expected.rgba[i] &= 0xF8;
        expected.rgba[i + 1] &= 0xFC;
        expected.rgba[i + 2] &= 0xF8;
    }
    EXPECT_EQ(Difference(expected, SurfaceImage(&surface)), "");
}

}  // namespace
