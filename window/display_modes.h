// What the full-screen calls need to know of the surfaces that switch the display.
#pragma once

#include "orvane/window.h"

namespace orv {

// Whether a surface that switched the display is still in its full-screen mode after being
// asked to restore it. Only the library's DIB-section surfaces can tell; a display driver's
// surface is taken at its word.
bool StillFullScreen(cSurfaceImplementation* surface);

}  // namespace orv

namespace orv {

// Called as a context is released: when it is the full-screen window, the display mode is put
// back and the window is forgotten, restored or not.
void ForgetFullScreen(WindowContext* context);

}  // namespace orv
