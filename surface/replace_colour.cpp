// Replacing one colour by another over the whole surface, whatever the clip rectangle.
#include "orvane/surface.h"
#include "surface/pixel_format.h"

// Converts both colours to pixel values, then has the format's routine swap them between Lock and
// Unlock; a result of 1 does not tell whether any pixel matched.
BOOL cSurfaceImplementation::ReplaceColour(OrvColour newColour, OrvColour oldColour) {
    if (IsCompressed() || !routines->replace) return 0;
    if (!Lock()) return 0;
    uint32_t newValue, oldValue;
    // Both are searched in the palette, bypassing ColourToPixel's rule that bit 24 names an index.
    if (depth == 8) {
        newValue = static_cast<uint32_t>(GetNearestPaletteIndex(palette, newColour));
        oldValue = static_cast<uint32_t>(GetNearestPaletteIndex(palette, oldColour));
    } else {
        newValue = orv::ColourToPixel(depth, palette, newColour);
        oldValue = orv::ColourToPixel(depth, palette, oldColour);
    }
    routines->replace(this, 0, 0, width, height, width * bytesPerPixel, newValue, oldValue);
    Unlock();
    return 1;
}
