// The one window that has taken over the screen, and the screen formats an application may use.
#include <windows.h>
#include <string.h>

#include "surface/surface_classes.h"
#include "window/display_modes.h"
#include "window/window_palette.h"

using namespace orv;

namespace {

bool HasWork(const WindowContext* c) {
    return c->workSurface && c->workImplementation && c->workImplementation != ErrorSurface();
}

// Bits per pixel, depth and application format code; the last entry repeats the first, and
// callers see four.
const ScreenFormat kScreenFormats[] = {
    {8, 8, 3, {0, 0, 0, 0, 0}},
    {16, 15, 6, {0, 0, 0, 0, 0}},
    {24, 24, 4, {0, 0, 0, 0, 0}},
    {8, 8, 3, {0, 0, 0, 0, 0}},
};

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

extern "C" int ORVANE_CDECL EnumScreenFormats(ScreenFormat* formats, int maximum, int) {
    if (!formats || maximum <= 0) return 0;
    const int total = static_cast<int>(sizeof kScreenFormats / sizeof kScreenFormats[0]);
    const int count = maximum < total ? maximum : total;
    memcpy(formats, kScreenFormats, sizeof(ScreenFormat) * static_cast<size_t>(count));
    return count;
}
