// cSurfaceObject::DrawEllipse and DrawPolygon: solid shapes drawn by GDI on the surface's context.
#include <stdlib.h>

#include "orvane/surface.h"
#include "drawing/fill_clip.h"
#include "drawing/surface_context_win32.h"

namespace {

// The pen of the plain shapes: none for a filled shape without border, else solid of width w.
int PenWidth(int w, BOOL filled) { return filled && w == 0 ? orv::PenAndBrush::kNoPen : (w < 0 ? 0 : w); }

}  // namespace

BOOL cSurfaceObject::DrawEllipse(int x1, int y1, int x2, int y2, OrvColour fillColour, int w, OrvColour borderColour,
                                 BOOL filled) {
    cSurfaceImplementation* s = implementation;
    orv::SurfaceContext context(s);
    if (!context) {
        status = SURFACE_ERR_NO_DC;
        return 0;
    }
    int64_t l = x1 < x2 ? x1 : x2, r = x1 < x2 ? x2 : x1, t = y1 < y2 ? y1 : y2, b = y1 < y2 ? y2 : y1;
    if (s->UsesDeviceOrigin() != 1) {
        l -= originX;
        r -= originX;
        t -= originY;
        b -= originY;
    }
    const int pen = PenWidth(w, filled);
    // The pen is centred on the outline: the box shrinks so that it stays inside.
    if (pen != orv::PenAndBrush::kNoPen) {
        l += pen / 2;
        t += pen / 2;
        r -= (pen - 1) / 2;
        b -= (pen - 1) / 2;
    }
    orv::PenAndBrush tools(context.dc(), pen, borderColour, filled != 0, fillColour);
    Ellipse(context.dc(), orv::ClampToInt(l), orv::ClampToInt(t), orv::ClampToInt(r), orv::ClampToInt(b));
    return 1;
}

void cSurfaceObject::DrawEllipseOutline(int x1, int y1, int x2, int y2, int borderWidth, OrvColour borderColour) {
    if (borderWidth != 0) DrawEllipse(x1, y1, x2, y2, 0, borderWidth, borderColour, 0);
}

BOOL cSurfaceObject::DrawPolygon(const POINT* points, int count, OrvColour fillColour, int w, OrvColour borderColour,
                                 BOOL filled) {
    if (!points || count < 1) return 0;
    cSurfaceImplementation* s = implementation;
    orv::SurfaceContext context(s);
    if (!context) {
        status = SURFACE_ERR_NO_DC;
        return 0;
    }
    const POINT* drawn = points;
    POINT* moved = nullptr;
    if (s->UsesDeviceOrigin() != 1) {
        // calloc refuses a count whose byte size does not fit.
        moved = static_cast<POINT*>(calloc(static_cast<size_t>(count), sizeof(POINT)));
        if (!moved) {
            status = SURFACE_ERR_NOMEM;
            return 0;
        }
        for (int i = 0; i < count; ++i)
            moved[i] = POINT{orv::ToPixel(points[i].x, originX), orv::ToPixel(points[i].y, originY)};
        drawn = moved;
    }
    {
        orv::PenAndBrush tools(context.dc(), PenWidth(w, filled), borderColour, filled != 0, fillColour);
        Polygon(context.dc(), drawn, count);
    }
    free(moved);
    return 1;
}

void cSurfaceObject::DrawPolygonOutline(const POINT* points, int count, int borderWidth, OrvColour borderColour) {
    if (borderWidth != 0) DrawPolygon(points, count, 0, borderWidth, borderColour, 0);
}
