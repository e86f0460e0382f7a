// Palette operations of the base implementation; they act on palette (depth 8 and below) surfaces only.
#include <string.h>

#include "orvane/surface.h"

namespace {
inline bool HasPaletteFormat(const PixelInfo* s) { return s->depth <= 8; }
}  // namespace

// Compressed image data cannot be rewritten in place; it is left as it is.
void cSurfaceImplementation::TranslatePixels(const uint8_t* table) {
    // Lock comes last in the chain, so that no early return leaves the surface locked.
    if (!table || !HasPaletteFormat(this) || bytesPerPixel != 1 || IsCompressed() || !Lock()) return;
    for (int y = 0; y < height; ++y) {
        uint8_t* p = firstRow + y * rowStep;
        for (int x = 0; x < width; ++x) p[x] = table[p[x]];
    }
    Unlock();
}

// Rewrites pixels whose indices were meant for the given palette so that they fit this object's
// own, which stays in place. The table maps from the second palette argument to the first, the
// reverse of the roles in SetPalette.
void cSurfaceImplementation::RemapFromPalette(PaletteObject* given) {
    if (!HasPaletteFormat(this) || !given || !palette || given == palette) return;
    uint8_t table[256];
    if (BuildPaletteTranslation(table, palette, given, 1)) TranslatePixels(table);
}

// Only a remap of exactly 1 rewrites the pixels to look alike under the new palette; otherwise
// their indices stay and take on the new colours. The caller keeps its own reference to fresh.
BOOL cSurfaceImplementation::SetPalette(PaletteObject* fresh, BOOL remap) {
    if (!HasPaletteFormat(this) || !fresh) return 0;
    if (fresh == palette) return 1;
    if (remap == 1 && palette && pixelBase) {
        uint8_t table[256];
        if (BuildPaletteTranslation(table, fresh, palette, 1)) TranslatePixels(table);
    }
    PaletteObject* old = palette;
    palette = AddRefPalette(fresh);
    ReleasePalette(old);
    return 1;
}

BOOL cSurfaceImplementation::SetLogPalette(const LOGPALETTE* description, BOOL remap) {
    if (!HasPaletteFormat(this) || !description) return 0;
    PaletteObject* made = CreatePaletteObject(description);
    if (!made) return 0;
    BOOL result = SetPalette(made, remap);
    // SetPalette took a reference of its own if it succeeded, so the one from creation is dropped
    // in both cases.
    ReleasePalette(made);
    return result;
}

BOOL cSurfaceImplementation::SetPaletteFrom(cSurfaceImplementation* other, BOOL remap) {
    if (!other || other->depth != 8 || !other->palette) return 0;
    return SetPalette(other->palette, remap);
}

int cSurfaceImplementation::GetPaletteEntries(PALETTEENTRY* destination, int first, int count) {
    if (!HasPaletteFormat(this) || !palette) return 0;
    int entries = palette->count;
    if (!destination) return entries;
    if (first < 0 || first >= entries) return 0;
    // Asking for 20 entries from index 10 of a 16-entry palette copies 6. The tests above keep the
    // difference positive, and a negative count copies nothing.
    int n = count < entries - first ? count : entries - first;
    if (n > 0) memcpy(destination, palette->entries + first, n * sizeof(PALETTEENTRY));
    return count;
}

PaletteObject* cSurfaceImplementation::GetPalette() { return palette; }

// The destination needs room for all palette->count entries; a call with null returns that number
// first.
int cSurfaceImplementation::GetLogPalette(LOGPALETTE* destination) {
    if (!HasPaletteFormat(this) || !palette) return 0;
    if (destination) {
        destination->palVersion = palette->version;
        destination->palNumEntries = palette->count;
        memcpy(destination->palPalEntry, palette->entries, palette->count * sizeof(PALETTEENTRY));
    }
    return palette->count;
}

int cSurfaceImplementation::GetNearestIndex(OrvColour colour) {
    if (!HasPaletteFormat(this) || !palette) return 0;
    return GetNearestPaletteIndex(palette, colour);
}

OrvColour cSurfaceImplementation::GetPaletteColour(int index) {
    // A missing palette or an index past the count gives 0, which is also the value of black, so
    // the caller cannot tell them apart.
    if (!HasPaletteFormat(this) || !palette || index < 0 || index >= palette->count) return 0;
    const PALETTEENTRY& e = palette->entries[index];
    // The flags byte is left out here, whereas GetPixel includes it for 8-bit surfaces.
    return ORV_RGB(e.peRed, e.peGreen, e.peBlue);
}

int cSurfaceImplementation::GetBlackIndex() {
    if (!HasPaletteFormat(this) || !palette) return 4;
    return palette->blackIndex;
}
