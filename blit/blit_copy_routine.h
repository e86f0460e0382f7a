// The choice of the copy kernel of a blit: transparent or opaque, plain or with an ink.
#pragma once

#include "blit/blit_clip.h"
#include "blit/effect_decode.h"
#include "orvane/surface.h"

namespace orv {

// Runs entry 3 or 4 (mode 1) or entry 5 or 6 (mode 0) of the source's routine table on both
// locked surfaces. False when the table has no such routine.
bool RunCopyRoutine(const PixelInfo* source, const PixelInfo* destination, const BlitRect& rect, int mode,
                    const DecodedInk& ink);

}  // namespace orv
