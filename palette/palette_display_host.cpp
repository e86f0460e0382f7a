// The host build draws on no display: there is no hardware palette and no GDI palette is made.
#include "palette/palette_display.h"

namespace orv {

int ReadDisplayPalette(PALETTEENTRY*) { return 0; }

void DeletePaletteHandle(HPALETTE) {}

}  // namespace orv
