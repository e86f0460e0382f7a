// The rectangles of one stretch: the whole destination rectangle, the source rectangle and the
// part of the destination that the clip rectangle lets through.
#pragma once

#include "orvane/surface.h"

namespace orv {

struct StretchGeometry {
    int destX, destY, destWidth, destHeight;
    int srcX, srcY, srcWidth, srcHeight;
    int visX, visY, visWidth, visHeight;  // inside the destination's clip rectangle
    bool clipped;                         // the visible part is smaller than the rectangle
};

// The visible part of the destination rectangle (64-bit sums: caller values near the ends of the
// int range must not wrap). False when nothing of it is visible.
bool ClipStretch(const PixelInfo& destination, StretchGeometry* geometry);

}  // namespace orv
