// The exported size and layout functions of packed bitmaps, and the surface's own DIB size.
#include "orvane/dib.h"
#include "orvane/surface.h"
#include "dib/dib_layout.h"
#include "platform/diag.h"

extern "C" {

int ORVANE_CDECL DIBHeaderSize(int bits) { return orv::DibHeaderBytes(bits); }

int ORVANE_CDECL DIBPitch(int width, int bits) {
    int64_t pitch = orv::DibRowBytes(width, bits);
    if (pitch < 0 || pitch > INT32_MAX)
        return ORV_REFUSE(kDib, "DIBPitch: no rows of %d pixels at %d bits", width, bits);
    return static_cast<int>(pitch);
}

// A top-down bitmap (negative height) takes as many bytes as a bottom-up one.
int ORVANE_CDECL DIBSize(int width, int height, int bits) {
    int64_t pitch = orv::DibRowBytes(width, bits);
    if (pitch < 0) return ORV_REFUSE(kDib, "DIBSize: no rows of %d pixels at %d bits", width, bits);
    int64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
    int64_t total = orv::DibHeaderBytes(bits) + pitch * rows;
    if (total > INT32_MAX)
        return ORV_REFUSE(kDib, "DIBSize: a %dx%d bitmap at %d bits is too large", width, height, bits);
    return static_cast<int>(total);
}

void* ORVANE_CDECL DIBPixelAddress(const BITMAPINFOHEADER* header) {
    if (!header) return ORV_REFUSE(kDib, "DIBPixelAddress: header is null");
    const uint8_t* start = reinterpret_cast<const uint8_t*>(header);
    orv::DibLayout d;
    if (orv::ReadDibLayout(header, orv::kUnknownExtent, orv::DibTable::kColoursUsed, true, false, &d))
        return const_cast<uint8_t*>(start) + d.pixelOffset;
    // A header the library cannot wrap still gets the plain packed-bitmap arithmetic (header,
    // colour table or masks, then pixels), bounded.
    const int bits = header->biBitCount;
    uint32_t offset = 40;
    if (bits <= 8) {
        const uint32_t full = 1u << bits;
        offset += 4 * (header->biClrUsed == 0 || header->biClrUsed > full ? full : header->biClrUsed);
    } else if (header->biCompression == BI_BITFIELDS) {
        offset += 12;
    }
    return const_cast<uint8_t*>(start) + offset;
}

}  // extern "C"

int cSurfaceObject::GetDIBSize() {
    return DIBSize(implementation->width, implementation->height, implementation->depth);
}
