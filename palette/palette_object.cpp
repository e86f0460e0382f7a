// Palette objects: made from a description or shared with an equal one of the same thread,
// reference-counted, and freed at their last release.
#include <stdlib.h>
#include <string.h>

#include "orvane/palette.h"
#include "palette/palette_registry.h"
#include "palette/palette_search.h"

namespace orv {

namespace {

// Flags are cleared, and only index 0 may stay pure black: black elsewhere becomes (8, 0, 0).
void NormaliseEntries(PALETTEENTRY* entries) {
    for (int i = 0; i < 256; ++i) {
        PALETTEENTRY& e = entries[i];
        e.peFlags = 0;
        if (i != 0 && e.peRed == 0 && e.peGreen == 0 && e.peBlue == 0) e.peRed = 8;
    }
}

}  // namespace

PaletteObject* CreatePaletteFromEntries(uint16_t version, int count, const PALETTEENTRY* entries) {
    if (!entries) return nullptr;
    // Counts come from files and plug-ins: never more entries than the object holds, and never
    // more read from the description than it says it has.
    count = count < 1 ? 1 : count > 256 ? 256 : count;
    PALETTEENTRY wanted[256];
    memcpy(wanted, entries, sizeof(PALETTEENTRY) * static_cast<size_t>(count));
    memset(wanted + count, 0, sizeof(PALETTEENTRY) * static_cast<size_t>(256 - count));

    os::LockGuard guard(PaletteRegistryLock());
    ThreadPalettes* registry = CallingThreadPalettes();
    if (PaletteObject* shared = FindSharedPalette(registry, wanted)) return AddRefPalette(shared);
    if (!registry) return nullptr;

    auto* palette = static_cast<PaletteObject*>(malloc(sizeof(PaletteObject)));
    if (!palette) return nullptr;
    palette->version = version;
    palette->count = static_cast<uint16_t>(count);
    memcpy(palette->entries, wanted, sizeof(wanted));
    NormaliseEntries(palette->entries);
    if (PaletteObject* shared = FindSharedPalette(registry, palette->entries)) {
        free(palette);
        return AddRefPalette(shared);
    }
    palette->lookupCache = nullptr;
    palette->paletteHandle = nullptr;
    palette->blackIndex = 1 + NearestEntry(palette->entries + 1, count - 1, 0);
    palette->references = 1;
    if (!RegisterPalette(registry, palette)) {
        free(palette);
        return nullptr;
    }
    return palette;
}

}  // namespace orv

extern "C" {

PaletteObject* ORVANE_CDECL CreatePaletteObject(const LOGPALETTE* description) {
    if (!description) return nullptr;
    return orv::CreatePaletteFromEntries(description->palVersion, description->palNumEntries, description->palPalEntry);
}

PaletteObject* ORVANE_CDECL AddRefPalette(PaletteObject* palette) {
    if (palette) __atomic_add_fetch(&palette->references, 1, __ATOMIC_ACQ_REL);
    return palette;
}

void ORVANE_CDECL ReleasePalette(PaletteObject* palette) {
    if (!palette) return;
    bool last;
    {
        // Under the lock, so that its own thread cannot share it while it goes.
        orv::os::LockGuard guard(orv::PaletteRegistryLock());
        last = __atomic_sub_fetch(&palette->references, 1, __ATOMIC_ACQ_REL) == 0;
        if (last) orv::UnregisterPalette(palette);
    }
    if (last) orv::DestroyPaletteObject(palette);
}

PaletteObject* ORVANE_CDECL GetDefaultPaletteObject(void) {
    orv::os::LockGuard guard(orv::PaletteRegistryLock());
    return AddRefPalette(orv::FirstRegisteredPalette(orv::CallingThreadPalettes()));
}

void ORVANE_CDECL CopyPaletteEntries(const PaletteObject* palette, PALETTEENTRY* destination, int first, int count) {
    if (!palette || !destination || first < 0 || count <= 0 || first >= 256) return;
    const int end = count > 256 - first ? 256 : first + count;
    memcpy(destination, palette->entries + first, sizeof(PALETTEENTRY) * static_cast<size_t>(end - first));
}

}  // extern "C"
