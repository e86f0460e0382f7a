// The readers on files made by an encoder that is not ours (stb_image_write) and by our small
// encoders of the kinds it does not make: every PNG colour type, palettized and bitfield BMPs
// with every header and run-length coding, plain and run-length TGAs, JPEG.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "bmp_maker.h"
#include "gif_maker.h"
#include "orvane/filters.h"
#include "plugin_env.h"
#include "stb_makers.h"
#include "surface_images.h"
#include "test_image.h"

namespace {

using namespace plugin_test;

// A grey image: the red channel in all three.
TestImage Grey(TestImage image, bool keepAlpha) {
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i + 1] = image.rgba[i + 2] = image.rgba[i];
        if (!keepAlpha) image.rgba[i + 3] = 255;
    }
    return image;
}

// Colours as a 5-6-5 pixel holds them, widened back by repeating their top bits.
TestImage Quantised565(TestImage image) {
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        uint8_t* p = &image.rgba[i];
        p[0] = static_cast<uint8_t>((p[0] & 0xF8) | (p[0] >> 5));
        p[1] = static_cast<uint8_t>((p[1] & 0xFC) | (p[1] >> 6));
        p[2] = static_cast<uint8_t>((p[2] & 0xF8) | (p[2] >> 5));
        p[3] = 255;
    }
    return image;
}

// A gentle gradient, which JPEG keeps within a few levels.
TestImage Smooth(int width, int height) {
    TestImage image = Pattern(width, height, 0, false);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.At(x, y);
            p[0] = static_cast<uint8_t>(40 + x * 3);
            p[1] = static_cast<uint8_t>(200 - y * 4);
            p[2] = 128;
        }
    }
    return image;
}

struct ReaderCase {
    std::string name;
    Bytes file;
    int filterID;
    TestImage expected;
    int depth;  // of the loaded surface
    int tolerance;
};

std::vector<ReaderCase> Cases() {
    const TestImage rgb = Pattern(37, 5, 1, false), rgba = Pattern(37, 5, 2, true);
    const IndexedImage few = IndexedPattern(37, 5, 2, 1), sixteen = IndexedPattern(37, 5, 16, 2),
                       many = IndexedPattern(37, 5, 256, 3);
    std::vector<uint8_t> alphas(40);
    for (size_t i = 0; i < alphas.size(); ++i) alphas[i] = static_cast<uint8_t>(i * 6);
    TestImage translucent = many.Expanded();
    for (size_t i = 0; i < many.indices.size(); ++i)
        if (many.indices[i] < alphas.size()) translucent.rgba[i * 4 + 3] = alphas[many.indices[i]];

    std::vector<ReaderCase> cases = {
        {"png rgb", StbPng(rgb, 3), kPng, rgb, 24, 0},
        {"png rgba", StbPng(rgba, 4), kPng, rgba, 32, 0},
        {"png grey", StbPng(rgb, 1), kPng, Grey(rgb, false), 24, 0},
        {"png grey alpha", StbPng(rgba, 2), kPng, Grey(rgba, true), 32, 0},
        {"png indexed", IndexedPng(many, {}), kPng, many.Expanded(), 24, 0},
        {"png indexed with tRNS", IndexedPng(many, alphas), kPng, translucent, 32, 0},
        {"bmp stb 24", StbBmp(rgb, 3), kBmp, rgb, 24, 0},
        {"bmp stb 32 alpha", StbBmp(rgba, 4), kBmp, rgba, 32, 0},
        {"bmp v4 32 alpha", MakeBitfieldsBmp(rgba, 32, 108), kBmp, rgba, 32, 0},
        {"bmp v5 32 alpha", MakeBitfieldsBmp(rgba, 32, 124), kBmp, rgba, 32, 0},
        {"bmp 565", MakeBitfieldsBmp(rgb, 16, 40), kBmp, Quantised565(rgb), 24, 0},
        {"tga rgb", StbTga(rgb, 3, false), kTga, rgb, 24, 0},
        {"tga rgb rle", StbTga(rgb, 3, true), kTga, rgb, 24, 0},
        {"tga rgba rle", StbTga(rgba, 4, true), kTga, rgba, 32, 0},
        {"tga grey", StbTga(rgb, 1, false), kTga, Grey(rgb, false), 24, 0},
        {"jpeg", StbJpeg(Smooth(37, 5), 100), kJpeg, Smooth(37, 5), 24, 8},
        {"jpeg 64x48", StbJpeg(Smooth(64, 48), 95), kJpeg, Smooth(64, 48), 24, 12},
    };
    // Palettized BMPs come in as 8-bit images with their palette.
    struct Kind {
        const char* name;
        const IndexedImage* image;
        PalettizedBmp kind;
    } kinds[] = {
        {"bmp 1-bit", &few, {1, BmpCoding::kRgb, 40, false}},
        {"bmp 4-bit", &sixteen, {4, BmpCoding::kRgb, 40, false}},
        {"bmp 8-bit", &many, {8, BmpCoding::kRgb, 40, false}},
        {"bmp 8-bit top-down", &many, {8, BmpCoding::kRgb, 40, true}},
        {"bmp 8-bit core header", &many, {8, BmpCoding::kRgb, 12, false}},
        {"bmp 8-bit v5 header", &many, {8, BmpCoding::kRgb, 124, false}},
        {"bmp rle8", &many, {8, BmpCoding::kRle8, 40, false}},
        {"bmp rle4", &sixteen, {4, BmpCoding::kRle4, 40, false}},
    };
    for (const Kind& k : kinds)
        cases.push_back({k.name, MakePalettizedBmp(*k.image, k.kind), kBmp, k.image->Expanded(), 8, 0});
    return cases;
}

TEST(Readers, FilesOfEveryKindLoadWithTheirPixels) {
    PluginEnv env;
    for (const ReaderCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        cSurfaceObject loaded;
        int id = 0;
        ASSERT_EQ(env.Load(c.file, &loaded, &id), 1);
        EXPECT_EQ(id, c.filterID);
        EXPECT_EQ(loaded.GetDepth(), c.depth);
        EXPECT_EQ(loaded.HasAlphaChannel() != 0, c.depth == 32);
        EXPECT_EQ(Difference(c.expected, SurfaceImage(&loaded), c.tolerance), "");
    }
}

TEST(Readers, RunLengthBmpsFollowDeltasAndClipOverlongRuns) {
    // A 6x4 RLE8 file: row 0 (the bottom) a run of 3 then a literal group, end of line, a delta
    // to (1, 2), a run past the right edge, and end of bitmap; what nothing drew stays index 0.
    const Bytes data = {3, 1, 0, 3, 2, 3, 4, 0, 0, 0, 0, 2, 1, 1, 9, 5, 0, 1};
    Bytes file = BmpHeaders(6, 4, 8, 1, 40, 6, static_cast<uint32_t>(data.size()));
    for (int i = 0; i < 6; ++i) file.insert(file.end(), {static_cast<uint8_t>(i * 40), 0, 0, 0});
    file.insert(file.end(), data.begin(), data.end());
    PluginEnv env;
    cSurfaceObject loaded;
    ASSERT_EQ(env.Load(file, &loaded), 1);
    ASSERT_EQ(loaded.GetDepth(), 8);
    const std::vector<uint8_t> expected = {
        0, 0, 0, 0, 0, 0,  // top row
        0, 5, 5, 5, 5, 5,  // the run from (1, 2), clipped at the edge
        0, 0, 0, 0, 0, 0,  //
        1, 1, 1, 2, 3, 4,  // bottom row
    };
    EXPECT_EQ(SurfaceIndices(&loaded), expected);
}

TEST(Readers, OneFrameGifIsAStillImage) {
    GifPlan plan;
    plan.width = 9;
    plan.height = 4;
    const IndexedImage image = IndexedPattern(9, 4, 256, 4);
    plan.palette = image.paletteRgb;
    plan.frames.push_back({0, 0, 9, 4, image.indices, -1, 1, {}});
    PluginEnv env;
    CImageFilter context(&env.manager);
    ASSERT_EQ(env.Open(&context, MakeGif(plan)), 0);
    EXPECT_EQ(context.GetID(), kGif);
    EXPECT_EQ(context.IsAnimation(), 0);
    EXPECT_EQ(context.GetFrameCount(), 1);
    EXPECT_EQ(context.HasAlpha(), 0);
    context.Close();
    cSurfaceObject loaded;
    ASSERT_EQ(env.Load(MakeGif(plan), &loaded), 1);
    EXPECT_EQ(loaded.GetDepth(), 24);
    EXPECT_EQ(Difference(image.Expanded(), SurfaceImage(&loaded)), "");
}

}  // namespace

namespace {

using namespace plugin_test;

// An uncompressed colour-mapped TGA, top row first: the map's entries (24-bit, B, G, R) stand
// for the pixel values first .. first + count - 1, and each pixel stores index + first - shift
// in indexBits (so with shift > 0 some pixels name values below the map).
Bytes MappedTga(const IndexedImage& image, int first, int indexBits, int shift) {
    const int count = image.count();
    Bytes b(18, 0);
    auto put16 = [&b](size_t at, int value) {
        b[at] = static_cast<uint8_t>(value);
        b[at + 1] = static_cast<uint8_t>(value >> 8);
    };
    b[1] = 1;  // a colour map
    b[2] = 1;  // colour-mapped, uncompressed
    put16(3, first);
    put16(5, count);
    b[7] = 24;
    put16(12, image.width);
    put16(14, image.height);
    b[16] = static_cast<uint8_t>(indexBits);
    b[17] = 0x20;  // top row first
    for (int i = 0; i < count; ++i)
        b.insert(b.end(), {image.paletteRgb[i * 3 + 2], image.paletteRgb[i * 3 + 1], image.paletteRgb[i * 3]});
    for (uint8_t index : image.indices) {
        const int value = index + first - shift;
        b.push_back(static_cast<uint8_t>(value));
        if (indexBits == 16) b.push_back(static_cast<uint8_t>(value >> 8));
    }
    return b;
}

// The colour a pixel value shows: the map's entry, or black for values below the map.
TestImage MappedColours(const IndexedImage& image, int shift) {
    TestImage out = image.Expanded();
    for (size_t i = 0; i < image.indices.size(); ++i) {
        if (image.indices[i] >= shift) {
            const uint8_t* c = &image.paletteRgb[(image.indices[i] - shift) * 3];
            out.rgba[i * 4] = c[0], out.rgba[i * 4 + 1] = c[1], out.rgba[i * 4 + 2] = c[2];
        } else {
            out.rgba[i * 4] = out.rgba[i * 4 + 1] = out.rgba[i * 4 + 2] = 0;
        }
        out.rgba[i * 4 + 3] = 255;
    }
    return out;
}

}  // namespace

// The map's first entry is the pixel value it stands for: files store only its length.
TEST(Readers, ColourMappedTgasFindTheirColoursWhereverTheMapStarts) {
    const IndexedImage image = IndexedPattern(37, 5, 16, 6);
    const struct {
        const char* name;
        int first, indexBits, shift;
    } cases[] = {
        {"map from 0", 0, 8, 0},
        {"map from 1", 1, 8, 0},
        {"map from 240, up to the last 8-bit value", 240, 8, 0},
        {"map from 8, half the pixels below it", 8, 8, 8},
        {"16-bit values, map from 1000", 1000, 16, 0},
        {"16-bit values, map from 65519, up to the last value", 65519, 16, 0},
    };
    PluginEnv env;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cSurfaceObject loaded;
        int id = 0;
        ASSERT_EQ(env.Load(MappedTga(image, c.first, c.indexBits, c.shift), &loaded, &id), 1);
        EXPECT_EQ(id, kTga);
        EXPECT_EQ(Difference(c.shift ? MappedColours(image, c.shift) : image.Expanded(), SurfaceImage(&loaded)), "");
    }
    // The stored entries must be in the file, wherever the map starts.
    Bytes cut = MappedTga(image, 200, 8, 0);
    cut.resize(18 + 16 * 3 + 37 * 5 - 1);
    cSurfaceObject refused;
    EXPECT_EQ(env.Load(cut, &refused), 0);
    Bytes longMap = MappedTga(image, 200, 8, 0);
    longMap[5] = 0xFF;  // 255 entries claimed, 16 there
    EXPECT_EQ(env.Load(longMap, &refused), 0);
}
