// The application palette and default surface.
#include <windows.h>

#include <new>

#include "surface/surface_classes.h"
#include "window/app_palette.h"

namespace orv {

int DepthOfAppFormat(const AppContext* app) {
    return cImageSurface::DepthOfFormatCode(app->modeWord & APP_MODE_FORMAT_MASK);
}

bool SetAppPalette(AppContext* app, HPALETTE handle, PaletteObject* record) {
    if (!record && handle) {
        // Always a full record: entries a shorter palette lacks stay black.
        LogPalette256 entries = {};
        entries.palVersion = 0x300;
        entries.palNumEntries = 256;
        if (GetPaletteEntries(handle, 0, 256, entries.palPalEntry))
            record = CreatePaletteObject(entries.AsLogPalette());
        // A handle that gives no record leaves the palette in place; only a new application,
        // which has none yet, falls back to the built-in one.
        if (!record && app->palette) return false;
    }
    if (!record) record = GetDefaultPaletteObject();
    if (!record) return false;
    // Every route hands over one reference; the application keeps exactly one, also when the
    // record is the one it already has (equal palettes are shared).
    if (app->palette) ReleasePalette(app->palette);
    app->palette = record;
    app->paletteAttribute = static_cast<uint32_t>(record->blackIndex);
    if (app->defaultSurface && app->defaultSurface->depth == 8) app->defaultSurface->SetPalette(record, 0);
    return true;
}

bool RecreateDefaultSurface(AppContext* app) {
    auto* made = new (std::nothrow) cBufferSurface;
    if (!made) return false;
    const int depth = DepthOfAppFormat(app);
    if (!made->InitPrototype(depth <= 8 ? 8 : depth)) {
        made->Release();
        return false;
    }
    if (made->depth == 8 && app->palette) made->SetPalette(app->palette, 0);
    if (app->defaultSurface) app->defaultSurface->Release();
    app->defaultSurface = made;
    return true;
}

}  // namespace orv
