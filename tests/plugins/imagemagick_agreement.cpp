// The GIF and TGA readers against files that ImageMagick wrote (make_imagemagick_files.py, run
// by the test fixture in the working directory): animations whose frames reach past the
// screen, and colour-mapped TGAs whose map starts above entry 0. Every frame must give the
// pixels ImageMagick composes from the same file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "orvane/filters.h"
#include "plugin_env.h"
#include "test_image.h"

namespace {

using namespace plugin_test;

Bytes ReadAll(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Case {
    std::string name, file;
    int width = 0, height = 0, frames = 0;
};

std::vector<Case> Cases() {
    std::ifstream in("cases.txt");
    std::vector<Case> cases;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Case c;
        if (fields >> c.name >> c.file >> c.width >> c.height >> c.frames) cases.push_back(c);
    }
    return cases;
}

// The first pixel that differs, or "". Where both are wholly transparent the colour does not
// matter: ImageMagick keeps the colour of a transparent index there, stb black.
std::string FirstDifference(const uint8_t* expected, const uint8_t* got, int width, int height) {
    for (int i = 0; i < width * height; ++i) {
        const uint8_t *e = expected + i * 4, *g = got + i * 4;
        if (e[3] == 0 && g[3] == 0) continue;
        if (e[0] != g[0] || e[1] != g[1] || e[2] != g[2] || e[3] != g[3]) {
            std::ostringstream s;
            s << "pixel (" << i % width << ", " << i / width << "): ImageMagick " << int(e[0]) << "," << int(e[1])
              << "," << int(e[2]) << "," << int(e[3]) << ", the plug-in " << int(g[0]) << "," << int(g[1]) << ","
              << int(g[2]) << "," << int(g[3]);
            return s.str();
        }
    }
    return "";
}

TEST(ImageMagickAgreement, FramesPastTheScreenAndMapsAboveZeroReadAsImageMagickReadsThem) {
    const std::vector<Case> cases = Cases();
    ASSERT_EQ(cases.size(), 6u) << "cases.txt is missing or short: the fixture makes it with ImageMagick";
    PluginEnv env;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes reference = ReadAll(c.name + ".rgba");
        const size_t frameBytes = static_cast<size_t>(c.width) * c.height * 4;
        ASSERT_EQ(reference.size(), frameBytes * c.frames);
        CImageFilter context(&env.manager);
        ASSERT_EQ(env.Open(&context, ReadAll(c.file)), 0);
        EXPECT_EQ(context.GetWidth(), c.width);
        EXPECT_EQ(context.GetHeight(), c.height);
        EXPECT_EQ(context.GetFrameCount(), c.frames);
        std::vector<uint8_t> pixels(frameBytes), alpha(frameBytes / 4), got(frameBytes);
        for (int n = 0; n < c.frames; ++n) {
            SCOPED_TRACE(testing::Message() << "frame " << n);
            ASSERT_EQ(
                context.ReadImage(pixels.data(), c.width, c.height, c.width * 4, 32, nullptr, alpha.data(), c.width),
                0);
            for (size_t i = 0; i < alpha.size(); ++i) {
                got[i * 4 + 0] = pixels[i * 4 + 2];
                got[i * 4 + 1] = pixels[i * 4 + 1];
                got[i * 4 + 2] = pixels[i * 4 + 0];
                got[i * 4 + 3] = context.HasAlpha() ? alpha[i] : 255;
            }
            EXPECT_EQ(FirstDifference(reference.data() + frameBytes * n, got.data(), c.width, c.height), "");
        }
        context.Close();
    }
}

}  // namespace
