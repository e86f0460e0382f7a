// The owned palettes and tables of a filter object: their sizes and how they are allocated.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "orvane/filter_impl.h"

namespace orv::filters {

// A LOGPALETTE with room for 256 entries.
constexpr size_t kPaletteBytes = 4 + 256 * 4;
constexpr int kMaxPaletteEntries = 256;
constexpr size_t kRemapBytes = 256;
constexpr size_t kInverseBytes = 65536;

// Entries of a palette that may be read: a plug-in's count is clamped to the 256 there is room for.
inline int UsableEntries(const LOGPALETTE* palette) {
    if (!palette) return 0;
    int n = palette->palNumEntries;
    return n > kMaxPaletteEntries ? kMaxPaletteEntries : n;
}

inline const PALETTEENTRY* Entries(const LOGPALETTE* palette) { return palette->palPalEntry; }

// Zeroed blocks from the library's C heap (freed with free), or null.
void* NewZeroed(size_t bytes);
// A copy of bytes bytes of source, or null (also for a null source).
void* Duplicate(const void* source, size_t bytes);
void FreeBlock(void** block);

// The RGB565 key of a colour, the index of inverseTable.
inline unsigned InverseKey(unsigned red, unsigned green, unsigned blue) {
    return ((red & 0xF8u) << 8) | ((green & 0xFCu) << 3) | (blue >> 3);
}

}  // namespace orv::filters
