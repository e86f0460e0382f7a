// The header of a TGA file, checked before anything is decoded. TGA has no signature, so the
// header's fields themselves must look like one of the kinds stb_image reads.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace orv::plugins::tga {

constexpr size_t kHeaderSize = 18;

struct TgaHeader {
    int width = 0;
    int height = 0;
    int imageType = 0;  // 1 colour-mapped, 2 true colour, 3 grey; + 8 run-length coded
    int bitsPerPixel = 0;
    int alphaBits = 0;  // the descriptor's attribute bits: 0 means the fourth byte is not alpha
    int idLength = 0;   // bytes of the identification field after the header
    // The colour map: the file stores mapLength entries of mapEntryBytes, for the pixel values
    // mapFirst .. mapFirst + mapLength - 1 (none without a map).
    int mapFirst = 0;
    int mapLength = 0;
    int mapEntryBytes = 0;
};

// 1 when the first kHeaderSize bytes hold a header stb_image would take.
bool LooksLikeTga(const uint8_t* data, size_t size);

// Checks the header, a size inside the plug-ins' bounds, and for uncompressed files that every
// pixel (and the colour map's stored entries) is there: a file cut short is refused. Status.
int ParseTgaHeader(const uint8_t* data, size_t size, TgaHeader* out);

}  // namespace orv::plugins::tga
