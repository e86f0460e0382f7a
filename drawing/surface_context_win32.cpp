/*
 * Lends GDI drawing a context that cannot paint outside the surface clip rectangle, with a pen and
 * brush selected for a scope. The constructor saves the context's clip region and narrows it, and
 * the destructor restores it before giving the context back. A PenAndBrush must end before the
 * SurfaceContext whose context it uses, since it selects the old objects back into it.
 */
#include "drawing/surface_context_win32.h"

#include "drawing/fill_clip.h"
#include "surface/gdi_surfaces.h"

namespace orv {

SurfaceContext::SurfaceContext(cSurfaceImplementation* surface) : surface_(surface), dc_(surface->GetDC()) {
    if (!dc_) return;
    DeviceOrigin(surface, &originX_, &originY_);
    // The previous clip region comes back at the end; a context without one gets none back.
    saved_ = CreateRectRgn(0, 0, 0, 0);
    if (saved_ && GetClipRgn(dc_, saved_) != 1) {
        DeleteObject(saved_);
        saved_ = nullptr;
    }
    int x = 0, y = 0, w = 0, h = 0;
    surface->GetClipRect(&x, &y, &w, &h);
    const int64_t left = int64_t{x} + originX_, top = int64_t{y} + originY_;
    IntersectClipRect(dc_, ClampToInt(left), ClampToInt(top), ClampToInt(left + w), ClampToInt(top + h));
}

SurfaceContext::~SurfaceContext() {
    if (!dc_) return;
    // GDI copies the region, so it can be deleted at once; a null region removes clipping.
    SelectClipRgn(dc_, saved_);
    if (saved_) DeleteObject(saved_);
    // Pixel operations that follow read the memory GDI drew into.
    GdiFlush();
    surface_->ReleaseDC(dc_);
}

PenAndBrush::PenAndBrush(HDC dc, int penWidth, COLORREF penColour, bool brush, COLORREF brushColour) : dc_(dc) {
    pen_ = penWidth < 0 ? nullptr : CreatePen(PS_SOLID, penWidth, penColour);
    brush_ = brush ? CreateSolidBrush(brushColour) : nullptr;
    previousPen_ = SelectObject(dc, pen_ ? pen_ : GetStockObject(NULL_PEN));
    previousBrush_ = SelectObject(dc, brush_ ? brush_ : GetStockObject(NULL_BRUSH));
}

PenAndBrush::~PenAndBrush() {
    // The old objects go back first because GDI does not delete a pen or brush that is still
    // selected.
    SelectObject(dc_, previousPen_);
    SelectObject(dc_, previousBrush_);
    if (pen_) DeleteObject(pen_);
    if (brush_) DeleteObject(brush_);
}

}  // namespace orv
