// The horizontal pass of the resampling stretch in 16-bit fixed point, for weight tables of at
// most four taps per destination pixel (every enlargement, and reductions down to one half:
// the 2- and 3-tap filters) on rows of 32-bit pixels at least four pixels wide.
//
// Exact, so bit for bit the reference: each destination pixel reads four source pixels from a
// window start s (its first tap, moved left at the row's end so that the four stay inside the
// row) and multiplies 16-bit channels by 16-bit weights into 32-bit sums (pmaddwd). Those
// weights are signed, and a weight of a record reaches 65536, so they are stored in one of two
// forms, each exact:
// - offset (SSE2): each weight as w - 32768, and the sum of the window's channels times 32768
//   added back: sum w c = sum (w - 32768) c + 32768 sum c, which holds for the window's taps
//   outside the record too (w = 0). A single tap of 65536 is stored as 65535: its record has no
//   other weight, and (32768 + 65535 c) >> 16 = c as (32768 + 65536 c) >> 16 is, for c <= 255.
// - keyed (SSSE3 and AVX2): the largest weight, when at least 32768, as w - 65536, and the
//   channel of its pixel shuffled into bits 16-23 of the sum (65536 c); a second weight of
//   exactly 32768 (the other half of a record split evenly) as 32767, its channel shuffled into
//   bits 0-7 (c). A record's weights sum to at most 65536, so no other weight reaches 32768.
// Every term stays below 2^26; the total 0x8000 + sum w c lies in [0, 0xFF8000], where the
// reference's clamp at 0xFF0000 changes nothing after the shift by 16.
#pragma once

#include <stdint.h>

#include <type_traits>

#include "blit/stretch_weights.h"

namespace orv::kernels {

struct FixedRowPlan {
    int32_t count;         // destination pixels; 0: the table does not fit this form
    const int32_t* start;  // window start of each destination pixel (count rounded up to even)
    // Per pair of destination pixels p (2p, 2p + 1), 32 values: the weights of taps 0 and 1 of
    // pixel 2p, four times (one pair per channel), the same of pixel 2p + 1, then taps 2 and 3
    // of pixel 2p and of pixel 2p + 1. In the offset form, and in the keyed form.
    const int16_t* weights;
    const int16_t* keyedWeights;
    // Per pair p, 32 bytes: the byte shuffle of the keyed form for pixel 2p, then for 2p + 1.
    const uint8_t* keys;
};

// The plan's storage for a table of count records: start values and weights.
inline int64_t FixedPlanStarts(int count) { return (static_cast<int64_t>(count) + 1) & ~int64_t{1}; }
inline int64_t FixedPlanWeights(int count) { return FixedPlanStarts(count) / 2 * 32; }
inline int64_t FixedPlanKeys(int count) { return FixedPlanStarts(count) / 2 * 32; }

// Fills start (FixedPlanStarts), weights and keyedWeights (FixedPlanWeights each) and keys
// (FixedPlanKeys) for a table of a row of sourceSize pixels; false, with nothing usable, when
// the table has a record of more than four taps or the row is narrower than four pixels.
bool BuildFixedRowPlan(const WeightTable& table, int sourceSize, int32_t* start, int16_t* weights,
                       int16_t* keyedWeights, uint8_t* keys);

struct FixedRowFilters {
    // The fewest taps for which these rows beat the level's float rows (which do one multiply
    // per tap, where these read four taps whatever the record holds): measured per level.
    int fewestTaps;
    // One row of 32-bit pixels to the pass's channels as four floats per destination pixel
    // (the input of the vertical vector pass). Writes count rounded up to even pixels.
    void (*rowToFloats)(const uint8_t* in, float* out, const FixedRowPlan& plan);
    // One row of 32-bit pixels to 32-bit pixels with a zero fourth byte; writes count pixels.
    void (*rowToPixels)(const uint8_t* in, uint8_t* out, const FixedRowPlan& plan);
};

// The scalar level's: routines that do nothing, never taken (the reference passes run there).
extern const FixedRowFilters kNoFixedRowFilters;
namespace sse2 {
extern const FixedRowFilters kFixedRowFilters;
}
namespace ssse3 {
extern const FixedRowFilters kFixedRowFilters;
}
namespace avx2 {
extern const FixedRowFilters kFixedRowFilters;
}

}  // namespace orv::kernels
