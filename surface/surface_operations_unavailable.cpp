// Default bodies of the operations whose pixel work belongs to the stretch and rotation code.
// Until that code is part of the library they report failure (0) without touching anything,
// which is what callers already handle.
#include "orvane/surface.h"

BOOL cSurfaceImplementation::Stretch(cSurfaceImplementation*, int, int, int, int, int, int, int, int, int, uint32_t,
                                     uint32_t, uint32_t) {
    return 0;
}
BOOL cSurfaceImplementation::FlipHorizontal(int, int, int, int) { return 0; }
BOOL cSurfaceImplementation::FlipVertical(int, int, int, int) { return 0; }
BOOL cSurfaceImplementation::Rotate(cSurfaceImplementation*, float, int, int, int) { return 0; }
BOOL cSurfaceImplementation::Rotate90(cSurfaceImplementation*, int) { return 0; }
