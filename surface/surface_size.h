// Sizes of pixel and alpha allocations. Widths and heights come from files and callers, so every
// product is formed in 64 bits and checked before it reaches an allocator.
#pragma once

#include <stdint.h>

namespace orv {

// Largest block a pixel allocation may ask for (with room for alignment slack).
constexpr int64_t kMaxAllocation = 0x7FFFFFF0;

inline bool FitsAllocation(int64_t bytes) { return bytes >= 0 && bytes <= kMaxAllocation; }

// Row size padded to 4 bytes for a storage width in bits per pixel; false when it cannot be held.
inline bool PaddedPitch(int width, int bitsPerPixel, int32_t* pitch) {
    if (width < 1) return false;
    int64_t bytes = ((static_cast<int64_t>(width) * bitsPerPixel + 31) & ~int64_t{31}) / 8;
    if (bytes > INT32_MAX) return false;
    *pitch = static_cast<int32_t>(bytes);
    return true;
}

// Total bytes of height rows of pitch bytes plus slack; false when out of reach.
inline bool PixelBytes(int32_t pitch, int height, int64_t slack, int64_t* total) {
    if (height < 1 || pitch < 1) return false;
    int64_t bytes = static_cast<int64_t>(pitch) * height + slack;
    if (!FitsAllocation(bytes)) return false;
    *total = bytes;
    return true;
}

}  // namespace orv
