// What the palette code needs from the display: its hardware palette, and deleting the GDI
// palettes it made. The host build has no display, hence no hardware palette and no GDI palette.
#pragma once

#include "orvane/types.h"

namespace orv {

// Copies the display's hardware palette into entries (room for 256) and returns the number of
// its colours (16 or 256); 0 when the display uses no hardware palette.
int ReadDisplayPalette(PALETTEENTRY* entries);

// Deletes a palette made by GetPaletteHandle; nothing for null.
void DeletePaletteHandle(HPALETTE handle);

}  // namespace orv
