// The plug-in libraries as the library finds them under Wine: what the manager learns from
// each, the default writer behind SaveSurface, the file queries, and animations read into
// surfaces.
#include <gtest/gtest.h>
#include <windows.h>

#include <string.h>

#include <string>

#include "bmp_maker.h"
#include "filters/filter_test_util.h"
#include "gif_maker.h"
#include "orvane/filters.h"
#include "orvane/wide.h"
#include "plugin_env.h"
#include "stb_makers.h"
#include "surface_images.h"
#include "test_image.h"

namespace {

using namespace plugin_test;
using filter_test::ReadWholeFile;
using filter_test::ScratchDirectory;
using filter_test::WriteWholeFile;

// Each test gets its own manager and scratch directory. As members they are built before SetUp
// runs, so the plug-ins are already loaded when InitWideApi is called.
class PluginLibraries : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(InitWideApi(), 1); }
    std::wstring Write(const wchar_t* name, const Bytes& bytes) {
        std::wstring path = dir.File(name);
        // EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns a path. A failed write is recorded and the test goes on.
        EXPECT_TRUE(WriteWholeFile(path, bytes.data(), bytes.size()));
        return path;
    }
    PluginEnv env;
    ScratchDirectory dir{L"orvane plugin libraries "};
};

TEST_F(PluginLibraries, TheManagerFindsEachPluginWithItsNameAndExtensions) {
    // Only the first extension of each plug-in is compared, so adding further ones does not break
    // this table, but changing their order can.
    const struct {
        int id;
        const char* name;
        const char* firstExtension;
        int animations;
    } expected[] = {
        {kBmp, "BMP image", "bmp", 0}, {kPng, "PNG image", "png", 0}, {kJpeg, "JPEG image", "jpg", 0},
        {kGif, "GIF image", "gif", 1}, {kTga, "TGA image", "tga", 0},
    };
    CImageFilterMgr& m = env.manager;
    // Stops the test on a wrong count, as index 4 below is the last one only when there are five
    // filters.
    ASSERT_EQ(m.GetFilterCount(), 5);
    // The one without a signature is asked last.
    EXPECT_EQ(m.GetFilterIDAt(4), kTga);
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        const int i = m.FindFilter(e.id);
        ASSERT_GE(i, 0);
        EXPECT_STREQ(m.GetFilterNameAt(i), e.name);
        EXPECT_STREQ(m.GetFilterExtsAt(i)[0], e.firstExtension);
        EXPECT_EQ(m.FilterReadsImagesAt(i), 1);
        EXPECT_EQ(m.FilterReadsAnimationsAt(i), e.animations);
        // The path must run through the plugins folder, which shows that the filter came from a
        // library there.
        EXPECT_NE(std::wstring(m.GetFilterPathAtW(i)).find(L"\\plugins\\"), std::wstring::npos);
    }
}

TEST_F(PluginLibraries, SaveSurfaceWithoutAnIdWritesBmpAtTheSurfacesDepth) {
    const struct {
        const char* name;
        int depth;
        bool alpha;
        // The bits a pixel expected in the written file, checked apart from the depth of the
        // surface it loads into.
        int fileBits;
    } cases[] = {{"24-bit", 24, false, 24}, {"32-bit with alpha", 32, true, 32}, {"8-bit", 8, false, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cSurfaceObject source;
        const IndexedImage indexed = IndexedPattern(37, 5, 100, 1);
        // The 8-bit case is compared by colour, through its palette, so the order of the palette
        // entries does not matter here.
        const TestImage image = c.depth == 8 ? indexed.Expanded() : Pattern(37, 5, 2, c.alpha);
        if (c.depth == 8) {
            FillSurface(&source, indexed);
        } else {
            FillSurface(&source, image, c.depth, c.alpha);
        }
        const std::wstring name = dir.File(L"saved.bmp");
        // ID 0 names no filter and leaves the choice to the library. The same file name serves
        // each round, so a later save must replace the earlier file.
        ASSERT_EQ(SaveSurfaceW(&env.manager, name.c_str(), &source, 0), 1);
        const Bytes file = ReadWholeFile(name);
        // Guards the direct reads of bytes 0, 1 and 28. Byte 28 is the low byte of the BMP
        // header's bits a pixel.
        ASSERT_GT(file.size(), 30u);
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        EXPECT_EQ(file[28], c.fileBits);
        cSurfaceObject loaded;
        int id = 0;
        ASSERT_EQ(LoadImageFileW(&env.manager, name.c_str(), &loaded, &id, 0), 1);
        EXPECT_EQ(id, kBmp);
        EXPECT_EQ(loaded.GetDepth(), c.depth);
        EXPECT_EQ(Difference(image, SurfaceImage(&loaded)), "");
    }
}

TEST_F(PluginLibraries, SaveSurfaceFallsBackToTheDepthsAWriterHas) {
    // PNG has no 8-bit files: an 8-bit surface goes out as 24 bits of its palette's colours.
    const IndexedImage indexed = IndexedPattern(9, 4, 50, 3);
    cSurfaceObject source;
    // With 50 colours the surface is truly palettized, so the exact comparison at the end shows
    // that widening went through the palette and not through the index values.
    FillSurface(&source, indexed);
    const std::wstring name = dir.File(L"from8.png");
    ASSERT_EQ(SaveSurfaceW(&env.manager, name.c_str(), &source, kPng), 1);
    cSurfaceObject loaded;
    int id = 0;
    ASSERT_EQ(LoadImageFileW(&env.manager, name.c_str(), &loaded, &id, 0), 1);
    EXPECT_EQ(id, kPng);
    EXPECT_EQ(loaded.GetDepth(), 24);
    EXPECT_EQ(Difference(indexed.Expanded(), SurfaceImage(&loaded)), "");
    // Readers only: no saving through them.
    EXPECT_EQ(SaveSurfaceW(&env.manager, dir.File(L"no.jpg").c_str(), &source, kJpeg), 0);
}

TEST_F(PluginLibraries, FileQueriesAnswerForEachFormat) {
    GifPlan gif;
    gif.width = 4;
    gif.height = 2;
    gif.palette = IndexedPattern(1, 1, 256, 0).paletteRgb;
    // Three full frames make the file an animation, which the first query must report by setting
    // still to 0.
    for (int i = 0; i < 3; ++i) gif.frames.push_back({0, 0, 4, 2, IndexedPattern(4, 2, 256, i).indices, -1, 1, {}});
    const IndexedImage indexed = IndexedPattern(9, 4, 20, 1);
    const std::wstring animation = Write(L"a.gif", MakeGif(gif)),
                       png = Write(L"p.png", StbPng(Pattern(9, 4, 0, false), 3)),
                       bmp8 = Write(L"i.bmp", MakePalettizedBmp(indexed, {8, BmpCoding::kRgb, 40, false})),
                       garbage = Write(L"g.png", Bytes(100, 0x5A));
    // Starts at neither answer, so a query that succeeds without setting it fails the comparison.
    int still = -1;
    EXPECT_EQ(QueryImageFileW(&env.manager, animation.c_str(), &still), 1);
    EXPECT_EQ(still, 0);
    EXPECT_EQ(QueryImageFileW(&env.manager, png.c_str(), &still), 1);
    EXPECT_EQ(still, 1);
    EXPECT_EQ(CanLoadImageFileW(&env.manager, bmp8.c_str()), 1);
    // The name ends in .png but the bytes fit no format, so the answer must come from the content.
    // The TGA reader, which has no signature to go by, has to refuse them as well.
    EXPECT_EQ(CanLoadImageFileW(&env.manager, garbage.c_str()), 0);
    // LOGPALETTE declares room for one entry only, so the larger structure supplies the space and
    // is passed through a cast.
    LogPalette256 palette = {};
    ASSERT_EQ(GetImageFilePaletteW(&env.manager, bmp8.c_str(), reinterpret_cast<LOGPALETTE*>(&palette)), 1);
    // The count must be the file's 20 colours, not the 256 that 8 bits could address.
    ASSERT_EQ(palette.palNumEntries, 20);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(palette.palPalEntry[i].peRed, indexed.paletteRgb[i * 3]);
        EXPECT_EQ(palette.palPalEntry[i].peBlue, indexed.paletteRgb[i * 3 + 2]);
    }
    // A true-colour file has no palette to give, so the query answers 0.
    EXPECT_EQ(GetImageFilePaletteW(&env.manager, png.c_str(), reinterpret_cast<LOGPALETTE*>(&palette)), 0);
}

TEST_F(PluginLibraries, AnimationsReadFrameByFrameIntoASurface) {
    GifPlan gif;
    gif.width = 37;
    gif.height = 5;
    gif.palette = IndexedPattern(1, 1, 256, 0).paletteRgb;
    gif.frames.push_back({0, 0, 37, 5, IndexedPattern(37, 5, 256, 1).indices, -1, 1, {}});
    // Smaller than the screen and with holes at index 5, so the first frame has to show through
    // and around it.
    gif.frames.push_back({3, 1, 10, 3, IndexedPattern(10, 3, 256, 2).indices, 5, 1, {}});
    gif.frames.push_back({20, 0, 17, 5, IndexedPattern(17, 5, 256, 3).indices, -1, 1, {}});
    // Each frame has disposal 1, so every expected screen builds on the one before. A frame
    // skipped or read twice would show up as wrong pixels.
    const std::vector<TestImage> expected = ComposeGif(gif);
    const std::wstring name = Write(L"anim.gif", MakeGif(gif));
    cSurfaceObject surface;
    CImageFilter context(&env.manager);
    // Opening also reads the first frame into the surface, which is why frame 0 is compared
    // straight away and the loop starts at 1.
    ASSERT_EQ(OpenAnimationW(&env.manager, name.c_str(), &surface, &context, 0), 1);
    EXPECT_EQ(context.GetFrameCount(), 3);
    EXPECT_EQ(surface.GetDepth(), 32);
    EXPECT_EQ(Difference(expected[0], SurfaceImage(&surface)), "");
    for (size_t n = 1; n < expected.size(); ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(ReadAnimationFrame(&env.manager, &surface, &context), 1);
        EXPECT_EQ(Difference(expected[n], SurfaceImage(&surface)), "");
    }
    // After the last frame the read reports 0 and does not start again from the first.
    EXPECT_EQ(ReadAnimationFrame(&env.manager, &surface, &context), 0);
    // Closing gives 0 here, unlike the open and read calls, for which 0 means failure.
    EXPECT_EQ(CloseAnimation(&env.manager, &context), 0);
}

}  // namespace
