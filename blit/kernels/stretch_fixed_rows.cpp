#include "blit/kernels/stretch_fixed_rows.h"

#include <limits.h>

namespace orv::kernels {

namespace {

void NoRowToFloats(const uint8_t*, float*, const FixedRowPlan&) {}
void NoRowToPixels(const uint8_t*, uint8_t*, const FixedRowPlan&) {}

}  // namespace

// No table has this many taps: the scalar level never takes these rows.
constinit const FixedRowFilters kNoFixedRowFilters = {INT_MAX, NoRowToFloats, NoRowToPixels};

bool BuildFixedRowPlan(const WeightTable& t, int sourceSize, int32_t* start, int16_t* weights) {
    if (sourceSize < 4 || t.count < 1) return false;
    for (int j = 0; j < t.count; ++j) {
        const WeightRecord& r = t.records[j];
        if (r.last - r.first + 1 > 4) return false;
        // A whole weight must stand alone for its stored 65535 to give the same results.
        for (int k = r.first; k <= r.last; ++k)
            if (r.weights[k - r.first] < 0 || r.weights[k - r.first] > 65536 ||
                (r.weights[k - r.first] == 65536 && r.last != r.first))
                return false;
    }
    const int64_t even = FixedPlanStarts(t.count);
    for (int64_t j = 0; j < even; ++j) {
        // The padding pixel of an odd count reads the last window with no weight.
        const bool real = j < t.count;
        const WeightRecord& r = t.records[real ? j : t.count - 1];
        const int s = r.first < sourceSize - 4 ? r.first : sourceSize - 4;
        start[j] = s;
        int32_t w[4] = {0, 0, 0, 0};
        if (real)
            for (int k = r.first; k <= r.last; ++k) w[k - s] = r.weights[k - r.first] < 65536 ? r.weights[k - r.first] : 65535;
        int16_t* o = weights + (j >> 1) * 32 + (j & 1) * 8;
        for (int c = 0; c < 4; ++c) {
            o[2 * c] = static_cast<int16_t>(w[0] - 32768);
            o[2 * c + 1] = static_cast<int16_t>(w[1] - 32768);
            o[16 + 2 * c] = static_cast<int16_t>(w[2] - 32768);
            o[16 + 2 * c + 1] = static_cast<int16_t>(w[3] - 32768);
        }
    }
    return true;
}

}  // namespace orv::kernels
