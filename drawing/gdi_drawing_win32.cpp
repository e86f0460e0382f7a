// Lines of a pen width and gradient bands, drawn by GDI on a surface's device context.
#include "drawing/fill_clip.h"
#include "drawing/gdi_drawing.h"
#include "drawing/gradient_bands.h"
#include "drawing/surface_context_win32.h"

namespace orv {

BOOL DrawLineWithPen(cSurfaceObject* surface, int x1, int y1, int x2, int y2, int thickness, OrvColour colour) {
    cSurfaceImplementation* s = surface->implementation;
    SurfaceContext context(s);
    if (!context) {
        surface->status = SURFACE_ERR_NO_DC;
        return 0;
    }
    // Contexts that carry the origin take logical coordinates; the others pixel ones.
    if (s->UsesDeviceOrigin() != 1) {
        x1 = ToPixel(x1, surface->originX);
        y1 = ToPixel(y1, surface->originY);
        x2 = ToPixel(x2, surface->originX);
        y2 = ToPixel(y2, surface->originY);
    }
    PenAndBrush pen(context.dc(), thickness < 0 ? 0 : thickness, colour, false, 0);
    MoveToEx(context.dc(), x1, y1, nullptr);
    LineTo(context.dc(), x2, y2);
    return 1;
}

BOOL PaintGradient(cSurfaceObject* surface, const GradientRequest& r) {
    cSurfaceImplementation* s = surface->implementation;
    SurfaceContext context(s);
    if (!context) return 0;
    // Bands are cut to the clip rectangle before GDI sees them: extents may be near the int
    // range (a whole-surface fill asks for 0x7FFFFFFF), and what lies outside is not drawn anyway.
    int cx = 0, cy = 0, cw = 0, ch = 0;
    s->GetClipRect(&cx, &cy, &cw, &ch);
    const LogicalBox clip = {cx, cy, int64_t{cx} + cw, int64_t{cy} + ch};
    auto paint = [&](int64_t from, int64_t to, OrvColour colour) {
        const LogicalBox band = r.vertical ? LogicalBox{r.acrossFrom, from, r.acrossTo, to}
                                           : LogicalBox{from, r.acrossFrom, to, r.acrossTo};
        const LogicalBox shown = Intersect(band, clip);
        if (shown.Empty()) return;
        RECT rect = {ClampToInt(shown.left + context.originX()), ClampToInt(shown.top + context.originY()),
                     ClampToInt(shown.right + context.originX()), ClampToInt(shown.bottom + context.originY())};
        HBRUSH brush = CreateSolidBrush(colour);
        if (!brush) return;
        ::FillRect(context.dc(), &rect, brush);
        DeleteObject(brush);
    };
    if (r.shifted) {
        ShiftedGradientBands(r.colour1, r.colour2, r.extent, r.offset, r.noBlack, paint);
    } else {
        GradientBands(r.colour1, r.colour2, r.start, r.length, r.noBlack, paint);
    }
    return 1;
}

}  // namespace orv
