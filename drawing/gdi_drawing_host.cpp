// The host build has no device contexts, so what GDI draws always reports their absence.
#include "drawing/gdi_drawing.h"

namespace orv {

BOOL DrawLineWithPen(cSurfaceObject* surface, int, int, int, int, int, OrvColour) {
    surface->status = SURFACE_ERR_NO_DC;
    return 0;
}

BOOL PaintGradient(cSurfaceObject*, const GradientRequest&) { return 0; }

}  // namespace orv
