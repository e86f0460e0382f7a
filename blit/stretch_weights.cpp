/*
 * Builds, for one axis, the source range and normalised 16.16 weights of each destination index.
 * BuildWeightTable sizes a single block for the header, records and weights, then fills one record
 * at a time. Each record's weights are first worked out as doubles in a scratch array that is
 * reused from record to record, then trimmed, summed and stored as integers.
 */
#include "blit/stretch_weights.h"

#include <math.h>
#include <stdlib.h>

#include "surface/surface_size.h"

namespace orv {

namespace {

// floor and ceil through one truncating conversion for values well inside the int range: the
// library routines are slow on this target (they switch the x87 rounding mode).
inline double Floor(double v) {
    // Written as a negated comparison so that NaN also goes to the library; converting it or a
    // huge value to int32_t would be undefined.
    if (!(fabs(v) < 1e9)) return floor(v);
    const double t = static_cast<double>(static_cast<int32_t>(v));
    // The conversion truncates towards zero, so only negative fractions need the step down: -1.5
    // gives -1, then -2.
    return t > v ? t - 1.0 : t;
}
inline double Ceil(double v) {
    if (!(fabs(v) < 1e9)) return ceil(v);
    const double t = static_cast<double>(static_cast<int32_t>(v));
    return t < v ? t + 1.0 : t;
}

// Peaks at a when t equals k and reaches 0 at a distance of 1 / a; halfway out it is a / 3.
double Weight(double t, int k, double a) {
    const double h = fabs((t - k) * a);
    if (h >= 1.0) return 0.0;
    const double u = 1.0 - h;
    return (2.0 * u * u + u) / 3.0 * a;
}

}  // namespace

WeightTable* BuildWeightTable(int sourceSize, int destSize) {
    if (sourceSize < 1 || destSize < 1) return nullptr;
    const double x = static_cast<double>(destSize) / static_cast<double>(sourceSize);
    const double b = x < 1.0 ? 1.0 / x : 1.0;
    const double a = x < 1.0 ? x : 1.0;
    // For 100 -> 50, b is 2 and taps 5, so the block takes 12 + 50 x (12 + 20) = 1612 bytes.
    const int64_t taps = static_cast<int64_t>(2.0 * Ceil(b) + 1.0);  // b <= S: at most 2 S + 1
    const int64_t bytes =
        static_cast<int64_t>(sizeof(WeightTable)) + destSize * (static_cast<int64_t>(sizeof(WeightRecord)) + taps * 4);
    if (!FitsAllocation(bytes)) return nullptr;
    auto* table = static_cast<WeightTable*>(malloc(static_cast<size_t>(bytes)));
    if (!table) return nullptr;
    table->records = reinterpret_cast<WeightRecord*>(table + 1);
    table->taps = static_cast<int32_t>(taps);
    table->count = destSize;
    int32_t* weights = reinterpret_cast<int32_t*>(table->records + destSize);

    double* w = static_cast<double*>(malloc(static_cast<size_t>(taps) * sizeof(double)));
    if (!w) {
        free(table);
        return nullptr;
    }
    for (int j = 0; j < destSize; ++j, weights += taps) {
        const double t = j / x;
        int64_t first = static_cast<int64_t>(Floor(t - b));
        int64_t last = static_cast<int64_t>(Ceil(t + b));
        if (first < 0) first = 0;
        if (last > sourceSize - 1) last = sourceSize - 1;
        // Both w and the record's weight array hold only taps entries. For 4 -> 8, j = 3 gives t =
        // 1.5 and the range 0..3, four entries for three taps; index 0 lies 1.5 away and weighs
        // nothing, so dropping it is harmless.
        if (last - first + 1 > taps) {
            if (first < sourceSize)
                ++first;
            else
                --last;
        }
        for (int64_t k = first; k <= last; ++k) w[k - first] = Weight(t, static_cast<int>(k), a);
        int64_t from = first, to = last;
        while (from < to && w[from - first] == 0.0) ++from;
        while (to > from && w[to - first] == 0.0) --to;
        double sum = 0.0;
        for (int64_t k = from; k <= to; ++k) sum += w[k - first];
        WeightRecord& record = table->records[j];
        record.weights = weights;
        record.first = static_cast<int32_t>(from);
        record.last = static_cast<int32_t>(to);
        for (int64_t k = from; k <= to; ++k) {
            // Dividing by the sum makes up for taps cut off at the image's edges. Truncation can
            // still leave a record's total slightly under 65536.
            const double normal = sum > 0.0 ? w[k - first] / sum : w[k - first];
            weights[k - from] = static_cast<int32_t>(normal * 65536.0);
        }
    }
    free(w);
    return table;
}

}  // namespace orv
