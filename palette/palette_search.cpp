// Colour-to-index conversion: the nearest-entry search, the 15-bit lookup cache and the index
// translation between two palettes.
#include "palette/palette_search.h"

#include <stdlib.h>

#include "surface/pixel_format.h"

namespace orv {

namespace {

constexpr size_t kLookupCacheSize = 32768;

int CachedLookup(PaletteObject* palette, OrvColour colour) {
    uint8_t& slot = palette->lookupCache[ColourKey15(colour)];
    if (slot == 0) slot = static_cast<uint8_t>(NearestEntry(palette->entries, palette->count, colour));
    return slot;
}

bool SameColours(const PaletteObject* a, const PaletteObject* b) {
    for (int i = 0; i < 256; ++i) {
        if (EntryColour(a->entries[i]) != EntryColour(b->entries[i])) return false;
    }
    return true;
}

}  // namespace

int NearestEntry(const PALETTEENTRY* entries, int n, OrvColour colour) {
    colour &= 0xFFFFFFu;
    int first = 0;
    if (n == 256) {
        if (colour == 0) return 0;
        first = 1;
    }
    const int r = ORV_RED(colour), g = ORV_GREEN(colour), b = ORV_BLUE(colour);
    int best = first < n ? first : 0;
    int bestDistance = 0x7FFFFFFF;
    for (int i = first; i < n; ++i) {
        const int dr = entries[i].peRed - r, dg = entries[i].peGreen - g, db = entries[i].peBlue - b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance == 0) return i;
        if (distance <= bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace orv

using orv::EntryColour;
using orv::NearestEntry;

// C++ linkage (see the header).
int ORVANE_CDECL GetNearestPaletteIndex(PaletteObject* palette, OrvColour colour) {
    if (!palette) return 0;
    colour &= 0xFFFFFFu;
    if (colour == 0) return 0;
    // Colours are often given as the exact entry whose number is their red component.
    const int guess = ORV_RED(colour);
    if (guess < palette->count && EntryColour(palette->entries[guess]) == colour) return guess;
    if (palette->lookupCache) return orv::CachedLookup(palette, colour);
    return NearestEntry(palette->entries, palette->count, colour);
}

extern "C" {

BOOL ORVANE_CDECL PreparePaletteCache(PaletteObject* palette) {
    if (!palette) return FALSE;
    if (!palette->lookupCache) {
        palette->lookupCache = static_cast<uint8_t*>(calloc(1, orv::kLookupCacheSize));
        if (!palette->lookupCache) return FALSE;
    }
    // Entries past the count are not colours of this palette: they must never be answered.
    for (int i = 0; i < palette->count; ++i) {
        palette->lookupCache[orv::ColourKey15(EntryColour(palette->entries[i]))] = static_cast<uint8_t>(i);
    }
    return TRUE;
}

int ORVANE_CDECL GetNearestPaletteIndexCached(PaletteObject* palette, OrvColour colour) {
    if (!palette) return 0;
    // Without a prepared cache the full search gives what the cache would have.
    if (!palette->lookupCache) return GetNearestPaletteIndex(palette, colour);
    return orv::CachedLookup(palette, colour & 0xFFFFFFu);
}

BOOL ORVANE_CDECL BuildPaletteTranslation(uint8_t* table, const PaletteObject* target, const PaletteObject* source,
                                          BOOL keepZero) {
    if (!table || !target || !source) return FALSE;
    if (target->count == 256 && source->count == 256 && orv::SameColours(target, source)) return FALSE;
    const int n = target->count;
    // Every table byte is written, so that pixels past the source's count translate too.
    for (int i = 0; i < 256; ++i) {
        const OrvColour colour = EntryColour(source->entries[i]);
        int index;
        if (!keepZero || i == 0) {
            index = NearestEntry(target->entries, n, colour);
        } else if (n > 1) {
            index = 1 + NearestEntry(target->entries + 1, n - 1, colour);  // index 0 only for index 0
        } else {
            index = 0;
        }
        table[i] = static_cast<uint8_t>(index);
    }
    return TRUE;
}

}  // extern "C"
