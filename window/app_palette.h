// The application palette and the default surface that follows the display format.
#pragma once

#include "orvane/window.h"

namespace orv {

// With a record the application takes it; with a handle only a 256-entry record is filled from
// the handle's entries; with neither the built-in default palette is used. False (and the old
// palette kept) when no record could be made.
bool SetAppPalette(AppContext* app, HPALETTE handle, PaletteObject* record);
// Replaces the default surface by one in the depth of the current format. False (old one kept)
// when the new one cannot be made.
bool RecreateDefaultSurface(AppContext* app);
int DepthOfAppFormat(const AppContext* app);

}  // namespace orv
