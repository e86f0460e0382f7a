// Where the pixels of a rotated and scaled image lie: the one placement that the display of a
// transformed image and every collision test share, so that what is seen is what collides.
//
// An image with hot spot (hx, hy), scales (sx, sy) and angle a, placed with its hot spot at
// (px, py), shows at the point (X, Y) its pixel
//   u = hx + trunc(((X - px) * cos a - (Y - py) * sin a) / sx)
//   v = hy + trunc(((X - px) * sin a + (Y - py) * cos a) / sy)
// when that pixel lies inside the image. The other way round, a point (a, b) given relative to the
// hot spot (already scaled) lands at (px + a cos + b sin, py + b cos - a sin): on a screen whose y
// axis points down, a positive angle turns the image counter-clockwise.
//
// A rotation that fills its destination pixel (i, j) from SeenPixel(i - hotX, j - hotY, ...), with
// the hot spot that RotateRectPlacement gives, shows the pixels that the mask tests see. Because the
// mapping truncates toward zero, what it reaches is not always inside RotateRectPlacement's box: at
// 90, 180 and 270 degrees it lies one pixel further along each turned axis, and near the hot spot
// one local row and column are reached twice (a 13 x 7 image at 359.9 degrees covers 113 points).
//
// Sines and cosines have 32-bit precision; everything else is computed in double from the callers'
// float angles and scales.
#pragma once

#include <math.h>
#include <stdint.h>

#include "orvane/types.h"

namespace orv {

// Every angle becomes radians through this constant.
constexpr double kAnglePi = 3.141592653589;

struct Turn {
    double cos;
    double sin;
};

// Whole quarter turns (also negative ones and those past 360) use the exact values, so that they
// move pixels without rounding; any other angle goes through kAnglePi, and its sine and cosine are
// kept at 32-bit precision (so that, for one, a 100 x 100 image turned by 30 degrees is 136 x 136,
// and both builds agree whatever their sine routines' last bits).
inline Turn TurnOf(double degrees) {
    double q = fmod(degrees, 360.0);
    if (q < 0) q += 360.0;
    if (q == 0) return {1.0, 0.0};
    if (q == 90) return {0.0, 1.0};
    if (q == 180) return {-1.0, 0.0};
    if (q == 270) return {0.0, -1.0};
    double radians = degrees * kAnglePi / 180.0;
    return {static_cast<float>(cos(radians)), static_cast<float>(sin(radians))};
}

// trunc(value) as an int32, saturated (NaN gives 0), for coordinates that callers may make huge.
inline int32_t TruncToInt(double value) {
    if (!(value > -2147483648.0)) return value != value ? 0 : INT32_MIN;
    if (!(value < 2147483647.0)) return INT32_MAX;
    return static_cast<int32_t>(value);
}

// What a caller knows of the values it maps: nothing, or that |quotient| and |origin| stay below
// 2^29 (kNear), so that their sum needs no wider type and no range check.
enum class MappedRange { kAny, kNear };

// origin + trunc(quotient) when it lies in [0, limit).
template <MappedRange kRange = MappedRange::kAny>
inline bool TruncatedIndex(double quotient, int origin, int limit, int* out) {
    if constexpr (kRange == MappedRange::kNear) {
        int index = origin + static_cast<int32_t>(quotient);
        if (static_cast<unsigned>(index) >= static_cast<unsigned>(limit)) return false;
        *out = index;
        return true;
    } else {
        // A 32-bit conversion is one instruction on every target; a 64-bit one is not on i386.
        if (!(quotient > -2147483648.0 && quotient < 2147483648.0)) return false;  // also NaN
        int64_t index = int64_t{origin} + static_cast<int32_t>(quotient);
        if (index < 0 || index >= limit) return false;
        *out = static_cast<int>(index);
        return true;
    }
}

// value / scale; a division by 1 gives the value exactly, so it is skipped.
inline double Unscaled(double value, double scale) { return scale == 1.0 ? value : value / scale; }

// The pixel (u, v) of a w x h image seen at offset (dX, dY) from where its hot spot (hx, hy) is
// placed; false when the point shows nothing of the image.
template <MappedRange kRange = MappedRange::kAny>
inline bool SeenPixel(double dX, double dY, const Turn& t, double sx, double sy, int hx, int hy, int w, int h, int* u,
                      int* v) {
    if (!TruncatedIndex<kRange>(Unscaled(dX * t.cos - dY * t.sin, sx), hx, w, u)) return false;
    return TruncatedIndex<kRange>(Unscaled(dX * t.sin + dY * t.cos, sy), hy, h, v);
}

// The local (scaled, hot-spot relative) coordinates a = dX cos - dY sin and b = dX sin + dY cos
// that can show a pixel of the image lie strictly inside (aLow, aHigh) x (bLow, bHigh): truncation
// toward zero lets one more unit on the negative side reach the first pixel.
struct SeenExtent {
    double aLow, aHigh, bLow, bHigh;
};
inline SeenExtent SeenExtentOf(int hx, int hy, int w, int h, double sx, double sy) {
    double a0 = (-static_cast<double>(hx) - 1.0) * sx, a1 = (static_cast<double>(w) - hx) * sx;
    double b0 = (-static_cast<double>(hy) - 1.0) * sy, b1 = (static_cast<double>(h) - hy) * sy;
    return {a0 < a1 ? a0 : a1, a0 < a1 ? a1 : a0, b0 < b1 ? b0 : b1, b0 < b1 ? b1 : b0};
}

// A 64-bit sum or difference of coordinates, saturated to the int range.
inline int32_t SaturatedInt(int64_t value) {
    return value < INT32_MIN ? INT32_MIN : (value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value));
}

// The point (a, b), relative to a hot spot placed at (x, y), mapped and truncated.
inline POINT PlacedPoint(double x, double y, double a, double b, const Turn& t) {
    POINT p;
    p.x = TruncToInt(x + a * t.cos + b * t.sin);
    p.y = TruncToInt(y - a * t.sin + b * t.cos);
    return p;
}

// The corners of a w x h box with hot spot (hx, hy) placed at (x, y): the images of (-hx, -hy),
// (w - hx, -hy) and (w - hx, h - hy), truncated, and the fourth corner completing the parallelogram.
inline void BoxCorners(double x, double y, double hx, double hy, double w, double h, const Turn& t, POINT out[4]) {
    out[0] = PlacedPoint(x, y, -hx, -hy, t);
    out[1] = PlacedPoint(x, y, w - hx, -hy, t);
    out[2] = PlacedPoint(x, y, w - hx, h - hy, t);
    out[3].x = SaturatedInt(int64_t{out[0].x} + out[2].x - out[1].x);
    out[3].y = SaturatedInt(int64_t{out[0].y} + out[2].y - out[1].y);
}

// The bounding box of a rotated image: its size, where its hot spot lands, and where the origin of
// the turned corners lies (an action point (ax, ay) lands at PlacedPoint(0, 0, ax - hx, ay - hy)
// minus (minX, minY)).
struct RotatedPlacement {
    int width, height;
    int hotX, hotY;
    int minX, minY;
};
inline RotatedPlacement RotateRectPlacement(int right, int bottom, int hx, int hy, const Turn& t) {
    POINT c[4];
    BoxCorners(0, 0, hx, hy, right, bottom, t, c);
    int minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const POINT& p : c) {
        minX = p.x < minX ? p.x : minX;
        maxX = p.x > maxX ? p.x : maxX;
        minY = p.y < minY ? p.y : minY;
        maxY = p.y > maxY ? p.y : maxY;
    }
    return {SaturatedInt(int64_t{maxX} - minX),
            SaturatedInt(int64_t{maxY} - minY),
            SaturatedInt(-int64_t{minX}),
            SaturatedInt(-int64_t{minY}),
            minX,
            minY};
}

// A rectangle (left and top kept, right and bottom become the rotated size), its hot spot and its
// action point (either may be null) turned by an angle.
inline void RotateRectInPlace(RECT* rect, POINT* hot, POINT* action, float angle) {
    Turn t = TurnOf(angle);
    int hx = hot ? hot->x : 0, hy = hot ? hot->y : 0;
    RotatedPlacement r = RotateRectPlacement(rect->right, rect->bottom, hx, hy, t);
    if (action) {
        POINT p = PlacedPoint(0, 0, static_cast<double>(action->x) - hx, static_cast<double>(action->y) - hy, t);
        action->x = SaturatedInt(int64_t{p.x} - r.minX);
        action->y = SaturatedInt(int64_t{p.y} - r.minY);
    }
    if (hot) {
        hot->x = r.hotX;
        hot->y = r.hotY;
    }
    rect->right = r.width;
    rect->bottom = r.height;
}

// The size of an image turned by an angle: quarter turns swap the sides, a half turn keeps them.
inline void RotatedSize(int* width, int* height, float angle) {
    if (angle == 90.0f || angle == 270.0f) {
        int w = *width;
        *width = *height;
        *height = w;
        return;
    }
    if (angle == 180.0f) return;
    RECT r = {0, 0, *width, *height};
    RotateRectInPlace(&r, nullptr, nullptr, angle);
    *width = r.right;
    *height = r.bottom;
}

// A size times a scale, truncated: how large a scaled image is.
inline int ScaledSize(int size, double scale) { return TruncToInt(size * scale); }

}  // namespace orv
