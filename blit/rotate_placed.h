// Drawing an image turned and scaled about its hot spot by the very mapping the collision tests
// use (blit/rotation_geometry.h), so that what is seen is what collides. Rotate itself turns about
// the centres of both surfaces and rounds; a sprite that must show exactly its collision shape is
// drawn through this instead.
#pragma once

#include "orvane/surface.h"

namespace orv {

struct PlacedTurn {
    int hotX, hotY;        // the source's hot spot, in its own pixels
    float scaleX, scaleY;  // non-zero
    float angle;           // degrees
    int placeX, placeY;    // where the hot spot lies in the destination
};

// Destination pixel (i, j) shows source pixel SeenPixel(i - placeX, j - placeY, ...) where that
// lies inside the source; every other pixel keeps what it holds. The source's alpha plane goes
// along by the same mapping (into a new plane when the destination has none and one can be made).
// 0 on the refusals of Rotate, a zero or non-finite scale or angle, or a refused lock.
BOOL RotatePlaced(cSurfaceImplementation* source, cSurfaceImplementation* destination, const PlacedTurn& turn);

}  // namespace orv
