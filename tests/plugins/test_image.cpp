/*
 * Generates the images used as test input and as the expected result. Pixels follow from position
 * and seed by fixed arithmetic, so calling again with the same arguments gives the same image, and
 * IndexedPattern's output becomes comparable colours through Expanded.
 */
#include "test_image.h"

namespace plugin_test {

TestImage Pattern(int width, int height, int seed, bool withAlpha) {
    TestImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.At(x, y);
            // The casts wrap modulo 256: with seed 1, pixel (36, 4) has red 252 + 12 + 1 = 265,
            // stored as 9.
            p[0] = static_cast<uint8_t>(x * 7 + y * 3 + seed);
            p[1] = static_cast<uint8_t>(x * 13 + y * 29 + seed * 5);
            p[2] = static_cast<uint8_t>(255 - x * 5 - y * 17 + seed * 3);
            p[3] = withAlpha ? static_cast<uint8_t>(x * 11 + y * 19 + seed) : 255;
        }
    }
    return image;
}

TestImage IndexedImage::Expanded() const {
    TestImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (size_t i = 0; i < indices.size(); ++i) {
        const size_t c = static_cast<size_t>(indices[i]) * 3;
        // An index past the end of the palette becomes black instead of reading outside it.
        for (int k = 0; k < 3; ++k) image.rgba[i * 4 + k] = c + k < paletteRgb.size() ? paletteRgb[c + k] : 0;
        image.rgba[i * 4 + 3] = 255;
    }
    return image;
}

// colours must be from 1 to 256, as it is the divisor below and indices are single bytes. Since 37
// is odd, the red values do not repeat within 256 entries.
IndexedImage IndexedPattern(int width, int height, int colours, int seed) {
    IndexedImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height), {}};
    for (int i = 0; i < colours; ++i) {
        image.paletteRgb.push_back(static_cast<uint8_t>(i * 37 + seed));
        image.paletteRgb.push_back(static_cast<uint8_t>(i * 91 + 7));
        image.paletteRgb.push_back(static_cast<uint8_t>(255 - i * 53));
    }
    // x / 3 makes runs of three equal indices: with 2 colours and seed 1, the top row starts 1, 1,
    // 1, 0, 0, 0.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.indices[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>((x / 3 + y * 5 + seed) % colours);
    return image;
}

TestImage Opaque(TestImage image) {
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

}  // namespace plugin_test
