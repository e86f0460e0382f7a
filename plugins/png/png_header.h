// The chunk structure of a PNG file, checked before anything is inflated.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace orv::plugins::png {

struct PngHeader {
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colourType = 0;
};

// 1 when the bytes start with the PNG signature.
bool LooksLikePng(const uint8_t* data, size_t size);

// Checks the signature, an IHDR first with a size inside the plug-ins' bounds and a valid
// depth and colour type, and that every chunk lies inside the file up to IEND with image data
// before it (the first image data chunk not empty): a file cut short anywhere is refused.
// Status.
int ParsePngHeader(const uint8_t* data, size_t size, PngHeader* out);

}  // namespace orv::plugins::png
