// Window calls that hand straight through to the work surface, and the presentation switch.
#include "orvane/window.h"
#include "surface/surface_classes.h"
#include "window/dirty_list.h"
#include "window/dirty_marking.h"
#include "window/driver_present.h"

namespace {

bool HasWork(WindowContext* c) {
    return c && c->workSurface && c->workImplementation && c->workImplementation != orv::ErrorSurface();
}

}  // namespace

extern "C" WindowContext* ORVANE_CDECL EnablePresentation(WindowContext* c, int enable) {
    if (!c) return nullptr;
    if (enable) {
        c->displayFlags &= ~DISPLAY_FLAG_SUSPENDED;
    } else {
        c->displayFlags |= DISPLAY_FLAG_SUSPENDED;
    }
    return c;
}

extern "C" int ORVANE_CDECL MoveWorkRect(WindowContext* c, int destX, int destY, int srcX, int srcY, int width,
                                         int height) {
    if (!HasWork(c)) return 0;
    orv::BeforeDrawing(c, destX, destY, int64_t{destX} + width, int64_t{destY} + height);
    return c->workSurface->MoveRect(destX, destY, srcX, srcY, width, height);
}

// The clip is limited to the surface here, so that no edge arithmetic can overflow further on.
extern "C" void ORVANE_CDECL SetWorkClip(WindowContext* c, int left, int top, int right, int bottom) {
    if (!HasWork(c)) return;
    cSurfaceImplementation* s = c->workImplementation;
    const int64_t ox = c->workSurface->originX, oy = c->workSurface->originY;
    RECT r = orv::RectIntersection(orv::ClampedRect(left - ox, top - oy, right - ox, bottom - oy),
                                   orv::ClampedRect(0, 0, s->width, s->height));
    int w = r.right > r.left ? r.right - r.left : 0;
    int h = r.bottom > r.top ? r.bottom - r.top : 0;
    s->SetClipRect(w ? r.left : 0, h ? r.top : 0, w, h);
}

extern "C" void ORVANE_CDECL NotifyWorkSurfaceDriver(WindowContext* c) {
    if (HasWork(c)) orv::DriverWindowChanged(c->workImplementation);
}
