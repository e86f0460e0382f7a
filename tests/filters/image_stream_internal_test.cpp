// Loading and saving through memory streams on the host under the sanitizers, with the tiny
// format's filter inserted as a manager entry: round trips, truncated and lying files, and the
// previous-frame copies of animation frames whose row step changes.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "filters/filter_entry.h"
#include "filters/plugins/tiny_format.h"
#include "image_test_util.h"
#include "orvane/filters.h"

namespace {

using namespace image_test;

// Runs the manager, the save and load contexts and the tiny filter together in memory, without a
// plug-in library for the format. The fixture inserts a hand-built entry whose callbacks lead to
// the filter; Save turns a surface into bytes and Load reads such bytes into another surface. The
// tests then compare pixels, damage the bytes, or write frames directly through a CImageFilter.
// Each test gets a fresh fixture and so its own manager.
const int kTiny = ORV_FILTER_ID('T', 'I', 'N', 'Y');

void* ORVANE_CDECL CreateTiny(int) { return tiny::NewFilter({kTiny, FILTER_SAVE_ALL}); }
int ORVANE_CDECL CanReadTiny(CInputFile* s) { return tiny::CanRead(s); }

class ImageStreams : public testing::Test {
protected:
    void SetUp() override {
        manager.LoadFiltersW(nullptr, nullptr, 0);
        auto* e = static_cast<FilterEntry*>(calloc(1, sizeof(FilterEntry)));
        e->filterID = kTiny;
        e->create = CreateTiny;
        e->canRead = CanReadTiny;
        ASSERT_TRUE(orv::filters::InsertByPriority(manager.list, e));
    }
    // The surface written into memory as one tiny image.
    std::vector<uint8_t> Save(cSurfaceObject* s) {
        CImageFilter context(&manager);
        EXPECT_EQ(context.SelectFilterByID(kTiny), 1);
        COutputMemFile out;
        out.Allocate(0);
        uint8_t* pixels = s->Lock();
        const LOGPALETTE* palette = s->GetDepth() == 8 ? reinterpret_cast<const LOGPALETTE*>(s->GetPalette()) : nullptr;
        // The null pointer and the 0 after the palette mean neither an alpha plane nor a
        // transparent colour, so the header's flags stay clear.
        EXPECT_EQ(context.filter->SaveImage(&out, pixels, s->GetWidth(), s->GetHeight(), s->GetDepth(), s->GetRowStep(),
                                            palette, nullptr, 0),
                  0);
        s->Unlock(pixels);
        std::vector<uint8_t> bytes(out.base, out.base + out.GetLength());
        return bytes;
    }
    int Load(std::vector<uint8_t>& bytes, cSurfaceObject* s, int flags = 0) {
        CInputMemFile in;
        in.AttachMemory(bytes.data(), static_cast<int>(bytes.size()));
        return LoadImageStream(&manager, &in, s, nullptr, flags);
    }
    CImageFilterMgr manager;
};

TEST_F(ImageStreams, EveryDepthRoundTripsThroughMemory) {
    for (int depth : {8, 15, 16, 24, 32}) {
        SCOPED_TRACE(depth);
        cSurfaceObject s, back;
        // The depth doubles as the seed, so the first pixel byte equals it: 24 in the 24-bit
        // image. The transparency checks below need that non-zero corner. A 24-bit row is 37 * 3 =
        // 111 bytes, not a multiple of four.
        MakePatterned(&s, 37, 5, depth, depth);
        std::vector<uint8_t> bytes = Save(&s);
        ASSERT_EQ(Load(bytes, &back), 1);
        EXPECT_EQ(PixelBytes(&back), PixelBytes(&s));
        // Into an 8-bit surface that keeps its depth and palette.
        cSurfaceObject kept;
        MakePatterned(&kept, 3, 3, 8);
        ASSERT_EQ(Load(bytes, &kept, LOAD_KEEP_DEPTH | LOAD_KEEP_PALETTE), 1);
        EXPECT_EQ(kept.GetDepth(), 8);
        EXPECT_EQ(kept.GetWidth(), 37);
        // The top-left pixel of the image (not 0 at any depth) is the transparent colour,
        // wherever the surface's origin puts it in logical coordinates.
        cSurfaceObject shifted;
        shifted.SetOrigin(3, 2);
        // The saved header carries no transparent colour, so the one checked here can only come
        // from the load flag.
        ASSERT_EQ(Load(bytes, &shifted, LOAD_TRANSPARENT_TOPLEFT), 1);
        if (depth == 8) {
            EXPECT_EQ(shifted.GetTransparentPixel(), static_cast<uint32_t>(shifted.GetPixelIndexFast(0, 0)));
        } else {
            OrvColour topLeft = 0;
            // GetPixel takes logical coordinates: with the origin at (3, 2), this is the corner
            // pixel that GetPixelIndexFast(0, 0) reads in the 8-bit branch.
            ASSERT_TRUE(shifted.GetPixel(3, 2, &topLeft));
            EXPECT_NE(topLeft & 0xFFFFFF, 0u);
            EXPECT_EQ(shifted.GetTransparentColour() & 0xFFFFFF, topLeft & 0xFFFFFF);
        }
    }
}

// Cut anywhere and with lying header fields, a file fails cleanly.
TEST_F(ImageStreams, TruncatedAndLyingFilesFail) {
    cSurfaceObject s;
    MakePatterned(&s, 9, 4, 24);
    const std::vector<uint8_t> good = Save(&s);
    // Starts with an empty file and stops short of the whole one. A cut can fall in the file
    // header, the frame header or a pixel row, and each of those reads has its own failure return.
    for (size_t cut = 0; cut < good.size(); cut += 7) {
        std::vector<uint8_t> bytes(good.begin(), good.begin() + cut);
        cSurfaceObject out;
        EXPECT_EQ(Load(bytes, &out), 0) << "cut at " << cut;
    }
    // Each entry overwrites four header bytes with a value outside the ranges BeginRead checks,
    // such as 257 palette entries against a limit of 256, or a depth of 12.
    const struct {
        size_t offset;
        int32_t value;
    } lies[] = {{8, 0},  {8, -1}, {8, 0x7FFFFFFF}, {12, 1 << 20}, {16, 12},
                {16, 4}, {20, 0}, {20, 1 << 30},   {60, 257},     {60, -5}};
    for (const auto& lie : lies) {
        std::vector<uint8_t> bytes = good;
        memcpy(bytes.data() + lie.offset, &lie.value, 4);
        cSurfaceObject out;
        EXPECT_EQ(Load(bytes, &out), 0) << "offset " << lie.offset << " value " << lie.value;
    }
}

TEST_F(ImageStreams, PreviousFrameCopiesFollowGrowingRowSteps) {
    CImageFilter context(&manager);
    ASSERT_EQ(context.SelectFilterByID(kTiny), 1);
    COutputMemFile out;
    out.Allocate(0);
    ASSERT_EQ(context.BeginSaveStream(&out, 5, 3, 32, 0, 0, 0, 0, 0, 0), 0);
    // Both blocks hold three rows: 20 bytes are exactly five 32-bit pixels, while 64 leave 44
    // bytes of padding.
    std::vector<uint8_t> small(3 * 20, 1), large(3 * 64, 2);
    ASSERT_EQ(context.WriteFrameData(small.data(), 5, 3, 20, 32, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(context.previousFrameSize, 60u);
    // The filter digests the previous frame with the new frame's row step, so a 60-byte copy can't
    // serve a step of 64: its third row would start at byte 128.
    ASSERT_EQ(context.WriteFrameData(large.data(), 5, 3, 64, 32, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(context.previousFrameSize, 192u) << "reallocated for the larger block";
    // A negative step starts at the last row, byte 128, and walks back to bytes 64 and 0.
    ASSERT_EQ(context.WriteFrameData(large.data() + 128, 5, 3, -64, 32, 0, 0, 0, 0, 0), 0);
    ASSERT_EQ(context.WriteFrameData(small.data(), 5, 3, 20, 32, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(context.previousFrameSize, 60u);
    EXPECT_EQ(context.BeginSaveStream(nullptr, 5, 3, 32, 0, 0, 0, 0, 0, 0), FILTER_ERR_NO_STREAM);
    EXPECT_EQ(context.Close(), 0);
    EXPECT_EQ(context.previousFrame, nullptr);

    // Read back: four frames of the first frame's size.
    std::vector<uint8_t> bytes(out.base, out.base + out.GetLength());
    CInputMemFile in;
    in.AttachMemory(bytes.data(), static_cast<int>(bytes.size()));
    CImageFilter reader(&manager);
    ASSERT_EQ(reader.OpenStream(&in), 0);
    EXPECT_EQ(reader.GetFrameCount(), 4);
    uint8_t pixels[5 * 3 * 4];
    for (int i = 0; i < 4; ++i) ASSERT_EQ(reader.ReadImage(pixels, 5, 3, 20, 32, nullptr, nullptr, 0), 0);
    // The fourth frame came from small, hence 1; the second or third would give 2.
    EXPECT_EQ(pixels[0], 1);
}

}  // namespace
