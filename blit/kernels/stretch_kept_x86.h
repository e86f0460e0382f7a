// The resampling filter with transparency kept apart, in SSE2 floats, one pixel per register;
// every vector level takes these (the per-pixel choice between three results leaves wider
// registers little to gain).
//
// Bit for bit the reference (FilterSums::Kept). Each source pixel is prepared as its three
// channels and, in the fourth lane, 1 when it counts (opaque) or 0 when it is transparent, its
// channels then 0. The sum of a destination pixel then holds 0.5 + sum(w c) / 65536 over the
// opaque taps in its channel lanes, and 0.5 + (opaque weight) / 65536 in the fourth: all exact,
// as in stretch_filter_x86.h. The transparent weight is the record's total less the opaque one,
// exact too. The renormalised channel, the integer quotient (0x8000 + sum w c) / opaque, is the
// truncated float quotient of the two sums: both are exact, the true quotient of integers
// S < 2^24 and o <= 65536 lies at least 1/o from the next integer when it is not one itself,
// and the division's rounding moves it by at most S / o * 2^-24 < 1/o.
#pragma once

#include <stdint.h>

#include "blit/kernels/stretch_filter_x86.h"

namespace orv::kernels {

// Channel words (or 32-bit pixels; the fourth byte is ignored) as prepared floats, four per
// pixel. A pixel is transparent when its alpha byte is 0 (alpha not null), else when its
// channels equal key.
void KeptPixelsToFloats(const uint8_t* in, const uint8_t* alpha, uint32_t key, float* out, int count);

// The horizontal pass over one prepared row (padded with plan.taps - 1 zero pixels) to
// channel words with a zero fourth byte. totals[j]: the sum of record j's weights, scaled by
// 2^-16. key: the result of a pixel with more transparent than opaque weight.
void KeptRowToPixels(const float* in, uint8_t* out, const RowFilterPlan& plan, const float* totals, uint32_t key);

// The vertical pass over prepared rows: rows[t][x] weighted by weights[t] (scaled by 2^-16),
// total the sum of the weights, to channel words with a zero fourth byte.
void KeptColumnsToPixels(const float* const* rows, const float* weights, int taps, int width, float total, uint32_t key,
                         uint8_t* out);

}  // namespace orv::kernels
