// Every writer at every depth it writes, read back through its reader: the same pixels, the
// same palette, the alpha plane, from top-down and bottom-up source rows.
#include <gtest/gtest.h>

#include <string.h>

#include "orvane/filters.h"
#include "plugin_env.h"
#include "surface_images.h"
#include "test_image.h"

namespace {

using namespace plugin_test;

// Checks the BMP and PNG writers by saving generated images to bytes in memory, loading those
// bytes into a fresh surface and comparing it with the image they came from. Most sources are
// surfaces filled by FillSurface and saved with SaveSurfacePixels; the bottom-up test and the
// refusal test hand raw buffers to the save call instead. The sizes matter for row padding: at 24
// bits, widths 1, 7, 9 and 37 give rows of 3, 21, 27 and 111 bytes, which BMP must pad to a
// multiple of four, while width 8 gives 24 and needs none.
const int kSizes[][2] = {{1, 1}, {7, 3}, {8, 2}, {9, 4}, {37, 5}};

struct WriterCase {
    int filterID;
    int depth;
    bool alphaPlane;
    int loadedDepth;  // opaque 32-bit files come back as 24-bit images
};

// gtest builds a new fixture for each test, so the cases inside one test share env but separate
// tests do not.
class RoundTrip : public testing::Test {
protected:
    PluginEnv env;
};

TEST_F(RoundTrip, TrueColourWritersGiveBackEveryPixel) {
    const WriterCase cases[] = {
        {kBmp, 24, false, 24}, {kBmp, 32, true, 32}, {kBmp, 32, false, 24},
        {kPng, 24, false, 24}, {kPng, 32, true, 32}, {kPng, 32, false, 24},
    };
    for (const WriterCase& c : cases) {
        for (const auto& size : kSizes) {
            SCOPED_TRACE(testing::Message() << "filter " << std::hex << c.filterID << std::dec << " depth " << c.depth
                                            << (c.alphaPlane ? " with alpha " : " ") << size[0] << "x" << size[1]);
            // Without an alpha plane Pattern sets alpha to 255, and SurfaceImage also reports 255
            // for a surface that has none, so one comparison serves opaque and translucent cases.
            const TestImage image = Pattern(size[0], size[1], c.depth, c.alphaPlane);
            cSurfaceObject source;
            FillSurface(&source, image, c.depth, c.alphaPlane);
            Bytes file;
            ASSERT_EQ(SaveSurfacePixels(env, c.filterID, &source, c.depth, &file), 0);
            cSurfaceObject loaded;
            int id = 0;
            ASSERT_EQ(env.Load(file, &loaded, &id), 1);
            EXPECT_EQ(id, c.filterID);
            EXPECT_EQ(loaded.GetDepth(), c.loadedDepth);
            EXPECT_EQ(loaded.HasAlphaChannel() != 0, c.alphaPlane);
            EXPECT_EQ(Difference(image, SurfaceImage(&loaded)), "");
        }
    }
}

TEST_F(RoundTrip, IndexedBmpKeepsIndicesAndPalette) {
    for (int colours : {2, 16, 200, 256}) {
        for (const auto& size : kSizes) {
            SCOPED_TRACE(testing::Message() << colours << " colours " << size[0] << "x" << size[1]);
            const IndexedImage image = IndexedPattern(size[0], size[1], colours, colours);
            cSurfaceObject source;
            FillSurface(&source, image);
            Bytes file;
            ASSERT_EQ(SaveSurfacePixels(env, kBmp, &source, 8, &file), 0);
            cSurfaceObject loaded;
            ASSERT_EQ(env.Load(file, &loaded), 1);
            ASSERT_EQ(loaded.GetDepth(), 8);
            EXPECT_EQ(SurfaceIndices(&loaded), image.indices);
            // Only the first colours entries are compared; what the loaded palette holds after
            // them is not checked.
            EXPECT_EQ(SurfacePalette(&loaded, colours), image.paletteRgb);
        }
    }
}

TEST_F(RoundTrip, BottomUpSourceRowsAreWrittenTopFirst) {
    const TestImage image = Pattern(9, 4, 3, true);
    for (int filterID : {kBmp, kPng}) {
        SCOPED_TRACE(filterID);
        // The caller's rows stored bottom-up: the first row at the highest address, a negative step.
        const int pitch = 9 * 4;
        // Image row 0 goes to stored row 3, at byte 3 * 36 = 108, and row 3 to byte 0. The fourth
        // byte of each pixel stays 0, because alpha travels in its own plane, flipped the same
        // way.
        std::vector<uint8_t> rows(static_cast<size_t>(pitch) * 4), alpha(9 * 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 9; ++x) {
                const uint8_t* p = image.At(x, y);
                uint8_t* q = &rows[static_cast<size_t>(3 - y) * pitch + x * 4];
                q[0] = p[2];
                q[1] = p[1];
                q[2] = p[0];
                alpha[(3 - y) * 9 + x] = p[3];
            }
        }
        Bytes file;
        // Both pointers name the image's top row, at the end of its buffer, and the steps of -36
        // and -9 walk back towards the start. Passing the buffer start with these steps would read
        // before it.
        ASSERT_EQ(env.Save(filterID, &rows[3 * pitch], 9, 4, 32, -pitch, nullptr, &alpha[3 * 9], -9, &file), 0);
        cSurfaceObject loaded;
        ASSERT_EQ(env.Load(file, &loaded), 1);
        EXPECT_EQ(Difference(image, SurfaceImage(&loaded)), "");
    }
}

TEST_F(RoundTrip, WritersRefuseWhatTheyCannotWrite) {
    // 60 bytes hold 5x3 pixels at 32 bits, so the fixed step of 20 used below stays inside the
    // buffer at every depth listed.
    std::vector<uint8_t> pixels(5 * 3 * 4);
    struct Case {
        int filterID, depth, width;
        const void* pixels;
        int status;
    } cases[] = {
        {kPng, 8, 5, pixels.data(), FILTER_ERR_DEPTH},    {kPng, 16, 5, pixels.data(), FILTER_ERR_DEPTH},
        {kBmp, 15, 5, pixels.data(), FILTER_ERR_DEPTH},   {kBmp, 16, 5, pixels.data(), FILTER_ERR_DEPTH},
        {kBmp, 24, 0, pixels.data(), FILTER_ERR_BAD_ARG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.filterID << " depth " << c.depth << " width " << c.width);
        Bytes file;
        EXPECT_EQ(env.Save(c.filterID, c.pixels, c.width, 3, c.depth, 5 * 4, nullptr, nullptr, 0, &file), c.status);
    }
    // An 8-bit file needs its palette.
    Bytes file;
    // The step of 8 is the 5-byte row rounded up to a multiple of four. Any nonzero status passes
    // here, unlike in the table above.
    EXPECT_NE(env.Save(kBmp, pixels.data(), 5, 3, 8, 8, nullptr, nullptr, 0, &file), 0);
}

}  // namespace
