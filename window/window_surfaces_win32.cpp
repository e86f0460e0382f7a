// The work and background surfaces of a window, and its device context.
#include <windows.h>
#include <stdlib.h>

#include "sprites/sprite_lifecycle.h"
#include "surface/surface_classes.h"
#include "window/window_release.h"

namespace {

// Hands out a window's device context and attaches or detaches the surfaces it draws on. The work
// surface belongs to the caller while it is being exchanged or detached, whereas the background is
// deleted here when it no longer fits or the surfaces are detached.
bool HasPixels(cSurfaceObject* surface) {
    cSurfaceImplementation* impl = cSurfaceObject::GetImplementation(surface);
    return impl && impl != orv::ErrorSurface();
}

void PutBackExternalPalette(WindowContext* c) {
    if (c->externalDC && c->externalPalette) SelectPalette(c->externalDC, c->externalPalette, FALSE);
    // Clearing the fields keeps a later ReleaseWindowContext from selecting the palette a second
    // time.
    c->externalDC = nullptr;
    c->externalPalette = nullptr;
}

}  // namespace

extern "C" HDC ORVANE_CDECL GetContextDC(WindowContext* c) {
    if (!c) return nullptr;
    if (c->windowFlags & WINDOW_FLAG_OWN_DC) return c->dc;
    // Without an own context each call fetches a new one and overwrites c->dc, so release the last
    // before asking again.
    c->dc = GetDC(c->window);
    return c->dc;
}

extern "C" int ORVANE_CDECL ReleaseContextDC(WindowContext* c, HDC dc) {
    if (!c || (c->windowFlags & WINDOW_FLAG_OWN_DC)) return 0;
    int released = ReleaseDC(c->window, dc);
    if (dc == c->dc) c->dc = nullptr;
    return released;
}

extern "C" cSurfaceObject* ORVANE_CDECL GetWindowSurface(WindowContext* c, int which) {
    if (!c) return nullptr;
    return which == 1 ? c->background : which == 0 ? c->workSurface : nullptr;
}

extern "C" int ORVANE_CDECL AttachWorkSurface(WindowContext* c, cSurfaceObject* surface, cSurfaceObject** previous) {
    // The checks come before any change, so a refused surface leaves the context and *previous as
    // they were.
    if (!c || !surface || !HasPixels(surface)) return 0;
    cSurfaceImplementation* impl = cSurfaceObject::GetImplementation(surface);
    c->workWidth = impl->width;
    c->workHeight = impl->height;
    c->windowFlags |= WINDOW_FLAG_WORK_SURFACE;
    c->externalDC = nullptr;
    c->workAttached = -1;
    if (c->background) {
        cSurfaceImplementation* b = c->backgroundImplementation;
        // The background stays only if width, height and depth all match: one of 640 by 480 is
        // deleted when an 800 by 600 surface arrives.
        if (!b || b->width != impl->width || b->height != impl->height || b->depth != impl->depth) {
            cSurfaceObject::DeleteSurface(c->background);
            c->background = nullptr;
            c->backgroundImplementation = nullptr;
        }
    }
    cSurfaceObject* old = c->workSurface;
    if (previous) *previous = old;
    c->workSurface = surface;
    c->workImplementation = impl;
    impl->SetWindow(c->window);
    surface->OnBecomeDisplay();
    if (old) surface->OnDisplaySurfaceChanged(0, old);
    return 1;
}

// Call it before the window is destroyed to keep the work surface, because ReleaseWindowContext
// deletes whichever one is still attached.
extern "C" void ORVANE_CDECL DetachSurfaces(WindowContext* c) {
    if (!c) return;
    c->workSurface = nullptr;  // back to the caller, not deleted
    c->workImplementation = nullptr;
    if (c->background) cSurfaceObject::DeleteSurface(c->background);
    c->background = nullptr;
    c->backgroundImplementation = nullptr;
    orv::sprites::ReleaseSpritePool(c);
    PutBackExternalPalette(c);
    c->windowFlags &= ~WINDOW_FLAG_WORK_SURFACE;
    c->workAttached = 0;
}

extern "C" void ORVANE_CDECL NotifyWorkSurface(WindowContext* c) {
    if (c && c->workSurface) c->workSurface->OnBecomeDisplay();
}
