// cSurfaceObject: fills, fills with fill objects, colour replacement and block moves.
#include "orvane/fills.h"
#include "orvane/surface.h"
#include "drawing/fill_clip.h"

using orv::ToPixel;

BOOL cSurfaceObject::FillColour(OrvColour colour) {
    return implementation->FillRect(0, 0, implementation->width, implementation->height, colour);
}

BOOL cSurfaceObject::FillRGB(int red, int green, int blue) { return FillColour(ORV_RGB(red, green, blue)); }

BOOL cSurfaceObject::FillRect(int x, int y, int width, int height, OrvColour colour) {
    return implementation->FillRect(ToPixel(x, originX), ToPixel(y, originY), width, height, colour);
}

BOOL cSurfaceObject::FillRectRGB(int x, int y, int width, int height, int red, int green, int blue) {
    return FillRect(x, y, width, height, ORV_RGB(red, green, blue));
}

BOOL cSurfaceObject::FillIndex(uint32_t value) {
    return implementation->FillRectIndex(0, 0, implementation->width, implementation->height, value);
}

BOOL cSurfaceObject::FillRectIndex(int x, int y, int width, int height, uint32_t value) {
    return implementation->FillRectIndex(ToPixel(x, originX), ToPixel(y, originY), width, height, value);
}

BOOL cSurfaceObject::FillRectWith(int x, int y, int width, int height, CFillData* fill) {
    if (!fill) return 0;
    // A far edge beyond the int range is held at its end: what lies past it is clipped anyway.
    const int right = orv::ClampToInt(int64_t{x} + width);
    const int bottom = orv::ClampToInt(int64_t{y} + height);
    return fill->Fill(this, x, y, right, bottom, 0);
}

// The huge extent makes a gradient's first band cover everything visible.
BOOL cSurfaceObject::FillWith(CFillData* fill) { return fill ? fill->FillSurface(this, 0x7FFFFFFF, 0x7FFFFFFF, 0) : 0; }

BOOL cSurfaceObject::ReplaceColour(OrvColour newColour, OrvColour oldColour) {
    return implementation->ReplaceColour(newColour, oldColour);
}

BOOL cSurfaceObject::MoveRect(int destX, int destY, int srcX, int srcY, int width, int height) {
    return implementation->MoveRect(destX, destY, srcX, srcY, width, height);
}
