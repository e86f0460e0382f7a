// Loading and saving images and animations through the test plug-ins under Wine: round trips at
// every depth, the load flags, the default writer, the context's statuses, animations, hostile
// plug-in answers, and file names outside the ANSI code page.
#include <gtest/gtest.h>
#include <windows.h>

#include <string.h>

#include <string>
#include <vector>

#include "filter_test_util.h"
#include "filters/plugins/tiny_format.h"
#include "image_test_util.h"
#include "orvane/filters.h"
#include "orvane/wide.h"

namespace {

using namespace filter_test;
using namespace image_test;

const int kTiny = ORV_FILTER_ID('T', 'I', 'N', 'Y');
const int kTiny24 = ORV_FILTER_ID('T', 'I', '2', '4');
// The plug-in that turns down both saving and the tests' data, used to reach the refusal paths.
const int kRefuse = ORV_FILTER_ID('R', 'F', 'S', 'E');

class ImageFiles : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(InitWideApi(), 1);
        manager.LoadImageFiltersW(ImageDirectory().c_str(), 0);
        // The count matters later as well: ContextStatuses uses 5 as the first index past the end.
        ASSERT_EQ(manager.GetFilterCount(), 5);
    }
    tiny::Header HeaderOf(const std::wstring& name) {
        std::vector<unsigned char> bytes = ReadWholeFile(name);
        tiny::Header h = {};
        // The header stays zero if the file is missing or too short, so the checks on its fields
        // fail instead of reading past the bytes.
        if (bytes.size() >= sizeof h) memcpy(&h, bytes.data(), sizeof h);
        return h;
    }
    // Saves the surface's pixels at their own depth through the tiny filter.
    int SaveDirect(const std::wstring& name, cSurfaceObject* s, const void* alpha = nullptr, int alphaPitch = 0) {
        // SaveSurfaceW would turn a 15-bit or 16-bit surface into 24 bits for this filter. Going
        // through a context of its own hands over the surface's depth unchanged, which the round
        // trips need.
        CImageFilter context(&manager);
        // The callers expect 0, so -1 fails their checks as any error status would.
        if (!context.SelectFilterByID(kTiny)) return -1;
        uint8_t* pixels = s->Lock();
        // Only 8-bit pixels are indices that need a palette; the other depths pass null.
        const LOGPALETTE* palette = s->GetDepth() == 8 ? reinterpret_cast<const LOGPALETTE*>(s->GetPalette()) : nullptr;
        int status = context.SaveImageFileW(name.c_str(), pixels, s->GetWidth(), s->GetHeight(), s->GetDepth(),
                                            s->GetRowStep(), palette, alpha, alphaPitch);
        // The status is held in a variable so that the surface is unlocked on failure too.
        s->Unlock(pixels);
        return status;
    }

    CImageFilterMgr manager;
    ScratchDirectory dir{L"orvane image files "};
};

TEST_F(ImageFiles, EveryDepthRoundTripsItsPixelsAndPalette) {
    // Several of these sizes give rows that do not fill whole 32-bit words: 7 pixels at 24 bits
    // are 21 bytes, 37 pixels at 8 bits are 37. A mistake in row padding would shift the pixels
    // after the first row.
    const int sizes[][2] = {{1, 1}, {7, 3}, {8, 2}, {9, 4}, {37, 5}};
    for (int depth : {8, 15, 16, 24, 32}) {
        for (const auto& size : sizes) {
            SCOPED_TRACE(testing::Message() << "depth " << depth << " size " << size[0] << "x" << size[1]);
            cSurfaceObject source;
            MakePatterned(&source, size[0], size[1], depth, depth);
            // Each pass overwrites the same file, so the checks below also depend on the save
            // replacing the old contents.
            std::wstring name = dir.File(L"round.tny");
            ASSERT_EQ(SaveDirect(name, &source), 0);
            cSurfaceObject loaded;
            int id = 0;
            ASSERT_EQ(LoadImageFileW(&manager, name.c_str(), &loaded, &id, 0), 1);
            EXPECT_EQ(id, kTiny);
            EXPECT_EQ(loaded.GetDepth(), depth);
            EXPECT_EQ(loaded.GetWidth(), size[0]);
            EXPECT_EQ(loaded.GetHeight(), size[1]);
            EXPECT_EQ(PixelBytes(&loaded), PixelBytes(&source));
            if (depth == 8) {
                PALETTEENTRY a[256], b[256];
                // The counts are compared before the contents, since the arrays start
                // uninitialised.
                ASSERT_EQ(loaded.GetPaletteEntries(a, 0, 256), source.GetPaletteEntries(b, 0, 256));
                EXPECT_EQ(memcmp(a, b, sizeof a), 0);
            }
        }
    }
}

TEST_F(ImageFiles, SaveSurfaceKeepsAlphaTransparencyAndUsesTheDefaultWriterForIdZero) {
    cSurfaceObject s;
    MakePatterned(&s, 9, 4, 32);
    FillAlpha(&s);
    std::wstring name = dir.File(L"alpha.tny");
    ASSERT_EQ(SaveSurfaceW(&manager, name.c_str(), &s, 0), 1);
    tiny::Header h = HeaderOf(name);
    EXPECT_EQ(h.writerID, FILTER_ID_BMP) << "ID 0 selects the writer whose ID is \"BMP \"";
    EXPECT_EQ(h.depth, 32);
    // Equality, not a bit test: the transparent flag must be absent as well.
    EXPECT_EQ(h.flags, tiny::kFlagAlpha);
    cSurfaceObject loaded;
    ASSERT_EQ(LoadImageFileW(&manager, name.c_str(), &loaded, nullptr, 0), 1);
    EXPECT_EQ(PixelBytes(&loaded), PixelBytes(&s));
    EXPECT_EQ(AlphaBytes(&loaded), AlphaBytes(&s));

    cSurfaceObject opaque;
    MakePatterned(&opaque, 7, 3, 24);
    // This surface has a transparent colour and no alpha, the reverse of the first one, so its
    // flags have to be the other bit alone.
    opaque.SetTransparentColour(ORV_RGB(0x12, 0x34, 0x56));
    ASSERT_EQ(SaveSurfaceW(&manager, name.c_str(), &opaque, kTiny), 1);
    h = HeaderOf(name);
    EXPECT_EQ(h.writerID, kTiny);
    EXPECT_EQ(h.flags, tiny::kFlagTransparent);
    // loaded still has the alpha plane of the first file here. The checks that follow show that
    // loading a file without alpha takes the plane away.
    ASSERT_EQ(LoadImageFileW(&manager, name.c_str(), &loaded, nullptr, 0), 1);
    EXPECT_EQ(loaded.GetTransparentColour(), ORV_RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(loaded.HasAlphaChannel(), FALSE);

    // A surface with alpha through a writer of 8 and 24 bits only: 24-bit data, alpha alongside.
    cSurfaceObject deep;
    MakePatterned(&deep, 7, 3, 24);
    FillAlpha(&deep);
    // The same alpha through kTiny would raise the depth to 32; this writer does not take 32, so
    // the pixels stay at 24.
    ASSERT_EQ(SaveSurfaceW(&manager, name.c_str(), &deep, kTiny24), 1);
    h = HeaderOf(name);
    EXPECT_EQ(h.writerID, kTiny24);
    EXPECT_EQ(h.depth, 24);

    cSurfaceObject indexed;
    MakePatterned(&indexed, 7, 3, 8);
    // The writer takes 8 bits, so an indexed surface is not converted and its 256 palette entries
    // go into the file. This call also covers the form with a narrow file name.
    ASSERT_EQ(SaveSurface(&manager, Narrow(dir.File(L"indexed.tny")).c_str(), &indexed, kTiny24), 1);
    EXPECT_EQ(HeaderOf(dir.File(L"indexed.tny")).depth, 8);
    EXPECT_EQ(HeaderOf(dir.File(L"indexed.tny")).paletteCount, 256);
}

TEST_F(ImageFiles, SaveSurfaceRefusals) {
    // empty is never created, so it has no pixels to save.
    cSurfaceObject s, empty;
    MakePatterned(&s, 3, 3, 24);
    std::wstring name = dir.File(L"refused.tny");
    EXPECT_EQ(SaveSurfaceW(&manager, name.c_str(), &empty, kTiny), 0);
    EXPECT_EQ(SaveSurfaceW(&manager, name.c_str(), nullptr, kTiny), 0);
    EXPECT_EQ(SaveSurfaceW(&manager, L"", &s, kTiny), 0);
    EXPECT_EQ(SaveSurfaceW(&manager, nullptr, &s, kTiny), 0);
    EXPECT_EQ(SaveSurfaceW(&manager, name.c_str(), &s, kRefuse), 0) << "a filter that writes no images";
    EXPECT_EQ(SaveSurfaceW(&manager, name.c_str(), &s, ORV_FILTER_ID('N', 'O', 'N', 'E')), 0);
    // Four of the calls above were given this name. A refusal has to come before the file is
    // created, or an empty file would be left behind.
    EXPECT_EQ(GetFileAttributesW(name.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ImageFiles, LoadFlagsDecideDepthPaletteAndTransparency) {
    // A 24-bit file made of the distinct palette's colours.
    const LogPalette256 pal = DistinctPalette();
    cSurfaceObject colours;
    ASSERT_NE(colours.Create(16, 2, Prototype(24)), nullptr);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 2; ++y) {
            // The index x * 5 + y is different for each of the 32 pixels, because y stays below 5.
            // It runs from 0 to 15 * 5 + 1 = 76, so a later match against the same palette has an
            // exact answer.
            const PALETTEENTRY& e = pal.palPalEntry[x * 5 + y];
            colours.SetPixel(x, y, ORV_RGB(e.peRed, e.peGreen, e.peBlue));
        }
    std::wstring deep = dir.File(L"deep.tny");
    ASSERT_EQ(SaveDirect(deep, &colours), 0);

    cSurfaceObject target;
    MakePatterned(&target, 4, 4, 8);
    ASSERT_EQ(LoadImageFileW(&manager, deep.c_str(), &target, nullptr, 0), 1);
    EXPECT_EQ(target.GetDepth(), 24) << "without flags the surface takes the file's depth";
    EXPECT_EQ(PixelBytes(&target), PixelBytes(&colours));

    // The load before turned target into a 24-bit surface, so it is made 8-bit again for the flag
    // to have a depth to keep.
    MakePatterned(&target, 4, 4, 8);
    ASSERT_EQ(LoadImageFileW(&manager, deep.c_str(), &target, nullptr, LOAD_KEEP_DEPTH), 1);
    // Fatal on a mismatch, because the index reads below make sense on 8-bit pixels only.
    ASSERT_EQ(target.GetDepth(), 8);
    EXPECT_EQ(target.GetWidth(), 16);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 2; ++y) EXPECT_EQ(target.GetPixelIndexFast(x, y), x * 5 + y) << x << "," << y;

    // An 8-bit file whose palette is the surface's turned by 3: the indices follow the colours.
    cSurfaceObject shifted;
    MakePatterned(&shifted, 5, 2, 8, 5);  // a top-left index other than 0
    LogPalette256 turned = DistinctPalette(3);
    // The pixel indices stay as they are while the palette under them changes, so the same index
    // now names another colour than in the plain palette.
    ASSERT_TRUE(shifted.SetLogPalette(turned.AsLogPalette(), FALSE));
    std::wstring indexed = dir.File(L"indexed.tny");
    ASSERT_EQ(SaveDirect(indexed, &shifted), 0);
    MakePatterned(&target, 5, 2, 8);
    ASSERT_EQ(LoadImageFileW(&manager, indexed.c_str(), &target, nullptr, LOAD_KEEP_PALETTE), 1);
    PALETTEENTRY kept[256];
    ASSERT_EQ(target.GetPaletteEntries(kept, 0, 256), 256);
    // pal is the palette MakePatterned gave the surface, so equal bytes mean that the file's
    // palette was not taken over.
    EXPECT_EQ(memcmp(kept, pal.palPalEntry, sizeof kept), 0) << "the surface palette stays";
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 2; ++y)
            EXPECT_EQ(target.GetPixelIndexFast(x, y), (shifted.GetPixelIndexFast(x, y) + 3) & 0xFF);
    // Without the flag the surface takes the file's palette and its indices.
    ASSERT_EQ(LoadImageFileW(&manager, indexed.c_str(), &target, nullptr, 0), 1);
    // Now the raw indices are equal, with no shift of 3, since the palette came along with them.
    EXPECT_EQ(PixelBytes(&target), PixelBytes(&shifted));

    // No transparent colour in the file: the top-left pixel's colour when asked for.
    cSurfaceObject loaded;
    ASSERT_EQ(LoadImageFileW(&manager, deep.c_str(), &loaded, nullptr, LOAD_TRANSPARENT_TOPLEFT), 1);
    OrvColour topLeft = 0;
    ASSERT_TRUE(loaded.GetPixel(0, 0, &topLeft));
    EXPECT_EQ(loaded.GetTransparentColour(), topLeft);
    cSurfaceObject kept8;
    ASSERT_EQ(LoadImageFileW(&manager, indexed.c_str(), &kept8, nullptr, LOAD_TRANSPARENT_TOPLEFT), 1);
    // On an 8-bit surface the transparent pixel is an index. The pattern was started so that the
    // top-left index is not 0, so a value that was merely left at zero would not pass.
    EXPECT_EQ(kept8.GetTransparentPixel(), static_cast<uint32_t>(kept8.GetPixelIndexFast(0, 0)));

    // A surface of another size keeps its format when it is made over.
    cSurfaceObject big;
    MakePatterned(&big, 40, 40, 24);
    // Set before the load and absent from the file, so it survives only if remaking the surface at
    // 16 x 2 carries it over.
    big.SetTransparentColour(ORV_RGB(1, 2, 3));
    ASSERT_EQ(LoadImageFileW(&manager, deep.c_str(), &big, nullptr, 0), 1);
    EXPECT_EQ(big.GetWidth(), 16);
    EXPECT_EQ(big.GetHeight(), 2);
    EXPECT_EQ(big.GetTransparentColour(), ORV_RGB(1, 2, 3)) << "the surface's transparent colour stays";
}

TEST_F(ImageFiles, TheQueriesAndTheirFailures) {
    cSurfaceObject s;
    MakePatterned(&s, 6, 2, 8);
    std::wstring name = dir.File(L"query.tny");
    ASSERT_EQ(SaveDirect(name, &s), 0);
    // -1 is neither answer the query gives, so the next checks show that the call really wrote the
    // value.
    int still = -1;
    EXPECT_EQ(QueryImageFileW(&manager, name.c_str(), &still), 1);
    EXPECT_EQ(still, 1);
    EXPECT_EQ(CanLoadImageFileW(&manager, name.c_str()), 1);
    LogPalette256 out = {};
    // LogPalette256 begins like a LOGPALETTE but has room for 256 entries, which the call needs
    // for an 8-bit image.
    EXPECT_EQ(GetImageFilePaletteW(&manager, name.c_str(), reinterpret_cast<LOGPALETTE*>(&out)), 1);
    EXPECT_EQ(out.palNumEntries, 256);
    EXPECT_EQ(memcmp(out.palPalEntry, DistinctPalette().palPalEntry, sizeof out.palPalEntry), 0);

    std::wstring missing = dir.File(L"missing.tny"), junk = dir.File(L"junk.tny");
    // The 20 bytes are the text without its terminating null.
    ASSERT_TRUE(WriteWholeFile(junk, "nothing anyone reads", 20));
    // The three ways to fail: no such file, a file no filter recognises, and an empty name. The
    // calls have to answer alike for all of them.
    for (const std::wstring& n : {missing, junk, std::wstring()}) {
        // Set again in each pass, so the 0 below comes from the failed query and not from an
        // earlier one.
        still = -1;
        EXPECT_EQ(QueryImageFileW(&manager, n.c_str(), &still), 0);
        EXPECT_EQ(still, 0);
        EXPECT_EQ(CanLoadImageFileW(&manager, n.c_str()), 0);
        EXPECT_EQ(GetImageFilePaletteW(&manager, n.c_str(), reinterpret_cast<LOGPALETTE*>(&out)), 0);
        cSurfaceObject untouched;
        EXPECT_EQ(LoadImageFileW(&manager, n.c_str(), &untouched, nullptr, 0), 0);
        // A failed load must not create the surface, not even an empty one.
        EXPECT_FALSE(untouched.IsValid());
    }
    cSurfaceObject deep;
    MakePatterned(&deep, 2, 2, 24);
    // This replaces the 8-bit file under the same name.
    ASSERT_EQ(SaveDirect(name, &deep), 0);
    EXPECT_EQ(GetImageFilePaletteW(&manager, name.c_str(), reinterpret_cast<LOGPALETTE*>(&out)), 0)
        << "a 24-bit image has no palette to give";
}

TEST_F(ImageFiles, ContextStatuses) {
    cSurfaceObject s;
    MakePatterned(&s, 4, 4, 24);
    std::wstring name = dir.File(L"context.tny");
    ASSERT_EQ(SaveDirect(name, &s), 0);
    CImageFilter context(&manager);
    // 64 bytes are the largest image read here: 4 x 4 pixels at 32 bits.
    uint8_t pixels[64];
    EXPECT_EQ(context.OpenFileW(nullptr), FILTER_ERR_NO_STREAM);
    EXPECT_EQ(context.OpenStream(nullptr), FILTER_ERR_NO_STREAM);
    EXPECT_EQ(context.OpenFileW(dir.File(L"missing.tny").c_str()), FILTER_ERR_OPEN);
    // With nothing open, reading and setting the format report that first. SeekFrame checks for a
    // filter instead and so gives another status.
    EXPECT_EQ(context.ReadImage(pixels, 4, 4, 12, 24, nullptr, nullptr, 0), FILTER_ERR_NOT_OPEN);
    EXPECT_EQ(context.SetReadFormat(4, 4, 24, nullptr), FILTER_ERR_NOT_OPEN);
    EXPECT_EQ(context.SeekFrame(pixels, 12, 0), FILTER_ERR_NO_FILTER);
    EXPECT_EQ(context.GetOutputLength(), FILTER_ERR_NOT_OPEN);
    EXPECT_EQ(context.SaveImageFileW(name.c_str(), pixels, 4, 4, 24, 12, nullptr, nullptr, 0), FILTER_ERR_NO_FILTER);
    // The OR is 0 only if all four values are 0.
    EXPECT_EQ(context.GetWidth() | context.GetDepth() | context.GetID() | context.GetFrameCount(), 0);
    EXPECT_EQ(context.GetFilterIndex(), -1);
    EXPECT_STREQ(context.GetFilterDisplayName(), "");
    EXPECT_STREQ(context.GetFilterDisplayNameW(), L"");

    // A preselected filter that refuses the data gives way to the one that recognises it.
    ASSERT_EQ(context.SelectFilterByID(kRefuse), 1);
    ASSERT_EQ(context.OpenFileW(name.c_str()), 0);
    EXPECT_EQ(context.GetID(), kTiny);
    EXPECT_EQ(context.GetFilterIndex(), manager.FindFilter(kTiny));
    EXPECT_STREQ(context.GetFilterDisplayNameW(), L"Tiny TINY");
    EXPECT_STREQ(context.GetFilterDisplayName(), "Tiny TINY");
    // Passing the context's own input shows that the open state is refused, not the stream.
    EXPECT_EQ(context.OpenStream(context.input), FILTER_ERR_ALREADY_OPEN);
    // The read size has to be the image's own; there is no scaling. The next call has the right
    // size, so it gets as far as the depth check.
    EXPECT_EQ(context.SetReadFormat(5, 4, 24, nullptr), FILTER_ERR_SIZE);
    EXPECT_EQ(context.SetReadFormat(4, 4, 12, nullptr), FILTER_ERR_BAD_ARG);
    EXPECT_EQ(context.SeekFrame(pixels, 12, 0), FILTER_ERR_NO_FILTER) << "no read format yet";
    // Depth 0 is accepted here as a request without a depth of its own; the image still reports 24
    // bits below.
    ASSERT_EQ(context.SetReadFormat(4, 4, 0, nullptr), 0);
    // The same call as two lines before, with a new answer: once a read format exists, the check
    // for an animation is reached.
    EXPECT_EQ(context.SeekFrame(pixels, 12, 0), FILTER_ERR_UNSUPPORTED) << "a still image";
    // Reading at 32 bits converts from the file's 24, so the row step is 4 * 4 = 16, although the
    // image's own line is 12 bytes.
    EXPECT_EQ(context.ReadImage(pixels, 4, 4, 16, 32, nullptr, nullptr, 0), 0);
    EXPECT_EQ(context.GetWidth(), 4);
    EXPECT_EQ(context.GetDepth(), 24);
    EXPECT_EQ(context.GetLineSize(), 12);
    // 12 bytes per line times 4 lines, so the size follows the file's depth, not that of the read
    // just made.
    EXPECT_EQ(context.GetImageSize(), 48);
    RECT bounds = {};
    context.GetBounds(&bounds);
    EXPECT_EQ(bounds.right, 4);
    EXPECT_EQ(context.Close(), 0);
    EXPECT_EQ(context.input, nullptr);
    EXPECT_EQ(context.GetID(), kTiny) << "the filter stays selected after Close";
    // Comparing the pointers, not the IDs, shows that the filter object itself is used again and
    // not replaced by another of the same kind.
    const CFilterImpl* kept = context.filter;
    ASSERT_EQ(context.OpenFileW(name.c_str()), 0);
    EXPECT_EQ(context.filter, kept) << "a selected filter that accepts the data is kept";
    context.Close();

    // Unknown data: 5, and the context keeps no input.
    CInputMemFile junk;
    char bytes[40] = "no filter knows this";
    // The stream refers to the array on the stack, so the array is declared first and outlives it.
    junk.AttachMemory(bytes, sizeof bytes);
    EXPECT_EQ(context.OpenStream(&junk), FILTER_ERR_UNKNOWN_FORMAT);
    EXPECT_EQ(context.input, nullptr);
    // Unlike Close, a failed search drops the selected filter. That is why the saving checks below
    // have to select one again.
    EXPECT_EQ(context.filter, nullptr);

    // Saving: arguments, then depths, all before any file exists.
    ASSERT_EQ(context.SelectFilterByID(kTiny24), 1);
    std::wstring refused = dir.File(L"refused.tny");
    // The first three calls each spoil one argument: the name, the pixels, the width. The two
    // after them have good arguments and a depth this writer does not take.
    EXPECT_EQ(context.SaveImageFileW(nullptr, pixels, 4, 4, 24, 12, nullptr, nullptr, 0), FILTER_ERR_BAD_ARG);
    EXPECT_EQ(context.SaveImageFileW(refused.c_str(), nullptr, 4, 4, 24, 12, nullptr, nullptr, 0), FILTER_ERR_BAD_ARG);
    EXPECT_EQ(context.SaveImageFileW(refused.c_str(), pixels, 0, 4, 24, 12, nullptr, nullptr, 0), FILTER_ERR_BAD_ARG);
    EXPECT_EQ(context.SaveImageFileW(refused.c_str(), pixels, 4, 4, 32, 16, nullptr, nullptr, 0), FILTER_ERR_DEPTH);
    EXPECT_EQ(context.SaveImageFileW(refused.c_str(), pixels, 4, 4, 12, 16, nullptr, nullptr, 0), FILTER_ERR_DEPTH);
    EXPECT_EQ(GetFileAttributesW(refused.c_str()), INVALID_FILE_ATTRIBUTES);
    // Everything but the directory is in order, so the call passes the earlier checks and fails at
    // creating the file.
    EXPECT_EQ(
        context.SaveImageFileW(dir.File(L"no such dir\\x.tny").c_str(), pixels, 4, 4, 24, 12, nullptr, nullptr, 0),
        FILTER_ERR_CREATE);
    EXPECT_EQ(context.SelectFilterAt(-1), 0);
    // Five filters are loaded, so valid indices run from 0 to 4 and these two lie just outside at
    // either end.
    EXPECT_EQ(context.SelectFilterAt(5), 0);
    EXPECT_EQ(context.GetID(), kTiny24) << "a failed selection keeps the filter";
    EXPECT_EQ(context.SelectFilterByID(ORV_FILTER_ID('N', 'O', 'N', 'E')), 0);
    EXPECT_EQ(context.GetID(), kTiny24);
}

// The frames of an animation written and read back, with what the filter was handed.
TEST_F(ImageFiles, AnimationsWriteAndReadEveryFrame) {
    const int kFrames = 5;
    std::wstring name = dir.File(L"anim.tny");
    cSurfaceObject frames[kFrames];
    // The last argument differs per frame, so a frame that was skipped or repeated would show in
    // the comparisons below.
    for (int i = 0; i < kFrames; ++i) MakePatterned(&frames[i], 37, 5, 24, 11 * i);
    {
        // The block ends the writing context before the file is read back.
        CImageFilter context(&manager);
        ASSERT_EQ(context.SelectFilterByID(kTiny), 1);
        // This call opens the file and also writes frames[0], so the loop starts at 1. The four
        // values 101 to 104 are different so that a swap would be noticed.
        ASSERT_EQ(BeginAnimationSaveW(&manager, name.c_str(), &frames[0], &context, 101, 102, 103, 104), 1);
        for (int i = 1; i < kFrames; ++i) ASSERT_EQ(WriteAnimationFrame(&manager, &frames[i], &context, 10 + i), 1);
        EXPECT_GT(context.GetOutputLength(), 0);
        // The value has to be handed over before the animation is closed; it is found in the
        // header afterwards.
        context.FinishSave(99);
        EXPECT_EQ(CloseAnimation(&manager, &context), 0);
    }
    std::vector<unsigned char> file = ReadWholeFile(name);
    tiny::Header h = HeaderOf(name);
    EXPECT_EQ(h.frameCount, kFrames);
    EXPECT_EQ(h.finishValue, 99);
    const int saveArgs[6] = {101, 102, 103, 104, 0, 0};
    EXPECT_EQ(memcmp(h.saveArgs, saveArgs, sizeof saveArgs), 0);
    // Rows are stored without padding: 37 * 3 = 111 bytes, times 5 rows = 555 bytes after each
    // frame header.
    const size_t frameBytes = sizeof(tiny::FrameHeader) + 37 * 3 * 5;
    ASSERT_EQ(file.size(), sizeof h + kFrames * frameBytes);
    for (int i = 0; i < kFrames; ++i) {
        tiny::FrameHeader f;
        memcpy(&f, file.data() + sizeof h + i * frameBytes, sizeof f);
        // The first frame: value b, then 1; later ones: their value, then 1.
        const int args[6] = {0, 0, 0, 0, i == 0 ? 102 : 10 + i, 1};
        EXPECT_EQ(memcmp(f.args, args, sizeof args), 0) << "frame " << i;
        // The first frame has no frame before it, and its stored digest is then 0.
        uint32_t expected = 0;
        if (i > 0) {
            uint8_t* p = frames[i - 1].Lock();
            // The digest is taken again from the source surface, so it matches only if the filter
            // saw the right pixels with a usable row step.
            expected = tiny::Digest(p, 37, 5, frames[i - 1].GetRowStep(), 24);
            frames[i - 1].Unlock(p);
        }
        EXPECT_EQ(f.previousDigest, expected) << "frame " << i << " was handed the frame before it";
    }

    CImageFilter reader(&manager);
    cSurfaceObject shown;
    ASSERT_EQ(OpenAnimationW(&manager, name.c_str(), &shown, &reader, 0), 1);
    EXPECT_EQ(reader.IsAnimation(), 1);
    EXPECT_EQ(reader.GetFrameCount(), kFrames);
    // Opening already decodes frame 0 into the surface, so the reading loop starts at 1.
    EXPECT_EQ(PixelBytes(&shown), PixelBytes(&frames[0]));
    // The value stored with the frame shown last: 102 came from BeginAnimationSaveW, 10 + i from
    // WriteAnimationFrame.
    EXPECT_EQ(reader.Reserved33(), 102);
    for (int i = 1; i < kFrames; ++i) {
        ASSERT_EQ(ReadAnimationFrame(&manager, &shown, &reader), 1);
        EXPECT_EQ(PixelBytes(&shown), PixelBytes(&frames[i])) << "frame " << i;
        EXPECT_EQ(reader.Reserved33(), 10 + i);
        EXPECT_EQ(reader.GetCurrentFrame(), i);
    }
    EXPECT_EQ(ReadAnimationFrame(&manager, &shown, &reader), 0) << "past the last frame";

    // Seeking back rewinds and decodes up to the frame; forward decodes what lies between.
    uint8_t* pixels = shown.Lock();
    // The reader stands at frame 4, so going to 2 cannot be done by decoding forward alone.
    ASSERT_EQ(reader.SeekFrame(pixels, shown.GetRowStep(), 2), 0);
    shown.Unlock(pixels);
    EXPECT_EQ(reader.GetCurrentFrame(), 2);
    EXPECT_EQ(PixelBytes(&shown), PixelBytes(&frames[2]));
    pixels = shown.Lock();
    // The target is the current frame already. The call still succeeds and has to leave the
    // position where it is.
    EXPECT_EQ(reader.SeekFrame(pixels, shown.GetRowStep(), 2), 0);
    // A number past the end is cut to the last frame: 99 becomes 4.
    EXPECT_EQ(reader.SeekFrame(pixels, shown.GetRowStep(), 99), 0);
    shown.Unlock(pixels);
    EXPECT_EQ(reader.GetCurrentFrame(), kFrames - 1);
    EXPECT_EQ(PixelBytes(&shown), PixelBytes(&frames[kFrames - 1]));
    reader.RewindFrames();
    // -1 means that no frame is decoded yet, so the next read gives frame 0.
    EXPECT_EQ(reader.GetCurrentFrame(), -1);
    ASSERT_EQ(ReadAnimationFrame(&manager, &shown, &reader), 1);
    EXPECT_EQ(PixelBytes(&shown), PixelBytes(&frames[0]));
    int still = -1;
    // The query opens the file by name while reader still has it open, so it has to work beside an
    // open reader.
    EXPECT_EQ(QueryImageFileW(&manager, name.c_str(), &still), 1);
    EXPECT_EQ(still, 0);
    EXPECT_EQ(CloseAnimation(&manager, &reader), 0);
    EXPECT_EQ(ReadAnimationFrame(&manager, &shown, &reader), 0) << "closed";
}

TEST_F(ImageFiles, AnimationFramesAreCheckedAndTheirCopiesFollowTheRowStep) {
    std::wstring name = dir.File(L"checked.tny");
    CImageFilter context(&manager);
    // Each block has 192 bytes: four rows at the doubled step of 48. The frames with a step of 24
    // use the first 96.
    uint8_t block[2][8 * 4 * 6] = {};
    // The bytes run from 0 to 191 without repeating, so rows written in the wrong order cannot
    // compare equal. The second block stays zero.
    for (int i = 0; i < static_cast<int>(sizeof block[0]); ++i) block[0][i] = static_cast<uint8_t>(i);
    EXPECT_EQ(context.WriteFrameData(block[0], 8, 4, 24, 24, 0, 0, 0, 0, 0), FILTER_ERR_NOT_OPEN);
    EXPECT_EQ(context.BeginSaveFileW(name.c_str(), 8, 4, 24, 0, 0, 0, 0, 0, 0), FILTER_ERR_NO_FILTER);
    ASSERT_EQ(context.SelectFilterByID(kTiny), 1);
    // A filter is selected by now, so this call gets past the check that stopped the one before
    // and fails on the name.
    EXPECT_EQ(context.BeginSaveFileW(nullptr, 8, 4, 24, 0, 0, 0, 0, 0, 0), FILTER_ERR_NO_STREAM);
    ASSERT_EQ(context.BeginSaveFileW(name.c_str(), 8, 4, 24, 0, 0, 0, 0, 0, 0), 0);
    // Frames have to match the size and depth given at the start. These two refused frames leave
    // nothing in the file, as the exact size check after closing shows.
    EXPECT_EQ(context.WriteFrameData(block[0], 9, 4, 24, 24, 0, 0, 0, 0, 0), FILTER_ERR_SIZE);
    EXPECT_EQ(context.WriteFrameData(block[0], 8, 4, 24, 32, 0, 0, 0, 0, 0), FILTER_ERR_DEPTH);
    // Frame 0 bottom-up (negative row step from the last row of the block), frame 1 top-down
    // with a row step twice as large, frame 2 at that step again.
    ASSERT_EQ(context.WriteFrameData(block[0] + 3 * 24, 8, 4, -24, 24, 0, 0, 0, 1, 0), 0);
    ASSERT_EQ(context.WriteFrameData(block[1], 8, 4, 48, 24, 0, 0, 0, 2, 0), 0);
    // Now the step equals that of the frame before, so a previous frame can be handed to the
    // filter.
    ASSERT_EQ(context.WriteFrameData(block[1], 8, 4, 48, 24, 0, 0, 0, 3, 0), 0);
    // The step goes back from 48 to 24, which would leave a frame without a previous one. Here the
    // caller supplies it, so the context's own copy does not matter.
    ASSERT_EQ(context.WriteFrameWithPrevious(block[1], block[0], 8, 4, 24, 24, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(context.Close(), 0);

    std::vector<unsigned char> file = ReadWholeFile(name);
    const size_t frameBytes = sizeof(tiny::FrameHeader) + 8 * 3 * 4;
    // Four frames of 8 * 3 * 4 = 96 pixel bytes each: the padding of the 48-byte steps is not
    // written.
    ASSERT_EQ(file.size(), sizeof(tiny::Header) + 4 * frameBytes);
    uint32_t digests[4];
    for (int i = 0; i < 4; ++i) {
        tiny::FrameHeader f;
        memcpy(&f, file.data() + sizeof(tiny::Header) + i * frameBytes, sizeof f);
        digests[i] = f.previousDigest;
    }
    EXPECT_EQ(digests[0], 0u);
    EXPECT_EQ(digests[1], 0u) << "a frame with another row step gets no previous frame";
    // The digest is taken with the step of 48, the layout the filter was given.
    EXPECT_EQ(digests[2], tiny::Digest(block[1], 8, 4, 48, 24));
    EXPECT_EQ(digests[3], tiny::Digest(block[0], 8, 4, 24, 24)) << "the caller's previous frame";
    // The bottom-up frame was written row 0 first, from the block's last row.
    EXPECT_EQ(memcmp(file.data() + sizeof(tiny::Header) + sizeof(tiny::FrameHeader), block[0] + 3 * 24, 24), 0);
}

TEST_F(ImageFiles, IndexedAnimationsCarryThePaletteOfTheirFirstFrame) {
    std::wstring name = dir.File(L"indexed anim.tny");
    cSurfaceObject a, b;
    MakePatterned(&a, 7, 3, 8, 1);
    // Another pattern than a, so the second frame cannot pass as a repeat of the first.
    MakePatterned(&b, 7, 3, 8, 2);
    CImageFilter context(&manager);
    ASSERT_EQ(context.SelectFilterByID(kTiny), 1);
    ASSERT_EQ(BeginAnimationSave(&manager, Narrow(name).c_str(), &a, &context, 0, 0, 0, 0), 1);
    ASSERT_EQ(WriteAnimationFrame(&manager, &b, &context, 0), 1);
    // The file has to be closed before HeaderOf opens it and reads the final header.
    CloseAnimation(&manager, &context);
    EXPECT_EQ(HeaderOf(name).paletteCount, 256);
    cSurfaceObject shown;
    CImageFilter reader(&manager);
    ASSERT_EQ(OpenAnimation(&manager, Narrow(name).c_str(), &shown, &reader, 0), 1);
    EXPECT_EQ(shown.GetDepth(), 8);
    EXPECT_EQ(PixelBytes(&shown), PixelBytes(&a));
    ASSERT_EQ(ReadAnimationFrame(&manager, &shown, &reader), 1);
    EXPECT_EQ(PixelBytes(&shown), PixelBytes(&b));
    PALETTEENTRY p[256];
    ASSERT_EQ(shown.GetPaletteEntries(p, 0, 256), 256);
    // Checked after the second frame, so reading a later frame must leave the palette as opening
    // set it.
    EXPECT_EQ(memcmp(p, DistinctPalette().palPalEntry, sizeof p), 0);
}

// Every hostile answer ends in a failure status or a sound result, never in a crash.
TEST_F(ImageFiles, HostilePluginAnswersAreSurvived) {
    struct Case {
        // The letter is the fifth byte of the stream and selects the plug-in's behaviour.
        char mode;
        int openStatus;  // of OpenStream
        int loads;       // LoadImageStream's result
    } cases[] = {
        {'W', 0, 0},
        {'Z', 0, 0},
        {'N', 0, 0},
        {'H', 0, 0},
        {'4', FILTER_ERR_BAD_DEPTH, 0},
        {'B', static_cast<int>(STREAM_ERR_READ), 0},
        {'R', 0, 0},
        {'P', 0, 0},
        {'Q', 0, 0},
        {'F', 0, 1},
    };
    // Two of the modes fail while opening. The others open normally and show their answer later,
    // so opening and loading are checked separately.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        char data[6] = {'H', 'O', 'S', 'T', c.mode, 0};
        CInputMemFile stream;
        stream.AttachMemory(data, sizeof data);
        // A new context in each pass keeps one mode's state from reaching the next.
        CImageFilter context(&manager);
        EXPECT_EQ(context.OpenStream(&stream), c.openStatus);
        context.Close();
        // The first open has read from the stream, so it is rewound before the second use. The
        // context was closed before that and no longer works with it.
        stream.Seek(0, 0);
        cSurfaceObject surface;
        EXPECT_EQ(LoadImageStream(&manager, &stream, &surface, nullptr, 0), c.loads);
    }
    // A palette that claims more than 256 entries: loading into it fails with the bad-argument
    // status, loading into a kept palette maps through at most 256 of them.
    char data[6] = "HOSTQ";
    CInputMemFile stream;
    stream.AttachMemory(data, sizeof data);
    CImageFilter context(&manager);
    ASSERT_EQ(context.OpenStream(&stream), 0);
    uint8_t pixels[16];
    EXPECT_EQ(context.SetReadFormat(4, 4, 8, nullptr), FILTER_ERR_BAD_ARG);
    LogPalette256 grey = DistinctPalette();
    // With a palette from the caller the plug-in's own is not the target, so the read succeeds.
    // The 16 bytes hold 4 x 4 pixels at 8 bits.
    EXPECT_EQ(context.ReadImage(pixels, 4, 4, 4, 8, grey.AsLogPalette(), nullptr, 0), 0);
    context.Close();
    stream.Seek(0, 0);
    cSurfaceObject kept;
    MakePatterned(&kept, 4, 4, 8);
    EXPECT_EQ(LoadImageStream(&manager, &stream, &kept, nullptr, LOAD_KEEP_PALETTE), 1);

    // The 300-entry palette of a file reaches the caller cut to 256 entries.
    std::wstring name = dir.File(L"hostile.bin");
    // Five bytes, without the null.
    ASSERT_TRUE(WriteWholeFile(name, "HOSTP", 5));
    // The guard lies directly behind the palette, so writing a 257th entry would change it.
    struct {
        LogPalette256 palette;
        uint32_t guard;
    } out;
    out.guard = 0xA5A5A5A5;
    ASSERT_EQ(GetImageFilePaletteW(&manager, name.c_str(), reinterpret_cast<LOGPALETTE*>(&out.palette)), 1);
    EXPECT_EQ(out.palette.palNumEntries, 256);
    // The last of the 256 entries is checked, so cutting the palette short too early fails as
    // well.
    EXPECT_EQ(out.palette.palPalEntry[255].peRed, 255);
    EXPECT_EQ(out.guard, 0xA5A5A5A5u);

    // An animation of INT_MAX frames whose current frame is INT_MIN.
    char anim[6] = "HOSTF";
    CInputMemFile animStream;
    animStream.AttachMemory(anim, sizeof anim);
    CImageFilter animation(&manager);
    ASSERT_EQ(animation.OpenStream(&animStream), 0);
    ASSERT_EQ(animation.SetReadFormat(4, 4, 24, nullptr), 0);
    // 48 bytes: four rows of 4 * 3 = 12, the step given below.
    uint8_t frame[48];
    // Both calls have to return at all: stepping through frames up to INT_MAX, or counting up from
    // INT_MIN, would take practically forever.
    EXPECT_EQ(animation.SeekFrame(frame, 12, 3), 0);
    // A negative frame number is accepted too and does not give an error status.
    EXPECT_EQ(animation.SeekFrame(frame, 12, -7), 0);
}

// Image files and plug-in directories whose names only the UTF-16 calls can spell, and ANSI
// names in the library's conversion code page.
TEST_F(ImageFiles, NamesOutsideTheAnsiCodePage) {
    // Greek and Japanese letters together, which no single Greek or Western code page holds.
    ScratchDirectory plugins(L"images \u03b1\u65e5 ");
    for (const std::wstring& f : FoundNames(ImageDirectory(), L"*.ift"))
        ASSERT_TRUE(CopyFileW((ImageDirectory() + L"\\" + f).c_str(), plugins.File(f).c_str(), FALSE));
    // Declared after the directory and so destroyed before it. Windows does not delete the file of
    // a module that is still loaded.
    CImageFilterMgr foreign;
    foreign.LoadImageFiltersW(plugins.path().c_str(), 0);
    ASSERT_EQ(foreign.GetFilterCount(), 5);

    cSurfaceObject s;
    MakePatterned(&s, 9, 4, 24);
    std::wstring name = dir.File(L"\u03b1\u03b2\u03b3\u65e5\u672c.tny");
    ASSERT_EQ(SaveSurfaceW(&foreign, name.c_str(), &s, kTiny), 1);
    cSurfaceObject loaded;
    ASSERT_EQ(LoadImageFileW(&foreign, name.c_str(), &loaded, nullptr, 0), 1);
    EXPECT_EQ(PixelBytes(&loaded), PixelBytes(&s));
    EXPECT_EQ(CanLoadImageFileW(&foreign, name.c_str()), 1);
    int still = 0;
    EXPECT_EQ(QueryImageFileW(&foreign, name.c_str(), &still), 1);
    CImageFilter context(&foreign);
    cSurfaceObject shown;
    // The file holds a still image, so opening it as an animation has to work for one of those as
    // well.
    EXPECT_EQ(OpenAnimationW(&foreign, name.c_str(), &shown, &context, 0), 1);
    context.Close();

    // The ANSI forms convert with the conversion code page: Greek bytes name Greek letters.
    int previous = SetAnsiCodePage(1253);
    // The bytes are made with code page 1253 here, so the calls below find the file only if they
    // convert with the same page.
    std::string greek = Narrow(dir.File(L"\u03b1\u03b2.tny"), 1253);
    EXPECT_EQ(SaveSurface(&foreign, greek.c_str(), &s, kTiny), 1);
    // Looking the file up by its UTF-16 name shows that the bytes became these Greek letters and
    // not other characters.
    EXPECT_NE(GetFileAttributesW(dir.File(L"\u03b1\u03b2.tny").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(LoadImageFile(&foreign, greek.c_str(), &loaded, nullptr, 0), 1);
    EXPECT_EQ(CanLoadImageFile(&foreign, greek.c_str()), 1);
    EXPECT_EQ(QueryImageFile(&foreign, greek.c_str(), &still), 1);
    LogPalette256 out;
    // The file was found, but a 24-bit image has no palette, so 0 is the right answer here.
    EXPECT_EQ(GetImageFilePalette(&foreign, greek.c_str(), reinterpret_cast<LOGPALETTE*>(&out)), 0);
    CImageFilter ansi(&foreign);
    EXPECT_EQ(ansi.OpenFile(greek.c_str()), 0);
    ansi.Close();
    // The code page belongs to the library and not to this fixture, so it is put back for the
    // tests that run later in the same process.
    SetAnsiCodePage(previous);
}

}  // namespace
