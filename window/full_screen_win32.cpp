// The one window that has taken over the screen.
#include <windows.h>

#include "surface/surface_classes.h"
#include "window/display_modes.h"
#include "window/window_palette.h"

using namespace orv;

namespace {

bool HasWork(const WindowContext* c) {
    return c->workSurface && c->workImplementation && c->workImplementation != ErrorSurface();
}

}  // namespace

namespace orv {

void ForgetFullScreen(WindowContext* c) {
    if (!c || FullScreenWindow() != c) return;
    LeaveFullScreen();
    // Nothing may point at a context that is about to be freed, restored or not.
    if (FullScreenWindow() == c) FullScreenWindow() = nullptr;
}

}  // namespace orv

extern "C" int ORVANE_CDECL EnterFullScreen(WindowContext* c, int width, int height, int bits) {
    if (!c || FullScreenWindow() || !c->window || !HasWork(c)) return 0;
    if (!c->workSurface->SetDisplayMode(c->window, width, height, bits)) return 0;
    FullScreenWindow() = c;
    return bits;
}

extern "C" int ORVANE_CDECL LeaveFullScreen(void) {
    WindowContext* c = FullScreenWindow();
    if (!c) return 0;
    if (!c->window || !HasWork(c)) {
        FullScreenWindow() = nullptr;
        return 0;
    }
    c->workSurface->RestoreDisplayMode(c->window);
    // A refused restore leaves the screen and the window full-screen: say so, and keep the
    // window known so that palette selection still defers to it and the caller can try again.
    if (StillFullScreen(c->workImplementation)) return 0;
    FullScreenWindow() = nullptr;
    return 1;
}
