/*
 * Turns format codes into depths and byte counts, which the export, bitmap and stretch code use to
 * size buffers and find rows. Codes that cannot be stored give 0 bytes per pixel and per row, so
 * callers test IsStorableCode or the pixel size first.
 */
#include "banks/image_layout.h"

namespace orv {

int DepthOfCode(int code) {
    static const int kDepths[ORV_CODE_32BIT + 1] = {0, 1, 4, 8, 24, 4, 15, 16, 32};
    return code >= ORV_CODE_DEFAULT && code <= ORV_CODE_32BIT ? kDepths[code] : 0;
}

int PixelBytesOfCode(int code) {
    switch (code) {
        case ORV_CODE_8BIT:
            return 1;
        case ORV_CODE_15BIT:
        case ORV_CODE_16BIT:
            return 2;
        case ORV_CODE_24BIT:
            return 3;
        case ORV_CODE_32BIT:
            return 4;
        default:
            return 0;
    }
}

bool IsStorableCode(int code) { return PixelBytesOfCode(code) != 0; }

int64_t StoredRowBytes(int code, int width) {
    const int64_t w = width;
    switch (code) {
        case ORV_CODE_8BIT:
            return (w + 1) & ~int64_t{1};
        case ORV_CODE_24BIT:
            // Width 5 makes three pairs of 6 bytes, 18 in all.
            return ((w + 1) >> 1) * 6;
        case ORV_CODE_15BIT:
        case ORV_CODE_16BIT:
            return 2 * w;
        case ORV_CODE_32BIT:
            return 4 * w;
        default:
            return 0;
    }
}

// Rounds up to a multiple of 4: width 5 gives 8.
int64_t AlphaRowBytes(int width) { return (int64_t{width} + 3) & ~int64_t{3}; }

int64_t StoredImageBytes(int code, int width, int height, bool alpha) {
    if (width < 0 || height < 0) return -1;
    int64_t bytes = StoredRowBytes(code, width) * height;
    if (alpha) bytes += AlphaRowBytes(width) * height;
    // Room for the item header and the rounding of the item block.
    return bytes > INT32_MAX - 1024 ? -1 : bytes;
}

}  // namespace orv
