// The weight table of one axis of a resampling stretch: for each destination index the range of
// source indices that contribute and one 16.16 weight for each of them.
#pragma once

#include <stdint.h>

namespace orv {

struct WeightRecord {
    const int32_t* weights;  // weights[k - first] for source index k
    int32_t first;
    int32_t last;  // inclusive
};

// One allocation: this header, the records, then the weight arrays of `taps` entries each.
struct WeightTable {
    WeightRecord* records;
    int32_t taps;   // entries per weight array
    int32_t count;  // records: one per destination index
};

static_assert(sizeof(WeightRecord) == 12 && sizeof(WeightTable) == 12, "three 32-bit words each");

// The table for sourceSize -> destSize (both >= 1); null when it cannot be held. Release with free.
//   scale x = D / S; reducing (x < 1): support b = 1 / x, filter scale a = x; else b = a = 1.
//   taps = 2 ceil(b) + 1. Destination index j is centred on t = j / x (no half-pixel offset):
//   first = max(floor(t - b), 0), last = min(ceil(t + b), S - 1), first raised by one when the
//   range exceeds the taps. Weight of k: h = |(t - k) a|, w = (2 (1 - h)^2 + (1 - h)) / 3 x a for
//   h < 1, else 0; zero weights at either end leave the range; the weights are divided by their
//   sum and stored truncated as 16.16 values.
WeightTable* BuildWeightTable(int sourceSize, int destSize);

}  // namespace orv
