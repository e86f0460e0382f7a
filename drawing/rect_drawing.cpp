// cSurfaceObject::DrawRect: a rectangle as fills, the interior inside the border strips.
#include "orvane/surface.h"
#include "drawing/fill_clip.h"

// The corners may come in either order: they are sorted into l, t, r and b, with r and b
// exclusive. Corners (0, 0) and (10, 8) with w 2 give an interior at (2, 2) of 6 x 4. The sums are
// 64-bit, so extreme corners do not overflow.
BOOL cSurfaceObject::DrawRect(int x1, int y1, int x2, int y2, OrvColour fillColour, int w, OrvColour borderColour,
                              BOOL filled) {
    int64_t l = x1 < x2 ? x1 : x2, r = x1 < x2 ? x2 : x1;
    int64_t t = y1 < y2 ? y1 : y2, b = y1 < y2 ? y2 : y1;
    if (filled) orv::FillLogicalRect(this, l + w, t + w, r - l - 2 * int64_t{w}, b - t - 2 * int64_t{w}, fillColour);
    // The strips overlap at the corners, where the same colour is simply laid twice.
    if (w > 0) {
        orv::FillLogicalRect(this, l, t, r - l, w, borderColour);
        orv::FillLogicalRect(this, l, t, w, b - t, borderColour);
        orv::FillLogicalRect(this, l, b - w, r - l, w, borderColour);
        orv::FillLogicalRect(this, r - w, t, w, b - t, borderColour);
    }
    return 1;
}

void cSurfaceObject::DrawRectOutline(int x1, int y1, int x2, int y2, int borderWidth, OrvColour borderColour) {
    // The 0 passed as fill colour is never used, as filled is 0 too.
    if (borderWidth != 0) DrawRect(x1, y1, x2, y2, 0, borderWidth, borderColour, 0);
}
