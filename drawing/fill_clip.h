// Clipping of fill rectangles and translation of logical coordinates, shared by the fills and
// shapes. Sums are taken in 64 bits: a width near INT_MAX must not wrap past the clip test.
#pragma once

#include <stdint.h>

#include "orvane/surface.h"

namespace orv {

// Shrinks (x, y, width, height), in pixels, to the clip rectangle; false when nothing is left.
inline bool ClipFillRect(const PixelInfo* s, int* x, int* y, int* width, int* height) {
    int64_t l = *x, t = *y, w = *width, h = *height;
    if (l < s->clipLeft) {
        w -= s->clipLeft - l;
        l = s->clipLeft;
    }
    if (l + w > s->clipRight) w = s->clipRight - l;
    if (t < s->clipTop) {
        h -= s->clipTop - t;
        t = s->clipTop;
    }
    if (t + h > s->clipBottom) h = s->clipBottom - t;
    if (w <= 0 || h <= 0) return false;
    *x = static_cast<int>(l);
    *y = static_cast<int>(t);
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

// Logical to pixel coordinates. Origins and caller values may lie anywhere in the int range, so
// the subtraction wraps instead of overflowing.
inline int ToPixel(int logical, int origin) {
    return static_cast<int>(static_cast<uint32_t>(logical) - static_cast<uint32_t>(origin));
}

inline int ClampToInt(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int>(v); }

// The surface's clip rectangle in logical coordinates, as left, top, right, bottom (right and
// bottom exclusive) in 64 bits.
struct LogicalBox {
    int64_t left, top, right, bottom;
    bool Empty() const { return right <= left || bottom <= top; }
};

// Through GetClipRect, so that device-context surfaces answer with their context's clip box.
inline LogicalBox LogicalClip(cSurfaceObject* s) {
    int x = 0, y = 0, w = 0, h = 0;
    s->implementation->GetClipRect(&x, &y, &w, &h);
    const int64_t left = int64_t{x} + s->originX, top = int64_t{y} + s->originY;
    return {left, top, left + w, top + h};
}

inline LogicalBox Intersect(const LogicalBox& a, const LogicalBox& b) {
    return {a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
            a.bottom < b.bottom ? a.bottom : b.bottom};
}

// A logical rectangle (x, y, width, height) of any 64-bit extent, clipped to the surface and
// given back in pixel coordinates; false when nothing is left.
inline bool ClipLogicalRect(cSurfaceObject* s, int64_t x, int64_t y, int64_t width, int64_t height, int* px, int* py,
                            int* pw, int* ph) {
    const LogicalBox box = Intersect({x, y, x + width, y + height}, LogicalClip(s));
    if (box.Empty()) return false;
    *px = static_cast<int>(box.left - s->originX);
    *py = static_cast<int>(box.top - s->originY);
    *pw = static_cast<int>(box.right - box.left);
    *ph = static_cast<int>(box.bottom - box.top);
    return true;
}

// Fills a logical rectangle of any 64-bit extent with a colour through the implementation.
inline BOOL FillLogicalRect(cSurfaceObject* s, int64_t x, int64_t y, int64_t width, int64_t height, OrvColour colour) {
    int px, py, pw, ph;
    if (!ClipLogicalRect(s, x, y, width, height, &px, &py, &pw, &ph)) return 0;
    return s->implementation->FillRect(px, py, pw, ph, colour);
}

}  // namespace orv
