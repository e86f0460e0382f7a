// cSurfaceObject: the extended shapes and their outline and fill forms. The value called ignored
// stands where Blit has its mode: the shapes always compose in transparent mode.
#include "orvane/fills.h"
#include "orvane/surface.h"
#include "drawing/shape_composer_win32.h"

namespace {

// Sorts the corners, so callers may give them in either order: (50, 10) and (20, 40) become left
// 20, top 10, right 50, bottom 40. Points and count stay zero, since boxed shapes do not use them.
orv::ExtendedShape Boxed(orv::ShapeKind kind, int x1, int y1, int x2, int y2, CFillData* interior, int borderWidth,
                         CFillData* border, uint32_t flags, uint32_t effect, uint32_t param, BOOL filled) {
    orv::ExtendedShape shape = {};
    shape.kind = kind;
    shape.left = x1 < x2 ? x1 : x2;
    shape.right = x1 < x2 ? x2 : x1;
    shape.top = y1 < y2 ? y1 : y2;
    shape.bottom = y1 < y2 ? y2 : y1;
    shape.width = borderWidth;
    shape.interior = interior;
    shape.border = border;
    shape.filled = filled != 0;
    shape.flags = flags;
    shape.effect = effect;
    shape.param = param;
    return shape;
}

// Goes through Boxed for the shared fields and leaves the box at zero, as the outline comes from
// the points. The points are kept by pointer, not copied, so the array must live until
// ComposeShape returns.
orv::ExtendedShape Polygonal(const POINT* points, int count, CFillData* interior, int borderWidth, CFillData* border,
                             uint32_t flags, uint32_t effect, uint32_t param, BOOL filled) {
    orv::ExtendedShape shape =
        Boxed(orv::ShapeKind::kPolygon, 0, 0, 0, 0, interior, borderWidth, border, flags, effect, param, filled);
    shape.points = points;
    shape.count = count;
    return shape;
}

}  // namespace

// A line is a two-point shape whose fill travels as the interior and whose thickness travels as
// the border width; it has no border fill.
BOOL cSurfaceObject::DrawLineEx(int x1, int y1, int x2, int y2, int thickness, CFillData* fill, uint32_t flags, int,
                                uint32_t effect, uint32_t param) {
    // The ends keep the caller's order. Sorted as in Boxed, a line from (0, 10) to (10, 0) would
    // become one from (0, 0) to (10, 10) and slope the other way.
    const POINT ends[2] = {{x1, y1}, {x2, y2}};
    orv::ExtendedShape shape = Polygonal(ends, 2, fill, thickness, nullptr, flags, effect, param, 1);
    // Polygonal has set the polygon kind, so this has to follow it.
    shape.kind = orv::ShapeKind::kLine;
    return orv::ComposeShape(this, shape);
}

// The rectangle's general form, which the outline and fill forms below call; a caller who needs to
// know whether drawing worked uses this one, as those return nothing.
BOOL cSurfaceObject::DrawRectEx(int x1, int y1, int x2, int y2, CFillData* interior, int borderWidth, CFillData* border,
                                uint32_t flags, int, uint32_t effect, uint32_t param, BOOL filled) {
    return orv::ComposeShape(this, Boxed(orv::ShapeKind::kRect, x1, y1, x2, y2, interior, borderWidth, border, flags,
                                         effect, param, filled));
}

void cSurfaceObject::DrawRectOutlineEx(int x1, int y1, int x2, int y2, int borderWidth, CFillData* border,
                                       uint32_t flags, int ignored, uint32_t effect, uint32_t param) {
    // Passes no interior and filled = 0, leaving just the border. Only a width of exactly 0 is
    // dropped here; a negative one is handed on unchanged.
    if (borderWidth != 0) DrawRectEx(x1, y1, x2, y2, nullptr, borderWidth, border, flags, ignored, effect, param, 0);
}

void cSurfaceObject::FillRectEx(int x1, int y1, int x2, int y2, CFillData* interior, uint32_t flags, int ignored,
                                uint32_t effect, uint32_t param) {
    // The reverse of the outline form: no border, width 0 and filled = 1. Without an interior
    // there is nothing to paint, so the call does nothing.
    if (interior) DrawRectEx(x1, y1, x2, y2, interior, 0, nullptr, flags, ignored, effect, param, 1);
}

// The two corners span the ellipse's bounding box and go through the same sorting as a
// rectangle's.
BOOL cSurfaceObject::DrawEllipseEx(int x1, int y1, int x2, int y2, CFillData* interior, int borderWidth,
                                   CFillData* border, uint32_t flags, int, uint32_t effect, uint32_t param,
                                   BOOL filled) {
    return orv::ComposeShape(this, Boxed(orv::ShapeKind::kEllipse, x1, y1, x2, y2, interior, borderWidth, border, flags,
                                         effect, param, filled));
}

void cSurfaceObject::DrawEllipseOutlineEx(int x1, int y1, int x2, int y2, int borderWidth, CFillData* border,
                                          uint32_t flags, int ignored, uint32_t effect, uint32_t param) {
    // Follows the rule of DrawRectOutlineEx: width 0 draws nothing.
    if (borderWidth != 0) DrawEllipseEx(x1, y1, x2, y2, nullptr, borderWidth, border, flags, ignored, effect, param, 0);
}

void cSurfaceObject::FillEllipseEx(int x1, int y1, int x2, int y2, CFillData* interior, uint32_t flags, int ignored,
                                   uint32_t effect, uint32_t param) {
    if (interior) DrawEllipseEx(x1, y1, x2, y2, interior, 0, nullptr, flags, ignored, effect, param, 1);
}

BOOL cSurfaceObject::DrawPolygonEx(const PolygonExArgs* a) {
    // A null argument block returns 0 before it is read; the points and count inside it go on to
    // ComposeShape as given.
    if (!a) return 0;
    return orv::ComposeShape(this, Polygonal(a->points, a->count, a->interior, a->borderWidth, a->border, a->flags,
                                             a->effect, a->param, a->filled));
}

void cSurfaceObject::DrawPolygonOutlineEx(const POINT* points, int count, int borderWidth, CFillData* border,
                                          uint32_t flags, int ignored, uint32_t effect, uint32_t param) {
    if (borderWidth == 0) return;
    // The initialiser is positional, so it has to follow the field order of PolygonExArgs: a null
    // interior sits before the width, and the last 0 is filled. The block is on the stack and is
    // needed just for the call.
    const PolygonExArgs a = {points, count, nullptr, borderWidth, border, flags, ignored, effect, param, 0};
    DrawPolygonEx(&a);
}

void cSurfaceObject::FillPolygonEx(const POINT* points, int count, CFillData* interior, uint32_t flags, int ignored,
                                   uint32_t effect, uint32_t param) {
    if (!interior) return;
    // Same field order as in the outline form, here with the interior set, width 0, a null border
    // and filled = 1.
    const PolygonExArgs a = {points, count, interior, 0, nullptr, flags, ignored, effect, param, 1};
    DrawPolygonEx(&a);
}
