// Presentation: the dirty areas (or the whole surface, stretched) from the work surface into the
// window's device context, and the hand-over to a display driver's own presentation.
#include <windows.h>
#include <mmsystem.h>

#include "banks/driver_copy_cache.h"
#include "surface/surface_classes.h"
#include "window/dirty_list.h"
#include "window/driver_present.h"
#include "window/presentation.h"
#include "window/vertical_blank.h"

using namespace orv;

namespace {

// A device-context surface over the window's own context; a window the library did not create
// (attached or wrapped) has none kept, so one is taken for this copy and given back afterwards.
struct WindowTarget {
    cSurfaceObject surface;
    explicit WindowTarget(WindowContext* c) {
        if (c->dc) {
            surface.CreateFromDC(c->dc);
        } else {
            surface.CreateForWindow(c->window, FALSE);
        }
    }
    cSurfaceImplementation* Implementation() { return cSurfaceObject::GetImplementation(&surface); }
    // The order matters: the implementation has to exist and differ from the shared error surface
    // before it is asked for its device context.
    bool Usable() { return Implementation() && Implementation() != ErrorSurface() && Implementation()->GetDC(); }
};

// A minimised window has an empty client area and fails here, which ends the presentation before a
// target surface is made.
bool ClientRect(WindowContext* c, RECT* client) {
    return GetClientRect(c->window, client) && client->right > client->left && client->bottom > client->top;
}

// Equal sizes are left to the cheaper copy by area: a 640x480 work surface in a 640x480 client
// area is copied, while in an 800x480 one it is stretched, since one differing side is enough.
bool Stretches(WindowContext* c, const RECT& client) {
    if (!(c->windowFlags & WINDOW_FLAG_STRETCH) || c->workWidth <= 0 || c->workHeight <= 0) return false;
    return client.right - client.left != c->workWidth || client.bottom - client.top != c->workHeight;
}

void StretchWhole(WindowContext* c, cSurfaceImplementation* target, const RECT& client) {
    cSurfaceImplementation* work = c->workImplementation;
    work->Stretch(target, 0, 0, client.right - client.left, client.bottom - client.top, 0, 0, work->width, work->height,
                  BLIT_OPAQUE, 0, 0, 0);
}

// Source and target use the same position because work surface and client area share their origin.
// With a 640x480 client area, the area (600, 400, 700, 500) is cut to (600, 400, 640, 480), a copy
// of 40x80 pixels.
void CopyArea(WindowContext* c, cSurfaceImplementation* target, const RECT& client, const RECT& area) {
    RECT r = RectIntersection(area, client);
    if (IsEmptyRect(r)) return;
    c->workImplementation->Blit(target, r.left, r.top, r.left, r.top, r.right - r.left, r.bottom - r.top, BLIT_OPAQUE,
                                0, 0, 0);
}

// The driver shows whole frames, so the list is emptied without being read, even for driver
// surfaces that are not frame surfaces and present nothing here.
void PresentThroughDriver(WindowContext* c, cSurfaceImplementation* work, int type) {
    if (c->dirtyList) ClearDirty(*static_cast<DirtyList*>(c->dirtyList));
    if (!IsDriverFrameSurface(type)) return;
    // The wait has to come directly before the frame is handed over, or the blank would be over by
    // the time it is shown.
    if (c->displayFlags & DISPLAY_FLAG_VBLANK) DriverWaitForVerticalBlank(work);
    DriverPresentFrame(work);
    if (c->app) EvictDriverCopies(c->app, timeGetTime());
    c->lastPresent = timeGetTime();
}

// The null test on the context comes first, so the exported calls can pass on what they were
// given.
bool HasWork(WindowContext* c) {
    return c && c->workSurface && c->workImplementation && c->workImplementation != ErrorSurface();
}

}  // namespace

namespace orv {

// Unlike PresentWindow, this neither waits for the blank nor stores a presentation time, so
// repaints do not disturb the pacing. A driver frame surface presents its whole frame, whatever
// the rectangle.
void RepaintWindowRect(WindowContext* c, const RECT* rect) {
    if (!HasWork(c) || (c->displayFlags & DISPLAY_FLAG_SUSPENDED)) return;
    cSurfaceImplementation* work = c->workImplementation;
    int type = work->GetType();
    if (IsDriverSurface(type)) {
        if (IsDriverFrameSurface(type)) DriverPresentFrame(work);
        return;
    }
    // GDI batches drawing calls for each thread; flushing makes pending drawing reach the work
    // surface before it is copied.
    GdiFlush();
    RECT client;
    if (!ClientRect(c, &client)) return;
    WindowTarget target(c);
    if (!target.Usable()) return;
    if (Stretches(c, client)) {
        StretchWhole(c, target.Implementation(), client);
        return;
    }
    // Reversed edges are put in order first, because their intersection with the client area would
    // come out empty and nothing would be repainted.
    CopyArea(c, target.Implementation(), client, rect ? NormalisedRect(*rect) : client);
}

}  // namespace orv

extern "C" void ORVANE_CDECL PresentWindow(WindowContext* c) {
    if (!HasWork(c) || (c->displayFlags & DISPLAY_FLAG_SUSPENDED)) return;
    cSurfaceImplementation* work = c->workImplementation;
    int type = work->GetType();
    if (IsDriverSurface(type)) {
        PresentThroughDriver(c, work, type);
        return;
    }
    GdiFlush();
    // The wait needs the application's vertical-blank object; without it the flag has no effect
    // and just the time is recorded.
    if ((c->displayFlags & DISPLAY_FLAG_VBLANK) && c->app && c->app->directDraw) {
        c->lastPresent = WaitBeforePresent(c->app, c->window, c->lastPresent);
    } else {
        c->lastPresent = timeGetTime();
    }
    RECT client;
    // The returns here and below leave the list as it is, so its areas are still marked for the
    // next call.
    if (!ClientRect(c, &client)) return;
    WindowTarget target(c);
    if (!target.Usable()) return;
    auto* list = static_cast<DirtyList*>(c->dirtyList);
    if (Stretches(c, client)) {
        StretchWhole(c, target.Implementation(), client);
        // Every frame is stretched whole, so the list is never empty in this mode.
        if (list) SetDirtyWhole(*list, c->workWidth, c->workHeight);
        return;
    }
    // Unstretched presentation copies marked areas only, so a window without a list is done at
    // this point.
    if (!list) return;
    const int count = DirtyCount(*list);
    for (int i = 0; i < count; ++i) CopyArea(c, target.Implementation(), client, list->rects[i]);
    // Cleared only after the last copy, since the loop reads its rectangles from the list itself.
    ClearDirty(*list);
}

// Copies the whole work surface at its own size, without regard to the dirty list, stretching or
// the suspended flag.
extern "C" void ORVANE_CDECL CopyWorkToScreen(WindowContext* c) {
    if (!HasWork(c)) return;
    POINT at = {0, 0};
    // Turns the client origin (0, 0) into its place on the screen, which is where the copy starts.
    if (!ClientToScreen(c->window, &at)) return;
    GdiFlush();
    cSurfaceObject screen;
    screen.CreateFromDC(nullptr);
    cSurfaceImplementation* target = cSurfaceObject::GetImplementation(&screen);
    if (!target || target == ErrorSurface()) return;
    cSurfaceImplementation* work = c->workImplementation;
    work->Blit(target, at.x, at.y, 0, 0, work->width, work->height, BLIT_OPAQUE, 0, 0, 0);
}
