// The rectangle of a blit and its clipping against the source bounds and the destination's
// clip rectangle.
#pragma once

#include "orvane/surface.h"

namespace orv {

struct BlitRect {
    int destX;
    int destY;
    int srcX;
    int srcY;
    int width;
    int height;
};

// Clips to the source bounds first (a block starting left of or above the source moves the
// destination along), then to the destination clip rectangle (right and bottom exclusive; a
// destination left of or above it moves the source along). False when nothing is left.
bool ClipBlitRect(const PixelInfo& source, const PixelInfo& destination, BlitRect* rect);

}  // namespace orv
