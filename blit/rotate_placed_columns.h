// Which columns of a destination row the placed turn must visit: a range that holds every pixel
// of the row whose mapping shows the image, found by solving the mapping's two inequalities for
// dX and widening the result by a bound on the rounding of the doubles. The pixels in the range
// are still tested one by one by the exact mapping, so the range only has to be large enough;
// the widening makes it so for every placement, scale and angle, however far out.
#pragma once

#include <math.h>
#include <stdint.h>

#include "blit/kernels/placed_copy.h"

namespace orv {

class PlacedColumns {
public:
    PlacedColumns(const kernels::PlacedJob& job, int width, int height) : job_(job), width_(width) {
        const double reachX = LargerEnd(-job.placeX, int64_t{width} - 1 - job.placeX);
        const double reachY = LargerEnd(-job.placeY, int64_t{height} - 1 - job.placeY);
        // a = dX cos - dY sin over scaleX inside (lowU - 1, highU + 1); b = dX sin + dY cos likewise.
        u_ = BoundOf(job.cos, reachY * fabs(job.sin), job.scaleX, job.lowU, job.highU, reachX);
        v_ = BoundOf(job.sin, reachY * fabs(job.cos), job.scaleY, job.lowV, job.highV, reachX);
    }

    // Columns [*first, *end) of row j hold all of the row's pixels that show the image; false
    // when none does.
    bool Of(int j, int* first, int* end) const {
        const kernels::PlacedRow row = kernels::PlacedRowOf(job_, j);
        double low = -INFINITY, high = INFINITY;
        if (!Narrow(u_, -row.dYsin, job_.scaleX, job_.lowU, job_.highU, &low, &high)) return false;
        if (!Narrow(v_, row.dYcos, job_.scaleY, job_.lowV, job_.highV, &low, &high)) return false;
        const double placeX = static_cast<double>(job_.placeX);
        *first = ClampedColumn(low + placeX);
        *end = ClampedColumn(high + placeX + 2.0);  // past the last whole column of the range
        return *first < *end;
    }

private:
    static constexpr double kUnit = 1.0 / 9007199254740992.0;  // 2^-53, a double's relative rounding

    // For one coordinate, (dX k + m) / scale: the dX that can truncate into the bounds lie in
    // ((n0 - m) / k, (n1 - m) / k), widened by `margin`, for every row's m.
    struct Bound {
        double k;
        double n0, n1;
        double inverseK;
        double margin;
    };

    static double LargerEnd(int64_t a, int64_t b) {
        const double x = fabs(static_cast<double>(a)), y = fabs(static_cast<double>(b));
        return x > y ? x : y;
    }

    // reachM bounds |m| over the rows, reachX |dX| over the columns.
    static Bound BoundOf(double k, double reachM, double scale, int32_t lowT, int32_t highT, double reachX) {
        Bound b = {k, 0, 0, 0, 0};
        if (k == 0) return b;
        reachM *= 1.0 + 4.0 * kUnit;  // m itself is a rounded product
        // The rounded quotient q of a seen pixel lies inside (lowT - 1, highT + 1), and differs
        // from the exact (dX k + m) / scale by at most 3 units of the terms' size over the scale.
        const double slack = 3.01 * kUnit * (reachX * fabs(k) + reachM) / fabs(scale);
        b.n0 = scale * (lowT - 1.0 - slack);
        b.n1 = scale * (highT + 1.0 + slack);
        b.inverseK = 1.0 / k;
        // The solution itself is rounded (the sums, the reciprocal and the product, and the
        // column's offset): two columns, and a few units of its terms over k, more.
        const double terms =
            fabs(scale) * (fabs(static_cast<double>(lowT)) + fabs(static_cast<double>(highT)) + 2.0 + 2.0 * slack) +
            2.0 * reachM;
        b.margin = 2.0 + 16.0 * kUnit * terms / fabs(k);
        return b;
    }

    // Narrows [*low, *high] to the dX that can show the image by one coordinate. With k = 0 that
    // does not depend on dX: the mapping's own value decides.
    static bool Narrow(const Bound& b, double m, double scale, int32_t lowT, int32_t highT, double* low, double* high) {
        if (b.k == 0) {
            const double q = scale != 1.0 ? m / scale : m;
            const int32_t t = kernels::TruncatedOrMin(q);
            return t >= lowT && t <= highT;
        }
        double x0 = (b.n0 - m) * b.inverseK, x1 = (b.n1 - m) * b.inverseK;
        if (x0 > x1) {
            const double x = x0;
            x0 = x1;
            x1 = x;
        }
        x0 -= b.margin;
        x1 += b.margin;
        *low = x0 > *low ? x0 : *low;
        *high = x1 < *high ? x1 : *high;
        return *low <= *high;
    }

    // The whole column at or below `column`, clamped to [0, width].
    int ClampedColumn(double column) const {
        if (!(column > 0)) return 0;  // also NaN
        if (column >= width_) return width_;
        return static_cast<int>(column);
    }

    const kernels::PlacedJob& job_;
    int width_;
    Bound u_, v_;
};

}  // namespace orv
