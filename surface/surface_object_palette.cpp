// cSurfaceObject: palette forwarders. Failing on a surface deeper than 8 bits sets the status.
#include <stdlib.h>

#include "orvane/surface.h"

namespace {

// The status a palette operation leaves when it fails on a deep surface.
inline void NoteDeep(cSurfaceObject* s, bool failed) {
    // The status is only ever set here, never cleared, so a later success leaves an earlier error
    // standing. A failure at 8 bits or less changes nothing.
    if (failed && s->implementation->depth > 8) s->status = SURFACE_ERR_NEEDS_PALETTE;
}

}  // namespace

PaletteObject* cSurfaceObject::GetPalette() {
    PaletteObject* p = implementation->GetPalette();
    NoteDeep(this, !p);
    return p;
}

int cSurfaceObject::GetPaletteEntries(PALETTEENTRY* destination, int first, int count) {
    int n = implementation->GetPaletteEntries(destination, first, count);
    // No entries counts as failure, even when the caller asked for a count of 0.
    NoteDeep(this, n == 0);
    return n;
}

int cSurfaceObject::GetNearestIndex(OrvColour colour) {
    // Passing true marks any deep surface before the lookup, whatever it returns. The call is
    // still forwarded, so a caller may get a result together with the error status.
    NoteDeep(this, true);
    return implementation->GetNearestIndex(colour);
}

OrvColour cSurfaceObject::GetPaletteColour(int index) {
    NoteDeep(this, true);
    return implementation->GetPaletteColour(index);
}

int cSurfaceObject::GetBlackIndex() {
    NoteDeep(this, true);
    return implementation->GetBlackIndex();
}

BOOL cSurfaceObject::SetPalette(PaletteObject* palette, BOOL remap) {
    BOOL ok = implementation->SetPalette(palette, remap);
    NoteDeep(this, !ok);
    return ok;
}

BOOL cSurfaceObject::SetLogPalette(const LOGPALETTE* description, BOOL remap) {
    BOOL ok = implementation->SetLogPalette(description, remap);
    NoteDeep(this, !ok);
    return ok;
}

BOOL cSurfaceObject::SetPaletteFrom(cSurfaceObject* other, BOOL remap) {
    PaletteObject* p = other ? other->implementation->GetPalette() : nullptr;
    // A null other, or one without a palette, fails in the same way as a refused palette.
    BOOL ok = p ? implementation->SetPalette(p, remap) : 0;
    NoteDeep(this, !ok);
    return ok;
}

void cSurfaceObject::RemapFromSurfacePalette(cSurfaceObject* other) {
    if (!other || implementation->depth > 8 || other->implementation->depth > 8) return;
    PaletteObject* mine = implementation->GetPalette();
    PaletteObject* theirs = other->implementation->GetPalette();
    if (!mine || !theirs) return;
    uint8_t table[256];
    // The table has one entry for each of the 256 values a byte can hold. Only pixels are
    // rewritten; both palettes stay as they are, and a failed build leaves the pixels alone.
    if (BuildPaletteTranslation(table, mine, theirs, 1)) implementation->TranslatePixels(table);
}

void cSurfaceObject::TranslatePixels(const uint8_t* table) {
    // Deeper surfaces are passed over silently, without touching the status.
    if (implementation->depth <= 8) implementation->TranslatePixels(table);
}
