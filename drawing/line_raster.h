// One-pixel lines: Cohen-Sutherland clipping and Bresenham stepping, in integer arithmetic.
#pragma once

#include <stdint.h>

namespace orv {

// a * b / c truncated towards zero, for |a| and |b| below 2^32 (c not 0): the product fits in
// 64 bits unsigned, and a clipped intersection always lies between the end points.
inline int64_t MulDivTrunc(int64_t a, int64_t b, int64_t c) {
    const bool negative = ((a < 0) != (b < 0)) != (c < 0);
    const uint64_t ua = a < 0 ? 0 - static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
    const uint64_t ub = b < 0 ? 0 - static_cast<uint64_t>(b) : static_cast<uint64_t>(b);
    const uint64_t uc = c < 0 ? 0 - static_cast<uint64_t>(c) : static_cast<uint64_t>(c);
    const uint64_t q = ua * ub / uc;
    return negative ? -static_cast<int64_t>(q) : static_cast<int64_t>(q);
}

// Clips the segment to left <= x <= right, top <= y <= bottom (both edges inclusive). End points
// start in the int range; every intersection stays between them. False when nothing remains.
inline bool ClipSegment(int64_t* x1, int64_t* y1, int64_t* x2, int64_t* y2, int64_t left, int64_t top, int64_t right,
                        int64_t bottom) {
    enum { kLeft = 1, kRight = 2, kAbove = 4, kBelow = 8 };
    auto code = [&](int64_t x, int64_t y) {
        return (x < left ? kLeft : x > right ? kRight : 0) | (y < top ? kAbove : y > bottom ? kBelow : 0);
    };
    int c1 = code(*x1, *y1), c2 = code(*x2, *y2);
    for (;;) {
        if ((c1 | c2) == 0) return true;
        if (c1 & c2) return false;
        const int out = c1 ? c1 : c2;
        int64_t x, y;
        if (out & kBelow) {
            x = *x1 + MulDivTrunc(*x2 - *x1, bottom - *y1, *y2 - *y1);
            y = bottom;
        } else if (out & kAbove) {
            x = *x1 + MulDivTrunc(*x2 - *x1, top - *y1, *y2 - *y1);
            y = top;
        } else if (out & kRight) {
            y = *y1 + MulDivTrunc(*y2 - *y1, right - *x1, *x2 - *x1);
            x = right;
        } else {
            y = *y1 + MulDivTrunc(*y2 - *y1, left - *x1, *x2 - *x1);
            x = left;
        }
        if (out == c1) {
            *x1 = x;
            *y1 = y;
            c1 = code(x, y);
        } else {
            *x2 = x;
            *y2 = y;
            c2 = code(x, y);
        }
    }
}

// Calls plot(x, y) for every point of the line from (x1, y1) to (x2, y2), both ends included.
template <class Plot>
void Bresenham(int64_t x1, int64_t y1, int64_t x2, int64_t y2, Plot plot) {
    const int64_t dx2 = 2 * (x2 > x1 ? x2 - x1 : x1 - x2);
    const int64_t dy2 = 2 * (y2 > y1 ? y2 - y1 : y1 - y2);
    const int64_t sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    int64_t x = x1, y = y1;
    plot(x, y);
    if (dy2 < dx2) {
        int64_t error = dy2 - dx2 / 2;
        while (x != x2) {
            if (error >= 0) {
                error -= dx2;
                y += sy;
            }
            error += dy2;
            x += sx;
            plot(x, y);
        }
    } else {
        int64_t error = dx2 - dy2 / 2;
        while (y != y2) {
            if (error >= 0) {
                error -= dy2;
                x += sx;
            }
            error += dx2;
            y += sy;
            plot(x, y);
        }
    }
}

}  // namespace orv
