// The pixel loop of the placed turn (blit/rotate_placed.cpp): along one destination row, each
// pixel takes the source pixel that the collision masks' mapping gives it, or keeps its value
// where that mapping shows nothing. The scalar row here is the reference; the vector rows
// compute the same double products, sums and quotients lane by lane (never fused; a reciprocal
// only where its products are exact), so their truncated coordinates, and the bytes written, are
// the reference's.
#pragma once

#include <math.h>
#include <stdint.h>

#include "blit/kernels/rotate_kernels.h"
#include "orvane/surface.h"

namespace orv::kernels {

// How the vector rows form a coordinate's truncated quotient q = n / scale. The reciprocal of a
// power of two (1 among them) is exact, and so is every product by it, so n times it is q; any
// other scale divides. A coordinate whose coefficient of dX is 0 (at quarter turns, and v of an
// unturned image) has one value along a row: the first column's.
enum class PlacedQuotient { kProduct, kDivided, kRowConstant };

// Destination pixel (i, j) shows source pixel (hx + tu, hy + tv), where
//   tu = trunc((dX * cos - dY * sin) / scaleX),  tv = trunc((dX * sin + dY * cos) / scaleY),
//   dX = i - placeX, dY = j - placeY,
// in doubles in exactly this order (a scale of 1 divides nothing), when tu and tv lie inside
// [lowU, highU] and [lowV, highV]. A quotient outside the int range truncates to INT32_MIN, which
// every such range leaves out, so these bounds hold both the source's size and the range check
// of the mapping.
struct PlacedJob {
    const PixelInfo* source;
    const PixelInfo* destination;
    double cos, sin;
    double scaleX, scaleY;
    int32_t hotX, hotY;
    int32_t lowU, highU, lowV, highV;  // lowU, lowV > INT32_MIN
    int64_t placeX, placeY;
    // For the vector rows only: 1 / scale, and how each quotient is formed.
    double inverseX, inverseY;
    PlacedQuotient quotientX, quotientY;
};

// The form of a coordinate whose numerator has `coefficient` times dX.
inline PlacedQuotient PlacedQuotientOf(double coefficient, double scale) {
    if (coefficient == 0) return PlacedQuotient::kRowConstant;
    int exponent;
    const double m = frexp(scale, &exponent);
    return m == 0.5 || m == -0.5 ? PlacedQuotient::kProduct : PlacedQuotient::kDivided;
}

// What a row's pixels share: dY times the sine and the cosine.
struct PlacedRow {
    double dYsin, dYcos;
};
inline PlacedRow PlacedRowOf(const PlacedJob& job, int j) {
    const double dY = static_cast<double>(int64_t{j} - job.placeY);
    return {dY * job.sin, dY * job.cos};
}

// trunc(q) as the conversion instruction gives it: INT32_MIN for what does not fit (and NaN).
inline int32_t TruncatedOrMin(double q) {
    return q > -2147483648.0 && q < 2147483648.0 ? static_cast<int32_t>(q) : INT32_MIN;
}

// The sum of a hot spot and a truncated offset that lies inside the source: it fits, though the
// two parts may not (the addition wraps as the vector one does).
inline int32_t WrappedSum(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The truncated coordinates of column i of a row.
inline void PlacedTruncated(const PlacedJob& job, const PlacedRow& row, int i, int32_t* tu, int32_t* tv) {
    const double dX = static_cast<double>(int64_t{i} - job.placeX);
    double a = dX * job.cos - row.dYsin, b = dX * job.sin + row.dYcos;
    if (job.scaleX != 1.0) a = a / job.scaleX;
    if (job.scaleY != 1.0) b = b / job.scaleY;
    *tu = TruncatedOrMin(a);
    *tv = TruncatedOrMin(b);
}

// Columns [first, end) of row j, scalar.
template <int kBytes>
void CopyPlacedRow(const PlacedJob& job, int j, int first, int end) {
    const PixelInfo& s = *job.source;
    const PlacedRow row = PlacedRowOf(job, j);
    uint8_t* out = WritableRow(*job.destination, j) + static_cast<intptr_t>(first) * kBytes;
    for (int i = first; i < end; ++i, out += kBytes) {
        int32_t tu, tv;
        PlacedTruncated(job, row, i, &tu, &tv);
        if (tu < job.lowU || tu > job.highU || tv < job.lowV || tv > job.highV) continue;
        const int u = WrappedSum(job.hotX, tu), v = WrappedSum(job.hotY, tv);
        StoreBytes<kBytes>(out, LoadBytes<kBytes>(RowOf(s, v) + static_cast<intptr_t>(u) * kBytes));
    }
}

using PlacedRowFn = void (*)(const PlacedJob& job, int j, int first, int end);

// By bytes per pixel less one: alpha planes take the 1-byte row.
struct PlacedCopyKernels {
    PlacedRowFn row[4];
};

constexpr PlacedCopyKernels MakeScalarPlacedCopies() {
    return {{CopyPlacedRow<1>, CopyPlacedRow<2>, CopyPlacedRow<3>, CopyPlacedRow<4>}};
}

// The vector rows (placed_copy_sse2.cpp, placed_copy_avx2.cpp), one template over each level's
// double lanes (placed_copy_lanes.inc).
namespace sse2 {
template <int kBytes>
void CopyPlacedLanes(const PlacedJob& job, int j, int first, int end);
}  // namespace sse2
namespace avx2 {
template <int kBytes>
__attribute__((target("avx2"))) void CopyPlacedLanes(const PlacedJob& job, int j, int first, int end);
}  // namespace avx2

}  // namespace orv::kernels
