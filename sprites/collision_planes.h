// The collision planes of a window: where they lie, how a window point becomes a plane pixel, and
// the pieces the plane calls share.
#pragma once

#include <stdint.h>

#include "orvane/masks.h"
#include "orvane/planes.h"
#include "orvane/window.h"

namespace orv::planes {

// One plane of a window as a mask: its bits and its size in pixels. Columns are plane pixels,
// that is window x + origin x - left (rows likewise with top).
struct PlaneView {
    uint8_t* bits;
    int width;  // stride * 8
    int rows;
    int stride;
};

// The size of the window's planes (bits null).
PlaneView PlaneGeometry(const WindowContext* window);
// The plane PLANE_PLATFORM or, for any other value, the obstacle plane; false (and nothing
// written) when the window has no buffer or not that plane.
bool FindPlane(const WindowContext* window, int which, PlaneView* out);

// The planes a write reaches, each once: when the platform plane is the obstacle plane, a write
// selected for both (or for the obstacle plane) uses the obstacle value, one for the platform
// plane alone uses the platform value. `planes` and `values` use PLANE_OBSTACLE and PLANE_PLATFORM.
struct PlaneWrite {
    uint8_t* bits;
    bool set;  // set the selected bits, else clear them
};
int PlanesToWrite(const WindowContext* window, int planes, int values, PlaneWrite out[2]);

// An inclusive range of plane pixels [first, last] along one axis; empty when first > last.
struct Span {
    int64_t first, last;
    bool Empty() const { return first > last; }
};
inline Span Intersect(Span a, Span b) {
    return {a.first > b.first ? a.first : b.first, a.last < b.last ? a.last : b.last};
}

// The clip rectangle as plane pixels. SetPlaneClip keeps it inside the planes; it is bounded
// again here because callers can write the record.
inline Span ClipColumns(const WindowContext* w, const PlaneView& p) {
    return Intersect({int64_t{w->planeClipLeft} - w->planeLeft, int64_t{w->planeClipRight} - w->planeLeft},
                     {0, int64_t{p.width} - 1});
}
inline Span ClipRows(const WindowContext* w, const PlaneView& p) {
    return Intersect({int64_t{w->planeClipTop} - w->planeTop, int64_t{w->planeClipBottom} - w->planeTop},
                     {0, int64_t{p.rows} - 1});
}

// A window coordinate as a plane pixel: x + origin x - left (and y + origin y - top).
inline int64_t PlaneColumn(const WindowContext* w, int x) { return int64_t{x} + w->planeOriginX - w->planeLeft; }
inline int64_t PlaneRow(const WindowContext* w, int y) { return int64_t{y} + w->planeOriginY - w->planeTop; }

// Sets (or clears) the pixels [first, last] of a plane row, which lie inside the row.
void WriteRowRun(uint8_t* row, int first, int last, bool set);

// The sprite test of a transformed mask: TestMaskMaskTransformed of the plane (top-left at 0, 0)
// and the mask placed with hot spot (hx, hy) at plane pixel (px, py), answered through the kept
// picture of the turned mask when the same mask, hot spot, scales and angle come back.
int TestTurnedMask(const PlaneView& plane, const CollisionMask* mask, int hx, int hy, int px, int py, float sx,
                   float sy, float angle, int footHeight);

}  // namespace orv::planes
