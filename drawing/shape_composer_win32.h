// The extended shapes: a shape painted with fill objects off-screen and composed onto a surface
// through Blit, so that it works on surfaces of any kind and takes ink effects.
#pragma once

#include <stdint.h>

#include "orvane/fills.h"
#include "orvane/surface.h"

namespace orv {

enum class ShapeKind { kLine, kRect, kEllipse, kPolygon };

struct ExtendedShape {
    ShapeKind kind;
    const POINT* points;  // lines (two) and polygons
    int count;
    int64_t left, top, right, bottom;  // rectangles and ellipses: the ordered box, right and bottom exclusive
    int width;                         // border width, or a line's thickness
    CFillData* interior;               // null: no interior
    CFillData* border;                 // null: no border
    bool filled;
    uint32_t flags, effect, param;  // of the final blit
};

// 1 when composed (also when nothing was asked for); 0 when the working box is empty or a
// temporary, its context or memory cannot be had (the surface status then says which).
BOOL ComposeShape(cSurfaceObject* surface, const ExtendedShape& shape);

}  // namespace orv
