// Images the plug-in tests make, write and expect back: R, G, B, A bytes, top row first.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

namespace plugin_test {

using Bytes = std::vector<uint8_t>;

struct TestImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // 4 x width x height

    uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Every channel set from the pixel's position and the seed, so rows, columns and channels
// that land in the wrong place show. Opaque unless withAlpha.
TestImage Pattern(int width, int height, int seed, bool withAlpha);

// A palette of count distinct colours and an image of indices into it.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices;
    std::vector<uint8_t> paletteRgb;  // 3 x count
    int count() const { return static_cast<int>(paletteRgb.size() / 3); }
    TestImage Expanded() const;  // the colours the indices stand for
};
IndexedImage IndexedPattern(int width, int height, int colours, int seed);

// The image with every pixel's alpha set to 255.
TestImage Opaque(TestImage image);

}  // namespace plugin_test
