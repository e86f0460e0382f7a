// cSurfaceObject: the stretches. Logical coordinates become pixel coordinates of each
// implementation by subtracting that object's origin; the source implementation does the work.
#include "orvane/surface.h"
#include "platform/diag.h"

namespace {

// Origins and caller values may sit anywhere in the int range: translate with wrap-around.
inline int Translate(int value, int origin) {
    return static_cast<int>(static_cast<uint32_t>(value) - static_cast<uint32_t>(origin));
}

}  // namespace

BOOL cSurfaceObject::Stretch(cSurfaceObject* destination, int destX, int destY, int destWidth, int destHeight, int srcX,
                             int srcY, int srcWidth, int srcHeight, int mode, uint32_t effect, uint32_t param,
                             uint32_t flags) {
    if (!destination) return ORV_REFUSE(kStretch, "Stretch: destination is null");
    return implementation->Stretch(destination->implementation, Translate(destX, destination->originX),
                                   Translate(destY, destination->originY), destWidth, destHeight,
                                   Translate(srcX, originX), Translate(srcY, originY), srcWidth, srcHeight, mode,
                                   effect, param, flags);
}

// The source rectangle is the whole source in its pixel coordinates (it must lie inside it).
BOOL cSurfaceObject::Stretch(cSurfaceObject* destination, int destX, int destY, int destWidth, int destHeight, int mode,
                             uint32_t effect, uint32_t param, uint32_t flags) {
    if (!destination) return ORV_REFUSE(kStretch, "Stretch: destination is null");
    return implementation->Stretch(destination->implementation, Translate(destX, destination->originX),
                                   Translate(destY, destination->originY), destWidth, destHeight, 0, 0,
                                   implementation->width, implementation->height, mode, effect, param, flags);
}

// Pixel coordinates on both sides: the whole of each.
BOOL cSurfaceObject::Stretch(cSurfaceObject* destination, uint32_t flags) {
    if (!destination) return ORV_REFUSE(kStretch, "Stretch: destination is null");
    cSurfaceImplementation* to = destination->implementation;
    return implementation->Stretch(to, 0, 0, to->width, to->height, 0, 0, implementation->width, implementation->height,
                                   BLIT_OPAQUE, 0, 0, flags);
}
