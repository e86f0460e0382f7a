// BMP files of the kinds the BMP reader takes that stb_image_write does not make: palettized
// (1, 4, 8 bits; uncompressed, RLE8, RLE4; old core header; top-down) and bitfield ones with
// V4 or V5 headers and an alpha mask.
#pragma once

#include "test_image.h"

namespace plugin_test {

enum class BmpCoding { kRgb, kRle8, kRle4 };

struct PalettizedBmp {
    int bits = 8;  // 1, 4 or 8
    BmpCoding coding = BmpCoding::kRgb;
    int infoSize = 40;  // 12 for the old core header
    bool topDown = false;
};

Bytes MakePalettizedBmp(const IndexedImage& image, const PalettizedBmp& kind);

// 16-bit 5-6-5 or 32-bit 8-8-8-8 with an alpha mask, in a header of infoSize 40 (masks after
// it), 108 or 124 bytes.
Bytes MakeBitfieldsBmp(const TestImage& image, int bits, int infoSize);

// The file and info headers of a bottom-up file (for hand-made pixel data).
Bytes BmpHeaders(int width, int height, int bits, int compression, int infoSize, int colours, uint32_t dataSize);

}  // namespace plugin_test
