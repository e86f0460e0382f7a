// cSurfaceObject::DrawLine: a driver's own lines, GDI pens for other widths, and one-pixel lines
// plotted through the implementation.
#include "orvane/surface.h"
#include "drawing/fill_clip.h"
#include "drawing/gdi_drawing.h"
#include "drawing/line_raster.h"
#include "palette/palette_search.h"

BOOL cSurfaceObject::DrawLine(int x1, int y1, int x2, int y2, int thickness, OrvColour colour) {
    cSurfaceImplementation* s = implementation;
    if (s->SupportsLines() == 1) return s->DrawLineDriver(x1, y1, x2, y2, thickness, colour);
    if (thickness != 1) return orv::DrawLineWithPen(this, x1, y1, x2, y2, thickness, colour);

    // The clip rectangle's right and bottom edges count as inside here; the pixel stores drop them.
    const orv::LogicalBox clip = orv::LogicalClip(this);
    int64_t ax = x1, ay = y1, bx = x2, by = y2;
    if (!orv::ClipSegment(&ax, &ay, &bx, &by, clip.left, clip.top, clip.right, clip.bottom)) return 1;
    if (s->depth <= 8) {
        if (!s->palette) return 1;
        const uint32_t index =
            (colour & ORV_PALETTE_INDEX_FLAG)
                ? colour & 0xFFu
                : static_cast<uint32_t>(orv::NearestEntry(s->palette->entries, s->palette->count, colour & 0xFFFFFFu));
        orv::Bresenham(ax, ay, bx, by, [&](int64_t x, int64_t y) {
            s->SetPixelIndex(static_cast<int>(x - originX), static_cast<int>(y - originY), index);
        });
    } else {
        orv::Bresenham(ax, ay, bx, by, [&](int64_t x, int64_t y) {
            s->SetPixel(static_cast<int>(x - originX), static_cast<int>(y - originY), colour);
        });
    }
    return 1;
}
