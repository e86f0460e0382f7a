// Copying the alpha plane along with a blit (BLIT_COPYALPHA).
#pragma once

#include "blit/blit_clip.h"
#include "orvane/surface.h"

namespace orv {

// Copies the source's alpha bytes of an already clipped rectangle into the destination's
// alpha plane, creating that plane (zero-filled) when it has none. When it cannot be created
// nothing is copied: the colour copy keeps its result.
void CopyAlphaPlane(cSurfaceImplementation* source, cSurfaceImplementation* destination, const BlitRect& rect);

}  // namespace orv
