// cSurfaceObject: forwarders to the display-mode operations and the surface's window.
#include "orvane/surface.h"

// Display-mode and window requests go unchanged to the current implementation, whose class decides
// their effect and result; nothing is remembered in the object, and no origin applies.
void cSurfaceObject::EnumDisplayModes(DisplayModeCallback callback, void* user) {
    implementation->EnumDisplayModes(callback, user);
}

BOOL cSurfaceObject::SetDisplayMode(HWND window, int width, int height, int depth) {
    return implementation->SetDisplayMode(window, width, height, depth);
}

void cSurfaceObject::RestoreDisplayMode(HWND window) { implementation->RestoreDisplayMode(window); }

BOOL cSurfaceObject::SetWindow(HWND window) { return implementation->SetWindow(window); }
