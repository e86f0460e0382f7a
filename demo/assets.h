// Images the demo makes for itself, so that it needs no files to start from.
#pragma once

#include "orvane.h"

namespace demo {

// A 32-bit ball with a soft edge: colours in the pixels, coverage in the alpha plane.
bool MakeBall(cSurfaceObject* ball, int size, OrvColour colour);
// A two-colour checker tile for mosaic fills.
bool MakeTile(cSurfaceObject* tile, int size, OrvColour a, OrvColour b);
// A 24-bit star on a magenta key colour, for the colour-key and ink-effect blits.
bool MakeStar(cSurfaceObject* star, int size, OrvColour colour);

}  // namespace demo
