/*
 * Asks GDI for the screen's hardware palette and deletes GDI palettes.
 */
#include "palette/palette_display.h"

namespace orv {

int ReadDisplayPalette(PALETTEENTRY* entries) {
    HDC screen = ::GetDC(nullptr);
    if (!screen) return 0;
    int colours = 0;
    if (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) {
        // Four planes of 1 bit make 4, hence 16 colours.
        const int bits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
        const int size = bits == 4 ? 16 : bits == 8 ? 256 : 0;
        // A partial read still returns 0, as if there were no hardware palette.
        if (size && GetSystemPaletteEntries(screen, 0, size, entries) == static_cast<UINT>(size)) colours = size;
    }
    ::ReleaseDC(nullptr, screen);
    return colours;
}

void DeletePaletteHandle(HPALETTE handle) {
    if (handle) DeleteObject(handle);
}

}  // namespace orv
