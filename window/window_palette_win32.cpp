// Palette selection into the windows of an application.
#include <windows.h>

#include "window/window_palette.h"

namespace orv {

WindowContext*& FullScreenWindow() {
    static WindowContext* window = nullptr;
    return window;
}

void SelectWindowPalette(WindowContext* c, PaletteObject* record) {
    if (!c || !record) return;
    // A full-screen window owns the hardware palette; others may only select theirs when it
    // says it shares it. It always selects its own.
    const WindowContext* full = FullScreenWindow();
    const bool mayShow = !full || full == c || (full->displayFlags & DISPLAY_FLAG_SHARE_PALETTE);
    HPALETTE handle = GetPaletteHandle(record);
    if (handle && c->dc && mayShow) {
        HPALETTE before = SelectPalette(c->dc, handle, FALSE);
        if (!c->previousPalette) c->previousPalette = before;
        c->selectedPalette = handle;
    }
    if (c->workSurface) c->workSurface->SetPalette(record, 0);
}

}  // namespace orv
