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
    PlacedColumns(const kernels::PlacedJob& job, int width) : job_(job), width_(width) {
        const double left = static_cast<double>(-job.placeX);
        const double right = static_cast<double>(int64_t{width} - 1 - job.placeX);
        reachX_ = fabs(left) > fabs(right) ? fabs(left) : fabs(right);
    }

    // Columns [*first, *end) of row j hold all of the row's pixels that show the image; false
    // when none does.
    bool Of(int j, int* first, int* end) const {
        const kernels::PlacedRow row = kernels::PlacedRowOf(job_, j);
        double low = -INFINITY, high = INFINITY;
        // a = dX cos - dY sin over scaleX inside (lowU - 1, highU + 1); b likewise.
        if (!Narrow(job_.cos, -row.dYsin, job_.scaleX, job_.lowU, job_.highU, &low, &high)) return false;
        if (!Narrow(job_.sin, row.dYcos, job_.scaleY, job_.lowV, job_.highV, &low, &high)) return false;
        const double placeX = static_cast<double>(job_.placeX);
        *first = ClampedColumn(floor(low) + placeX);
        *end = ClampedColumn(ceil(high) + placeX + 1);
        return *first < *end;
    }

private:
    static constexpr double kUnit = 1.0 / 9007199254740992.0;  // 2^-53, a double's relative rounding

    // Narrows [*low, *high] to the dX for which (dX k + m) / scale, rounded as the mapping rounds
    // it, can truncate into [lowT, highT]. With k = 0 that does not depend on dX: the mapping's
    // own value decides.
    bool Narrow(double k, double m, double scale, int32_t lowT, int32_t highT, double* low, double* high) const {
        if (k == 0) {
            const double q = scale != 1.0 ? m / scale : m;
            const int32_t t = kernels::TruncatedOrMin(q);
            return t >= lowT && t <= highT;
        }
        // The rounded quotient q of a seen pixel lies inside (lowT - 1, highT + 1), and differs
        // from the exact (dX k + m) / scale by at most 3 units of the terms' size over the scale.
        const double slack = 3.01 * kUnit * (reachX_ * fabs(k) + fabs(m)) / fabs(scale);
        const double n0 = scale * (lowT - 1.0 - slack), n1 = scale * (highT + 1.0 + slack);
        double x0 = (n0 - m) / k, x1 = (n1 - m) / k;
        if (x0 > x1) {
            const double x = x0;
            x0 = x1;
            x1 = x;
        }
        // The solution itself is rounded: one column, and a few units of its terms, more.
        const double terms = fabs(scale) * (fabs(static_cast<double>(lowT)) + fabs(static_cast<double>(highT)) + 2.0 + 2.0 * slack) + 2.0 * fabs(m);
        const double margin = 1.0 + 8.0 * kUnit * terms / fabs(k);
        x0 -= margin;
        x1 += margin;
        *low = x0 > *low ? x0 : *low;
        *high = x1 < *high ? x1 : *high;
        return *low <= *high;
    }

    // A whole-numbered column clamped to [0, width].
    int ClampedColumn(double column) const {
        if (!(column > 0)) return 0;  // also NaN
        if (column >= width_) return width_;
        return static_cast<int>(column);
    }

    const kernels::PlacedJob& job_;
    int width_;
    double reachX_;  // the largest |dX| of the row
};

}  // namespace orv
