#include "blit/alpha_plane_copy.h"

#include "surface/surface_classes.h"

namespace orv {

void CopyAlphaPlane(cSurfaceImplementation* source, cSurfaceImplementation* destination, const BlitRect& r) {
    if (!source->alphaBase) return;
    if (!destination->alphaBase && !destination->CreateAlphaBuffer()) return;
    // The planes as grey images, so that the same blit moves their bytes.
    cAlphaBufferSurface from(source->alphaFirstRow, source->width, source->height, source->alphaRowStep);
    cAlphaBufferSurface to(destination->alphaFirstRow, destination->width, destination->height,
                           destination->alphaRowStep);
    from.Blit(&to, r.destX, r.destY, r.srcX, r.srcY, r.width, r.height, BLIT_OPAQUE, 0, 0, 0);
}

}  // namespace orv
