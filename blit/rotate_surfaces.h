// What the rotation operations check and share before their pixel loops run.
#pragma once

#include "orvane/surface.h"

namespace orv {

// The destination can take a turn of the source: it exists, is not device-only, has the source's
// depth, and neither holds compressed data (whose bytes are not rows of pixels).
bool CanTurnInto(cSurfaceImplementation* source, cSurfaceImplementation* destination);
// Why CanTurnInto said no, in words for the diagnostic channel.
class WhyNoTurnInto {
public:
    WhyNoTurnInto(cSurfaceImplementation* source, cSurfaceImplementation* destination);
    const char* c_str() const { return text_; }

private:
    char text_[96];
};

// The alpha plane of a surface as the pixel info of an 8-bit image (its routines are unset).
PixelInfo AlphaPlaneInfo(const cSurfaceImplementation& surface);

// Gives the destination an alpha plane when the source has one and the destination has none.
// False when there is nothing to turn, or the plane cannot be made: the colour result stands.
bool PrepareAlphaTarget(const cSurfaceImplementation& source, cSurfaceImplementation* destination);

}  // namespace orv
