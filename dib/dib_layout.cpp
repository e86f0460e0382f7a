/*
 * Turns a bitmap header into checked offsets and sizes, so that other code can find the masks,
 * colour table and rows without redoing the arithmetic. ReadDibLayout checks the header, has
 * DepthOf match bit count and masks to a surface depth, sizes the rows with DibRowBytes, and then
 * places the table and pixels. It fills a local record and copies it out only at the end, so a
 * refused header leaves the caller's record untouched.
 */
#include "dib/dib_layout.h"

#include <string.h>

#include "surface/surface_size.h"

namespace orv {

namespace {

constexpr uint32_t kInfoHeaderBytes = 40;
// Later header versions carry the masks inside the header from byte 40 on.
constexpr uint32_t kMasksInsideFrom = 52;
constexpr uint32_t kLargestHeader = 124;

// The surface depth of a bit count and compression; 0 when no surface format matches.
int DepthOf(int bits, uint32_t compression, const uint32_t* m, bool acceptPacked) {
    const bool fields = compression == BI_BITFIELDS;
    switch (bits) {
        case 1:
        case 4:
            return acceptPacked && !fields ? bits : 0;
        case 8:
        case 24:
            return fields ? 0 : bits;
        case 16:
            // Plain 16-bit words are 5-5-5, which the surfaces call depth 15; only explicit 5-6-5
            // masks give 16.
            if (!fields) return 15;
            if (m[0] == 0x7C00 && m[1] == 0x03E0 && m[2] == 0x001F) return 15;
            if (m[0] == 0xF800 && m[1] == 0x07E0 && m[2] == 0x001F) return 16;
            return 0;
        case 32:
            if (!fields) return 32;
            return m[0] == 0xFF0000 && m[1] == 0x00FF00 && m[2] == 0x0000FF ? 32 : 0;
        default:
            return 0;
    }
}

}  // namespace

int64_t DibRowBytes(int64_t width, int bits) {
    if (width < 0 || bits < 0 || bits > 32 || width > INT32_MAX) return -1;
    if (bits == 15) bits = 16;
    // Rounds up to whole 4-byte units: 5 pixels at 24 bits are 120 bits, (120 + 31) / 8 = 18, and
    // clearing the low two bits gives 16.
    return ((width * bits + 31) / 8) & ~int64_t{3};
}

int DibHeaderBytes(int bits) {
    if (bits == 16) return 52;
    if (bits < 0 || bits > 8) return 40;
    return 40 + 4 * (1 << bits);
}

bool ReadDibLayout(const BITMAPINFOHEADER* h, size_t extent, DibTable table, bool acceptPacked, bool pixelsFollow,
                   DibLayout* out) {
    if (!h || extent < kInfoHeaderBytes) return false;
    const uint32_t headerBytes = h->biSize;
    if (headerBytes < kInfoHeaderBytes || headerBytes > kLargestHeader || headerBytes > extent) return false;
    if (h->biCompression != BI_RGB && h->biCompression != BI_BITFIELDS) return false;
    // INT32_MIN is refused because negating it for a top-down bitmap would overflow.
    if (h->biWidth < 1 || h->biHeight == 0 || h->biHeight == INT32_MIN) return false;

    DibLayout d = {};
    d.bits = h->biBitCount;
    uint32_t afterHeader = headerBytes;
    if (h->biCompression == BI_BITFIELDS) {
        // With a 40-byte header the masks follow it and the table starts at 52; a 108-byte header
        // holds them at 40 and the table starts at 108.
        d.masksOffset = headerBytes >= kMasksInsideFrom ? kInfoHeaderBytes : headerBytes;
        if (d.masksOffset + 12 > extent) return false;
        memcpy(d.masks, reinterpret_cast<const uint8_t*>(h) + d.masksOffset, sizeof d.masks);
        if (headerBytes < kMasksInsideFrom) afterHeader += 12;
    }
    d.depth = DepthOf(d.bits, h->biCompression, d.masks, acceptPacked);
    if (d.depth == 0) return false;

    d.width = h->biWidth;
    d.topDown = h->biHeight < 0;
    d.height = d.topDown ? -h->biHeight : h->biHeight;
    const int64_t rowBytes = DibRowBytes(d.width, d.bits);
    if (rowBytes < 1 || rowBytes > INT32_MAX) return false;
    const int64_t image = rowBytes * d.height;
    if (!FitsAllocation(image)) return false;
    d.pitch = static_cast<int32_t>(rowBytes);
    d.imageBytes = static_cast<uint32_t>(image);

    uint32_t placed = 0;
    if (d.bits <= 8) {
        const uint32_t full = 1u << d.bits;
        // With 8 bits, a 40-byte header and biClrUsed 16, the pixels start at 40 + 64 = 104, or at
        // 1064 with kFull.
        const uint32_t used = h->biClrUsed == 0 || h->biClrUsed > full ? full : h->biClrUsed;
        placed = table == DibTable::kFull ? full : used;
        d.colourCount = placed;
    }
    d.tableOffset = afterHeader;
    d.pixelOffset = afterHeader + 4 * placed;
    if (d.pixelOffset > extent) return false;
    // Added in 64 bits, as a 32-bit sum could wrap and pass.
    if (pixelsFollow && static_cast<uint64_t>(d.pixelOffset) + d.imageBytes > extent) return false;
    *out = d;
    return true;
}

}  // namespace orv
