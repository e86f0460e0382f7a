// The scan behind every transformed test: the pixels of an upright shape A (a mask, or a solid
// rectangle) are mapped one by one through the placement of a transformed shape B, and the first
// one that shows a solid pixel of B is a hit. Only the part of A where B's solid pixels can show
// is visited: every row is narrowed to the columns that can reach the octagon around them (their
// bounds along u, v, u + v and u - v). The bounds are widened by a pixel so that rounding never
// removes a pixel that the exact mapping would accept.
#pragma once

#include <math.h>

#include "blit/rotation_geometry.h"
#include "masks/mask_bits.h"

namespace orv::masks {

// An upright mask as the scanned side: its set pixels, 64 at a time or byte by byte.
struct MaskRows {
    const uint8_t* bits;
    int stride;
    bool fast;
    template <class Hit>
    bool Scan(int y, int x0, int x1, Hit& hit) const {
        const uint8_t* row = bits + static_cast<intptr_t>(y) * stride;
        return fast ? ForEachSetPixel(row, stride, x0, x1, hit) : ForEachSetPixelByBytes(row, x0, x1, hit);
    }
};

// A solid rectangle as the scanned side: every pixel.
struct SolidRows {
    template <class Hit>
    bool Scan(int, int x0, int x1, Hit& hit) const {
        for (int x = x0; x < x1; ++x)
            if (hit(x)) return true;
        return false;
    }
};

// The placed side B: its hot spot, size and which of its pixels are solid.
struct MaskShape {
    const uint8_t* bits;
    int hx, hy, w, h;
    bool At(int u, int v) const { return MaskBit(bits, MaskStride(w), u, v); }
};
struct SolidShape {
    int hx, hy, w, h;
    bool At(int, int) const { return true; }
};

// Where B's solid pixels lie: the least and greatest u, v, u + v and u - v over them.
struct SolidExtent {
    int uMin, uMax, vMin, vMax, sumMin, sumMax, diffMin, diffMax;
};

// The first and last set pixel of a mask row of `stride` bytes (even); false when it has none.
// Read as 32-bit words, and a 16-bit one at the end of rows whose stride is not a multiple of 4.
inline uint32_t Word32(const uint8_t* p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}
inline uint32_t RowWord(const uint8_t* row, int stride, int k) {
    return 4 * k + 4 <= stride ? Word32(row + 4 * k) : MaskWord(row, 2 * k);
}
inline bool RowExtent(const uint8_t* row, int stride, int* first, int* last) {
    const int words = (stride + 3) >> 2;
    int k = 0;
    uint32_t w = 0;
    while (k < words && (w = RowWord(row, stride, k)) == 0) ++k;
    if (k == words) return false;
    *first = 32 * k + __builtin_ctz(w);
    int e = words - 1;
    while ((w = RowWord(row, stride, e)) == 0) --e;
    *last = 32 * e + 31 - __builtin_clz(w);
    return true;
}

// False when the shape has no solid pixel at all.
inline bool SolidExtentOf(const MaskShape& b, SolidExtent* out) {
    const int stride = MaskStride(b.w);
    SolidExtent e = {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
    auto low = [](int& bound, int value) { bound = value < bound ? value : bound; };
    auto high = [](int& bound, int value) { bound = value > bound ? value : bound; };
    for (int v = 0; v < b.h; ++v) {
        int first, last;
        if (!RowExtent(b.bits + static_cast<intptr_t>(v) * stride, stride, &first, &last)) continue;
        low(e.uMin, first), high(e.uMax, last);
        low(e.vMin, v), high(e.vMax, v);
        low(e.sumMin, first + v), high(e.sumMax, last + v);
        low(e.diffMin, first - v), high(e.diffMax, last - v);
    }
    *out = e;
    return e.uMin <= e.uMax;
}
inline bool SolidExtentOf(const SolidShape& b, SolidExtent* out) {
    *out = {0, b.w - 1, 0, b.h - 1, 0, b.w + b.h - 2, 1 - b.h, b.w - 1};
    return true;
}

// B's hot spot lies at (ox, oy) in A's pixel frame.
struct Placement {
    double ox, oy;
    Turn turn;
    double sx, sy;
    int footHeight;
};

inline int ClampedPixel(double value, int low, int high) {
    if (!(value > low)) return low;  // also NaN
    if (value > high) return high;
    return static_cast<int>(value);
}

// Where B's extent lies in A's frame: the bounds of its turned corners.
struct ReachedBox {
    double minX, maxX, minY, maxY;
};
inline ReachedBox ReachedBoxOf(const SeenExtent& e, const Placement& p) {
    const double as[2] = {e.aLow, e.aHigh}, bs[2] = {e.bLow, e.bHigh};
    ReachedBox r = {INFINITY, -INFINITY, INFINITY, -INFINITY};
    for (double a : as) {
        for (double b : bs) {
            double x = p.ox + a * p.turn.cos + b * p.turn.sin, y = p.oy - a * p.turn.sin + b * p.turn.cos;
            r.minX = x < r.minX ? x : r.minX, r.maxX = x > r.maxX ? x : r.maxX;
            r.minY = y < r.minY ? y : r.minY, r.maxY = y > r.maxY ? y : r.maxY;
        }
    }
    return r;
}

// The rows and columns [x0, x1) x [y0, y1) of a w x h frame that B's extent can reach.
struct PixelRange {
    int x0, x1, y0, y1;
};
inline bool ReachedRange(const SeenExtent& e, const Placement& p, int w, int h, PixelRange* out) {
    const ReachedBox r = ReachedBoxOf(e, p);
    *out = {ClampedPixel(floor(r.minX) - 1, 0, w), ClampedPixel(ceil(r.maxX) + 2, 0, w),
            ClampedPixel(floor(r.minY) - 1, 0, h), ClampedPixel(ceil(r.maxY) + 2, 0, h)};
    return out->x0 < out->x1 && out->y0 < out->y1;
}

// With a foot height f > 0, the first row of A's frame that may collide: B's lowest f rows,
// counted up from the lowest corner of its box.
inline int64_t FootFirstRow(const Placement& p, int hx, int hy, int w, int h) {
    POINT corners[4];
    BoxCorners(p.ox, p.oy, hx * p.sx, hy * p.sy, w * p.sx, h * p.sy, p.turn, corners);
    int bottom = corners[0].y;
    for (const POINT& c : corners) bottom = c.y > bottom ? c.y : bottom;
    return int64_t{bottom} - p.footHeight;
}

// The offsets dX, inside (low, high), at which a row at offset dY from B's hot spot can show a
// solid pixel of B. With p = (dX cos - dY sin) / sx and q = (dX sin + dY cos) / sy, the pixel
// shown is (hx + trunc(p), hy + trunc(q)), and trunc(x) lies in (x - 1, x + 1): so p, q, p + q
// and p - q lie within one (two for the sums) of the solid pixels' bounds, each a linear bound
// on dX for the row.
class SolidColumns {
public:
    SolidColumns(const SolidExtent& e, const Turn& t, double sx, double sy, int hx, int hy) {
        const double pc = t.cos / sx, ps = -t.sin / sx, qc = t.sin / sy, qs = t.cos / sy;
        Set(0, pc, ps, e.uMin - hx - 1.0, e.uMax - hx + 1.0);
        Set(1, qc, qs, e.vMin - hy - 1.0, e.vMax - hy + 1.0);
        Set(2, pc + qc, ps + qs, e.sumMin - hx - hy - 2.0, e.sumMax - hx - hy + 2.0);
        Set(3, pc - qc, ps - qs, e.diffMin - hx + hy - 2.0, e.diffMax - hx + hy + 2.0);
    }
    // The offsets dY of the rows whose reach can meet the columns (xLow, xHigh) (offsets from
    // the hot spot too): the rows where every lower bound stays below every upper one, widened
    // by a row; false when there are none.
    bool Rows(double xLow, double xHigh, double* dYLow, double* dYHigh) const {
        const double slack = 1e-6;
        double lo = -INFINITY, hi = INFINITY;
        auto keep = [&](double coefficient, double limit) {  // coefficient * dY <= limit
            if (coefficient > 0) {
                const double q = limit / coefficient;
                hi = q < hi ? q : hi;
            } else if (coefficient < 0) {
                const double q = limit / coefficient;
                lo = q > lo ? q : lo;
            } else if (limit < 0) {
                lo = INFINITY;
            }
        };
        // Lower bound i (low - slope dY) below upper bound j (high - slope dY), two columns of
        // slack as Reach allows; the columns asked for are a bound of slope 0 on both sides.
        for (int i = 0; i <= 4; ++i) {
            if (i < 4 && bounds_[i].flat) {
                const Bound& b = bounds_[i];
                keep(b.perRow, b.to + slack);
                keep(-b.perRow, -(b.from - slack));
                continue;
            }
            const double lowI = i < 4 ? bounds_[i].low : xLow, slopeI = i < 4 ? bounds_[i].slope : 0;
            for (int j = 0; j <= 4; ++j) {
                if (j < 4 && bounds_[j].flat) continue;
                const double highJ = j < 4 ? bounds_[j].high : xHigh, slopeJ = j < 4 ? bounds_[j].slope : 0;
                keep(slopeJ - slopeI, highJ - lowI + 2);
            }
        }
        *dYLow = lo - 1;
        *dYHigh = hi + 1;
        return lo <= hi;
    }
    bool Reach(double dY, double* low, double* high) const {
        const double slack = 1e-6;
        double lo = -INFINITY, hi = INFINITY;
        for (const Bound& b : bounds_) {
            if (b.flat) {
                const double constant = dY * b.perRow;
                if (!(constant > b.from - slack && constant < b.to + slack)) return false;
                continue;
            }
            const double shift = dY * b.slope;
            const double p = b.low - shift, q = b.high - shift;
            lo = p > lo ? p : lo;
            hi = q < hi ? q : hi;
        }
        *low = lo;
        *high = hi;
        return lo <= hi + 2;
    }

private:
    // perColumn * dX + perRow * dY inside (from, to); unless the bound is flat (perColumn 0),
    // that is dX inside (low - slope * dY, high - slope * dY). Working with the reciprocal may
    // differ from dividing in the last bits; the pixel margins the callers add cover that many
    // times over.
    struct Bound {
        bool flat;
        double perRow, from, to;
        double low, high, slope;
    };
    void Set(int i, double perColumn, double perRow, double from, double to) {
        Bound& b = bounds_[i];
        b = {perColumn == 0, perRow, from, to, 0, 0, 0};
        if (b.flat) return;
        const double inverse = 1 / perColumn;
        b.low = (inverse > 0 ? from : to) * inverse;
        b.high = (inverse > 0 ? to : from) * inverse;
        b.slope = perRow * inverse;
    }
    Bound bounds_[4];
};

template <MappedRange kRange, class Rows, class Shape>
int ScanRows(const Rows& a, const PixelRange& r, const Shape& b, const Placement& p, const SolidColumns* narrow) {
    for (int y = r.y0; y < r.y1; ++y) {
        double dY = y - p.oy;
        int x0 = r.x0, x1 = r.x1;
        if (narrow) {
            double low, high;
            if (!narrow->Reach(dY, &low, &high)) continue;
            x0 = ClampedPixel(floor(p.ox + low) - 1, r.x0, r.x1);
            x1 = ClampedPixel(ceil(p.ox + high) + 2, r.x0, r.x1);
            if (x0 >= x1) continue;
        }
        auto hit = [&](int x) {
            int u, v;
            return SeenPixel<kRange>(x - p.ox, dY, p.turn, p.sx, p.sy, b.hx, b.hy, b.w, b.h, &u, &v) && b.At(u, v);
        };
        if (a.Scan(y, x0, x1, hit)) return 1;
    }
    return 0;
}

// Whether some scanned pixel of A shows a solid pixel of B; `narrow` limits every row to the
// columns that can reach B's solid pixels (the plain form scans the whole reached rectangle).
template <class Rows, class Shape>
int ScanPlacement(const Rows& a, int wA, int hA, const Shape& b, const Placement& p, bool narrow) {
    // The fast form looks only where B's solid pixels can show: their bounding box, narrowed
    // row by row to their octagon.
    SolidExtent solid = {};
    if (narrow && !SolidExtentOf(b, &solid)) return 0;  // B has no solid pixel to show
    const SeenExtent e = narrow ? SeenExtentOf(b.hx - solid.uMin, b.hy - solid.vMin, solid.uMax - solid.uMin + 1,
                                               solid.vMax - solid.vMin + 1, p.sx, p.sy)
                                : SeenExtentOf(b.hx, b.hy, b.w, b.h, p.sx, p.sy);
    PixelRange r;
    if (!ReachedRange(e, p, wA, hA, &r)) return 0;
    if (p.footHeight > 0) {
        int64_t first = FootFirstRow(p, b.hx, b.hy, b.w, b.h);
        if (first > r.y0) r.y0 = first >= r.y1 ? r.y1 : static_cast<int>(first);
        if (r.y0 >= r.y1) return 0;
    }
    // Offsets and quotients of the scanned pixels stay small for every sane placement: then the
    // mapping needs no range checks.
    double reach = fabs(p.ox) + fabs(p.oy) + wA + hA;
    bool bounded =
        reach / fabs(p.sx) < 1e8 && reach / fabs(p.sy) < 1e8 && fabs(double(b.hx)) < 1e8 && fabs(double(b.hy)) < 1e8;
    if (!narrow)
        return bounded ? ScanRows<MappedRange::kNear>(a, r, b, p, nullptr)
                       : ScanRows<MappedRange::kAny>(a, r, b, p, nullptr);
    const SolidColumns columns(solid, p.turn, p.sx, p.sy, b.hx, b.hy);
    // Only the rows whose narrowed columns can meet A's; a row that Reach would let through lies
    // at most three columns outside them.
    double dYLow, dYHigh;
    if (!columns.Rows(r.x0 - p.ox - 3, r.x1 - p.ox + 3, &dYLow, &dYHigh)) return 0;
    r.y0 = ClampedPixel(floor(p.oy + dYLow), r.y0, r.y1);
    r.y1 = ClampedPixel(ceil(p.oy + dYHigh) + 1, r.y0, r.y1);
    if (r.y0 >= r.y1) return 0;
    return bounded ? ScanRows<MappedRange::kNear>(a, r, b, p, &columns)
                   : ScanRows<MappedRange::kAny>(a, r, b, p, &columns);
}

}  // namespace orv::masks
