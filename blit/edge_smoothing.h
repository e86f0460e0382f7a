// The edge-smoothing pass of the blits (BLIT_ANTIALIAS): destination pixels just outside the
// outline of the source's opaque shape are blended with their covered neighbours.
#pragma once

#include "blit/effect_decode.h"
#include "orvane/surface.h"

namespace orv {

// Runs over the whole source placed at (destX, destY), whatever block of it was copied. With
// ink 6 and a non-zero colour in the parameter the coloured variant smooths against that colour.
void SmoothEdges(cSurfaceImplementation* source, cSurfaceImplementation* destination, int destX, int destY,
                 const DecodedInk& ink);

// The two 3 x 3 neighbourhood functions (row-major destination and source colours). The plain
// one treats source colour `transparent` as uncovered; the coloured one first replaces black
// destination colours by `colour` and treats black source colours as uncovered.
OrvColour ORVANE_CDECL SmoothNeighbourhood(const OrvColour* destination, const OrvColour* source, uint32_t transparent);
OrvColour ORVANE_CDECL SmoothNeighbourhoodColoured(const OrvColour* destination, const OrvColour* source,
                                                   uint32_t colour);

}  // namespace orv
