// Releasing a window context and everything it owns.
#include <windows.h>
#include <stdlib.h>

#include "orvane/planes.h"
#include "sprites/sprite_lifecycle.h"
#include "window/display_modes.h"
#include "window/window_release.h"

namespace orv {

bool IsRegisteredWindow(AppContext* app, WindowContext* context) {
    return app && context && app->WindowList().ListFind(context) != 0;
}

void ReleaseWindowContext(WindowContext* c) {
    if (!c) return;
    // Before the work surface goes: it holds the display settings to put back.
    ForgetFullScreen(c);
    // The sprites may hold surfaces and owner routines that must hear of their end.
    sprites::ReleaseSpritePool(c);
    FreePlanes(c);
    // The layers and the dirty list are plain blocks until their own owners give them structure;
    // their contents hold nothing further here.
    free(c->layers);
    if (c->layerSurface) cSurfaceObject::DeleteSurface(c->layerSurface);
    if (c->externalDC && c->externalPalette) SelectPalette(c->externalDC, c->externalPalette, FALSE);
    c->externalDC = nullptr;
    if (c->background) cSurfaceObject::DeleteSurface(c->background);
    if (c->workSurface) cSurfaceObject::DeleteSurface(c->workSurface);
    free(c->dirtyList);
    if (c->pen) DeleteObject(c->pen);
    if (c->dc && c->previousPalette) SelectPalette(c->dc, c->previousPalette, FALSE);
    if (c->dc && (c->windowFlags & WINDOW_FLAG_OWN_DC)) ReleaseDC(c->window, c->dc);
    if (c->app) c->app->WindowList().ListRemoveAt(c->app->WindowList().ListFind(c));
    free(c);
}

void DestroyAppWindows(AppContext* app) {
    // Each destruction may take owned windows with it, so start from the head every time.
    while (app->WindowList().usedHead) {
        auto* window = static_cast<WindowContext*>(app->WindowList().ListGetAt(app->WindowList().usedHead));
        if (!window) {
            app->WindowList().ListRemoveAt(app->WindowList().usedHead);
            continue;
        }
        DestroyWindowContext(window);
    }
}

}  // namespace orv
