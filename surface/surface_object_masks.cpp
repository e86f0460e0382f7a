// cSurfaceObject: the collision mask of its implementation.
#include "orvane/surface.h"

int cSurfaceObject::BuildCollisionMask(CollisionMask* mask, uint32_t options) {
    return implementation->BuildCollisionMask(mask, options);
}
