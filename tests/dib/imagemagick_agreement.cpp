// The BMP reader against files that ImageMagick wrote and decoded (make_bmp_files.py, run by
// the test fixture in the working directory): every variant the library reads gives the same
// pixels, the others are refused with the unusable-bitmap status and leave the surface empty.
// Under Windows the files go through the exported file loader; the host build runs the same
// reader over the file's bytes (and under the sanitizers).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "orvane/dib.h"
#include "orvane/surface.h"
#if !defined(_WIN32)
#  include <stdlib.h>

#  include "dib/dib_import.h"
#  include "dib/dib_reader.h"
#endif

namespace {

std::vector<uint8_t> ReadAll(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

BOOL Load(cSurfaceObject& s, const std::string& name) {
#if defined(_WIN32)
    return s.LoadBMP(name.c_str(), DIB_LOAD_RAWPALETTE);
#else
    std::vector<uint8_t> bytes = ReadAll(name);
    orv::MemoryByteSource source(bytes.data(), bytes.size());
    uint8_t* packed = nullptr;
    size_t size = 0;
    s.status = orv::ReadPackedDib(source, static_cast<int>(bytes.size()), &packed, &size);
    if (s.status) return 0;
    BOOL ok = orv::ImportDib(&s, reinterpret_cast<BITMAPINFOHEADER*>(packed), size, nullptr, DIB_LOAD_RAWPALETTE);
    free(packed);
    return ok;
#endif
}

struct Case {
    std::string name;
    int width, height;
    bool read;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    std::ifstream in("cases.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Case c;
        std::string verdict;
        if (fields >> c.name >> c.width >> c.height >> verdict) cases.push_back({c.name, c.width, c.height, verdict == "read"});
    }
    return cases;
}

int ExpectedDepth(const std::string& name) {
    if (name.rfind("bits16_555", 0) == 0) return 15;
    if (name.rfind("bits16_565", 0) == 0) return 16;
    if (name.rfind("bits24", 0) == 0) return 24;
    if (name.rfind("bits32", 0) == 0) return 32;
    return 8;
}

// The bits of each channel that a depth stores.
uint32_t KeptBits(int depth, uint8_t r, uint8_t g, uint8_t b) {
    if (depth == 15) return ORV_RGB(r >> 3, g >> 3, b >> 3);
    if (depth == 16) return ORV_RGB(r >> 3, g >> 2, b >> 3);
    return ORV_RGB(r, g, b);
}

TEST(ImageMagickAgreement, EveryVariantReadsAsImageMagickDecodesItAndTheOthersAreRefused) {
    const std::vector<Case> cases = Cases();
    ASSERT_GE(cases.size(), 15u) << "the fixture made no case list";
    int compared = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cSurfaceObject s;
        BOOL loaded = Load(s, c.name + ".bmp");
        if (!c.read) {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(s.status, SURFACE_ERR_NO_DC);
            EXPECT_FALSE(s.IsValid());
            continue;
        }
        ASSERT_TRUE(loaded) << std::hex << s.status;
        const int depth = ExpectedDepth(c.name);
        ASSERT_EQ(s.GetDepth(), depth);
        ASSERT_EQ(s.GetWidth(), c.width);
        ASSERT_EQ(s.GetHeight(), c.height);
        const std::vector<uint8_t> expected = ReadAll(c.name + ".rgba");
        ASSERT_EQ(expected.size(), size_t(c.width) * c.height * 4);
        // A 4-bit value 0 keeps index 0 of the widened image, the surface palette's entry 0, so
        // the file's colour 0 does not show; ImageMagick shows that colour there.
        const std::vector<uint8_t> file = ReadAll(c.name + ".bmp");
        const OrvColour fileColour0 = ORV_RGB(file[54 + 2], file[54 + 1], file[54]);
        const bool fourBit = c.name == "bits4";
        const bool alpha = c.name == "bits32";
        EXPECT_EQ(s.HasAlphaChannel(), alpha);
        int mismatches = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const uint8_t* e = &expected[(size_t(y) * c.width + x) * 4];
                OrvColour got = 0;
                ASSERT_TRUE(s.GetPixel(x, y, &got));
                OrvColour want = ORV_RGB(e[0], e[1], e[2]);
                if (fourBit && s.GetPixelIndexFast(x, y) == 0) {
                    EXPECT_EQ(want, fileColour0) << x << "," << y;
                    want = s.GetPaletteColour(0);
                }
                const bool same = KeptBits(depth, ORV_RED(got), ORV_GREEN(got), ORV_BLUE(got)) ==
                                  KeptBits(depth, ORV_RED(want), ORV_GREEN(want), ORV_BLUE(want));
                if (alpha && s.GetAlphaChannel()[y * s.GetAlphaRowStep() + x] != e[3]) ++mismatches;
                if (!same && ++mismatches < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got << " against " << want;
            }
        }
        EXPECT_EQ(mismatches, 0);
        ++compared;
    }
    EXPECT_EQ(compared, 11);
}

}  // namespace
