// Rectangle fills of the base implementation: a colour through the format's fill routine, or a
// byte value through the 8-bit one.
#include "blit/kernels/routine_tables.h"
#include "orvane/surface.h"
#include "drawing/fill_clip.h"
#include "surface/pixel_format.h"

BOOL cSurfaceImplementation::FillRect(int x, int y, int w, int h, OrvColour colour) {
    // Compressed image data has no rows to fill.
    if (IsCompressed() || !routines->fill) return 0;
    if (!Lock()) return 0;
    BOOL filled = 0;
    if (orv::ClipFillRect(this, &x, &y, &w, &h)) {
        // At 8 bits the fill routine takes an index.
        uint32_t value = depth == 8 ? orv::Format8::FromColour(colour, palette) : colour;
        routines->fill(this, x, y, rowStep, w, h, value);
        filled = 1;
    }
    Unlock();
    return filled;
}

BOOL cSurfaceImplementation::FillRectIndex(int x, int y, int w, int h, uint32_t value) {
    if (IsCompressed()) return 0;
    if (!Lock()) return 0;
    BOOL filled = 0;
    if (orv::ClipFillRect(this, &x, &y, &w, &h)) {
        // Bytes, not pixels: on deeper formats the rectangle covers w bytes from byte x of each row.
        orv::PlainRoutines(ORV_FORMAT_8)->fill(this, x, y, rowStep, w, h, value);
        filled = 1;
    }
    Unlock();
    return filled;
}
