// Vector forms of the resampling filter for 32-bit pixels (transparency not kept apart).
//
// They compute in single-precision floats, and the results are bit for bit those of the
// integer reference: the weights are integers below 2^17 scaled by 2^-16, channels are integers
// below 256, so every product and every partial sum of 0.5 + sum(w c) / 65536 is a multiple of
// 2^-16 below 256: at most 24 significant bits, held exactly, whatever the order or fusing of
// the operations. (The weights of a record are truncations of fractions that sum to one, so they
// sum to at most 65536 and every sum stays at most 255.5: the reference's clamp at 0xFF0000
// never takes effect.) Truncation then gives sum >> 16; pixels are stored with saturation.
#pragma once

#include <stdint.h>

namespace orv::kernels {

// The horizontal weights of a pass in the form the vector filters read. Every destination
// pixel has the same number of taps (records with fewer get zero weights: the row read must
// hold taps - 1 pixels of padding after its end). Pixels go in pairs: pair p holds, for each
// tap t, the weight of pixel 2p four times, then that of pixel 2p + 1 four times.
struct RowFilterPlan {
    int32_t count;         // destination pixels
    int32_t taps;          // per destination pixel
    const int32_t* first;  // first source pixel of each destination pixel (count rounded up to even)
    const float* weights;  // (count + 1) / 2 pairs x taps x 8, scaled by 2^-16
};

// Rows the horizontal pass takes at once, and the scratch it needs for them.
constexpr int kBlockRows = 8;
inline int64_t BlockWorkFloats(int width, int taps) { return (static_cast<int64_t>(width) + taps) * 4 * kBlockRows; }

struct VectorFilters {
    // 32-bit pixels as four channel floats each.
    void (*pixelsToFloats)(const uint8_t* in, float* out, int count);
    // The horizontal pass over up to kBlockRows source rows of width pixels, to channel floats
    // (the pass's rounded, clamped results): out[i] receives row i, count rounded up to even
    // pixels. work holds BlockWorkFloats(width, taps) floats.
    void (*rowBlockToFloats)(const uint8_t* const* rows, int rowCount, int width, float* work, float* const* out,
                             const RowFilterPlan& plan);
    // The horizontal pass to 32-bit pixels with a zero fourth byte.
    void (*rowToPixels)(const float* in, uint8_t* out, const RowFilterPlan& plan);
    // The vertical pass: rows[t][x] weighted by weights[t] (scaled by 2^-16), to 32-bit pixels.
    void (*columnsToPixels)(const float* const* rows, const float* weights, int taps, int width, uint8_t* out);
};

// The filters of the SSE2 level (SSSE3 adds nothing they use) and of the AVX2 level (with FMA).
// The scalar level's: routines that do nothing. The resampling stretch runs its reference passes
// when a level gives this table, so they are never called.
extern const VectorFilters kNoVectorFilters;
extern const VectorFilters kSse2StretchFilters;
extern const VectorFilters kAvx2StretchFilters;

}  // namespace orv::kernels
