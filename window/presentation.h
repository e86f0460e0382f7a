// Bringing the work surface to the window, for the window procedures as well as PresentWindow.
#pragma once

#include "orvane/window.h"

namespace orv {

// Repaints rect (client coordinates; null = the whole client area) from the work surface, for
// WM_PAINT and WM_ERASEBKGND; the dirty list is left alone.
void RepaintWindowRect(WindowContext* context, const RECT* rect);

}  // namespace orv
