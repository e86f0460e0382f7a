// Which palette a window's device context shows, and the full-screen window that decides it.
#pragma once

#include "orvane/window.h"

namespace orv {

// The window that has taken over the screen, or null; process-wide like the display itself.
WindowContext*& FullScreenWindow();

// Selects the record's palette into the window's own context unless another window is
// full-screen without sharing its palette; the work surface gets the record in any case.
void SelectWindowPalette(WindowContext* c, PaletteObject* record);

}  // namespace orv
