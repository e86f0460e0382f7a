// The grey palette shared by alpha views. The library keeps one reference of its own, so a
// view never holds a freed palette even after the thread that made it has shut down.
#include "orvane/palette.h"
#include "surface/library_state.h"
#include "surface/surface_classes.h"

namespace {
PaletteObject* g_grey = nullptr;
}

PaletteObject* orv::AcquireGreyPalette() {
    os::LockGuard guard(LibraryLock());
    if (!g_grey) {
        LogPalette256 description;
        description.palVersion = 0x300;
        description.palNumEntries = 256;
        for (int i = 0; i < 256; ++i) description.palPalEntry[i] = PALETTEENTRY{uint8_t(i), uint8_t(i), uint8_t(i), 0};
        g_grey = CreatePaletteObject(description.AsLogPalette());
        if (!g_grey) return nullptr;
        PreparePaletteCache(g_grey);
    }
    return AddRefPalette(g_grey);
}

void orv::ReleaseGreyPalette() {
    os::LockGuard guard(LibraryLock());
    ReleasePalette(g_grey);
    g_grey = nullptr;
}
