// Replacing one colour by another over the whole surface, whatever the clip rectangle.
#include "orvane/surface.h"
#include "surface/pixel_format.h"

BOOL cSurfaceImplementation::ReplaceColour(OrvColour newColour, OrvColour oldColour) {
    if (IsCompressed() || !routines->replace) return 0;
    if (!Lock()) return 0;
    // As stored by this format: at 8 bits the nearest palette entry, or the entry a colour names.
    const uint32_t newValue = orv::ColourToPixel(depth, palette, newColour);
    const uint32_t oldValue = orv::ColourToPixel(depth, palette, oldColour);
    routines->replace(this, 0, 0, width, height, width * bytesPerPixel, newValue, oldValue);
    Unlock();
    return 1;
}
