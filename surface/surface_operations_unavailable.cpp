// Default body of the operation whose pixel work belongs to the stretch code. Until that code is
// part of the library it reports failure (0) without touching anything, which is what callers
// already handle.
#include "orvane/surface.h"

BOOL cSurfaceImplementation::Stretch(cSurfaceImplementation*, int, int, int, int, int, int, int, int, int, uint32_t,
                                     uint32_t, uint32_t) {
    return 0;
}
