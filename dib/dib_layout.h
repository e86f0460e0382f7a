// Where the parts of a packed device-independent bitmap lie, worked out once from its header and
// checked against the bytes that really follow it. Headers come from files and resources, so
// every size is formed in 64 bits and bounded before anything is read or allocated.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "orvane/types.h"

namespace orv {

// Bytes behind a header whose extent nobody told us (a caller's memory).
constexpr size_t kUnknownExtent = SIZE_MAX;

struct DibLayout {
    int bits;               // the header's bit count
    int depth;              // surface depth: 15 for 5-5-5 words, else the bit count
    int32_t width;
    int32_t height;         // rows, always positive
    bool topDown;           // negative header height
    int32_t pitch;          // bytes per stored row, padded to 4
    uint32_t masks[3];      // red, green, blue with BI_BITFIELDS
    uint32_t masksOffset;   // from the header start; 0 without masks
    uint32_t tableOffset;   // first colour-table entry, from the header start
    uint32_t colourCount;   // entries that describe colours (0 above 8 bits)
    uint32_t pixelOffset;   // first stored row, from the header start
    uint32_t imageBytes;    // pitch x height
};

// How the colour table is placed before the pixels.
enum class DibTable {
    kColoursUsed,  // biClrUsed entries bounded by 2^bits (2^bits when biClrUsed is 0)
    kFull,         // always 2^bits entries
};

// Fills *out for a header the library can use. Bit counts 8, 16, 24 and 32 are accepted, and 1
// and 4 too with acceptPacked (they are widened to 8 bits before anything else sees them);
// BI_BITFIELDS only at 16 and 32 bits with the masks of a surface format. `extent` is the number
// of bytes readable from the header on (kUnknownExtent when not known); everything up to the
// end of the colour table, and with pixelsFollow the pixel rows too, must lie inside it.
bool ReadDibLayout(const BITMAPINFOHEADER* header, size_t extent, DibTable table, bool acceptPacked,
                   bool pixelsFollow, DibLayout* out);

// Row bytes padded to 4 for a width and bit count (15 stored as 16); -1 when out of range.
int64_t DibRowBytes(int64_t width, int bits);
// Header, masks and full colour table of a bit count: 40 + 4 x 2^bits up to 8 bits, 52 for 16
// bits, 40 otherwise.
int DibHeaderBytes(int bits);

}  // namespace orv
