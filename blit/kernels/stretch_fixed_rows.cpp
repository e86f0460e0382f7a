#include "blit/kernels/stretch_fixed_rows.h"

#include <limits.h>

namespace orv::kernels {

namespace {

void NoRowToFloats(const uint8_t*, float*, const FixedRowPlan&) {}
void NoRowToPixels(const uint8_t*, uint8_t*, const FixedRowPlan&) {}

}  // namespace

// No table has this many taps: the scalar level never takes these rows.
constinit const FixedRowFilters kNoFixedRowFilters = {INT_MAX, NoRowToFloats, NoRowToPixels};

namespace {

// The window's four weights of one record in both forms, and the keyed form's shuffle.
void PutPixel(const int32_t w[4], int16_t* offset, int16_t* keyed, uint8_t* key) {
    int16_t o[4], k[4];
    int largest = 0;
    for (int i = 1; i < 4; ++i)
        if (w[i] > w[largest]) largest = i;
    int high = -1, low = -1;  // taps whose channel goes to bits 16-23 and to bits 0-7
    for (int i = 0; i < 4; ++i) {
        o[i] = static_cast<int16_t>((w[i] < 65536 ? w[i] : 65535) - 32768);
        if (i == largest && w[i] >= 32768) {
            k[i] = static_cast<int16_t>(w[i] - 65536);
            high = i;
        } else if (w[i] == 32768) {
            k[i] = 32767;
            low = i;
        } else {
            k[i] = static_cast<int16_t>(w[i]);
        }
    }
    for (int c = 0; c < 4; ++c) {
        offset[2 * c] = o[0];
        offset[2 * c + 1] = o[1];
        offset[16 + 2 * c] = o[2];
        offset[16 + 2 * c + 1] = o[3];
        keyed[2 * c] = k[0];
        keyed[2 * c + 1] = k[1];
        keyed[16 + 2 * c] = k[2];
        keyed[16 + 2 * c + 1] = k[3];
        // Channel c of each lane: bytes 0 and 2 take that channel of the low and high taps.
        key[4 * c] = low >= 0 ? static_cast<uint8_t>(4 * low + c) : 0x80;
        key[4 * c + 1] = 0x80;
        key[4 * c + 2] = high >= 0 ? static_cast<uint8_t>(4 * high + c) : 0x80;
        key[4 * c + 3] = 0x80;
    }
}

}  // namespace

bool BuildFixedRowPlan(const WeightTable& t, int sourceSize, int32_t* start, int16_t* weights, int16_t* keyedWeights,
                       uint8_t* keys) {
    if (sourceSize < 4 || t.count < 1) return false;
    for (int j = 0; j < t.count; ++j) {
        const WeightRecord& r = t.records[j];
        if (r.last - r.first + 1 > 4) return false;
        // The forms rely on the weights of a record summing to at most 65536 (so a whole
        // weight stands alone).
        int64_t sum = 0;
        for (int k = r.first; k <= r.last; ++k) {
            if (r.weights[k - r.first] < 0) return false;
            sum += r.weights[k - r.first];
        }
        if (sum > 65536) return false;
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
            for (int k = r.first; k <= r.last; ++k) w[k - s] = r.weights[k - r.first];
        const int64_t at = (j >> 1) * 32 + (j & 1) * 8;
        PutPixel(w, weights + at, keyedWeights + at, keys + (j >> 1) * 32 + (j & 1) * 16);
    }
    return true;
}

}  // namespace orv::kernels
