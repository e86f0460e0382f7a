// The GDI palette of a palette object, made on first use and kept as long as the object.
#include "orvane/palette.h"
#include "palette/default_palettes.h"

extern "C" HPALETTE ORVANE_CDECL GetPaletteHandle(PaletteObject* palette) {
    if (!palette) return nullptr;
    if (!palette->paletteHandle) {
        // The non-static colours must not collapse onto system entries of the same colour.
        orv::PaletteDescription<256> copy;
        copy.palVersion = 0x300;
        copy.palNumEntries = palette->count;
        for (int i = 0; i < 256; ++i) {
            copy.palPalEntry[i] = palette->entries[i];
            copy.palPalEntry[i].peFlags = (i >= 10 && i <= 245) ? PC_NOCOLLAPSE : 0;
        }
        palette->paletteHandle = CreatePalette(reinterpret_cast<const LOGPALETTE*>(&copy));
    }
    return palette->paletteHandle;
}
