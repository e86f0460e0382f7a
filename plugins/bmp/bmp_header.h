// The headers of a BMP file, read and checked before anything is decoded.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "orvane/config.h"

namespace orv::plugins::bmp {

enum Compression { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3 };

struct BmpHeader {
    int width = 0;
    int height = 0;  // rows, always positive
    bool topDown = false;
    int bitsPerPixel = 0;
    int compression = kRgb;
    int infoSize = 0;         // 12 (the old core header), 40, 56, 108 or 124
    uint32_t dataOffset = 0;  // where the pixels start
    size_t rowBytes = 0;      // an uncompressed row with its padding
    // Files of 8 bits or fewer a pixel: the palette, at most 256 entries, never empty.
    int paletteCount = 0;
    PALETTEENTRY palette[256] = {};

    bool Indexed() const { return bitsPerPixel <= 8; }
};

// 1 when the bytes start like a BMP file.
bool LooksLikeBmp(const uint8_t* data, size_t size);

// Reads and checks the file and info headers and the palette: known header and compression
// kinds, sizes inside the plug-ins' bounds, a palette and pixel data that lie inside the file
// (all rows of an uncompressed one). Status.
int ParseBmpHeader(const uint8_t* data, size_t size, BmpHeader* out);

}  // namespace orv::plugins::bmp
