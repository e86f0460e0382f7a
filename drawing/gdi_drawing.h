// The plain shapes and gradients that GDI draws on a surface's device context. Without a context (memory
// surfaces, and every surface of the host build, which has no GDI) they return 0; the shapes
// also set the status SURFACE_ERR_NO_DC.
#pragma once

#include <stdint.h>

#include "orvane/surface.h"

namespace orv {

// A directional gradient to paint as solid bands, positions in the surface's pixel coordinates.
struct GradientRequest {
    OrvColour colour1, colour2;
    bool vertical;  // bands are rows (colour changes top to bottom) rather than columns
    bool noBlack;
    int64_t acrossFrom, acrossTo;  // every band's extent across the gradient axis
    // Along the axis: bands over start..start+length, or, when shifted, over 0..extent with the
    // pattern moved by offset.
    bool shifted;
    int64_t start, length;
    int64_t extent;
    int offset;
};

// Paints the bands with GDI brushes on the surface's context; 0 without a context.
BOOL PaintGradient(cSurfaceObject* surface, const GradientRequest& request);

// A line of a pen width other than 1, in logical coordinates.
BOOL DrawLineWithPen(cSurfaceObject* surface, int x1, int y1, int x2, int y2, int thickness, OrvColour colour);

}  // namespace orv
