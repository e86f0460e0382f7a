/*
 * Resamples rows of 32-bit pixels with precomputed float weights, once in SSE2 and once in AVX2
 * with FMA. Bytes are widened to four floats per pixel. Each destination pixel is then a sum that
 * starts at 0.5 and gains one weighted source pixel per tap, so that dropping the fraction rounds
 * it to nearest. The horizontal pass leaves either whole-number floats, which the vertical pass
 * can read, or finished pixels; the vertical pass blends float rows into pixels. Switches on the
 * tap count choose loops of fixed length. Callers enter through the two tables at the end and
 * supply the plan and all buffers.
 */
#include "blit/kernels/stretch_filter_x86.h"

#include <immintrin.h>
#include <string.h>

namespace orv::kernels {

namespace {

// ---- SSE2: one pixel (four channels) per register.

inline __m128i Sse2ColourMask() { return _mm_set1_epi32(0x00FFFFFF); }

// Four channel sums (scaled) to one 32-bit pixel, fourth byte zero.
inline uint32_t Sse2Pixel(__m128 acc) {
    // The 0.5 is already in acc, so truncation rounds: a weighted sum of 127.5 arrives as 128.0
    // and gives 128, one of 10.25 arrives as 10.75 and gives 10.
    const __m128i v = _mm_cvttps_epi32(acc);
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(v, v), _mm_setzero_si128());
    // The fourth channel was filtered like the other three, so its byte has to be cleared here to
    // keep the promised zero.
    return static_cast<uint32_t>(_mm_cvtsi128_si32(bytes)) & 0x00FFFFFFu;
}

// Widens bytes to 32-bit integers by interleaving with zero twice, since SSE2 has no single
// instruction for it, then converts to float. The fourth byte is converted too. Loads and stores
// are unaligned, so neither buffer needs an alignment.
void Sse2PixelsToFloats(const uint8_t* in, float* out, int count) {
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i * 4));
        const __m128i lo = _mm_unpacklo_epi8(p, zero), hi = _mm_unpackhi_epi8(p, zero);
        _mm_storeu_ps(out + i * 4, _mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, zero)));
        _mm_storeu_ps(out + i * 4 + 4, _mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, zero)));
        _mm_storeu_ps(out + i * 4 + 8, _mm_cvtepi32_ps(_mm_unpacklo_epi16(hi, zero)));
        _mm_storeu_ps(out + i * 4 + 12, _mm_cvtepi32_ps(_mm_unpackhi_epi16(hi, zero)));
    }
    // Up to three pixels are left. They are read four bytes at a time, so nothing after the end of
    // the row is touched.
    for (; i < count; ++i) {
        int32_t v;
        memcpy(&v, in + i * 4, 4);
        const __m128i p = _mm_unpacklo_epi8(_mm_cvtsi32_si128(v), zero);
        _mm_storeu_ps(out + i * 4, _mm_cvtepi32_ps(_mm_unpacklo_epi16(p, zero)));
    }
}

// Finds the weights of pixel j inside its pair. With 3 taps, pixel 5 is the odd one of pair 2: 2 *
// 3 * 8 + 4 = float 52. Its next tap lies 8 floats further on, past the weights of the other pixel
// of the pair.
inline const float* Sse2Weights(const RowFilterPlan& plan, int j) {
    return plan.weights + static_cast<intptr_t>(j >> 1) * plan.taps * 8 + (j & 1) * 4;
}

// Destination pixel j; Taps > 0 fixes the tap count at compile time, 0 reads it from the plan.
template <int Taps>
inline __m128 Sse2RowPixel(const float* in, const RowFilterPlan& plan, int j) {
    // A fixed Taps must equal plan.taps, because Sse2Weights still steps through the table by the
    // plan's count.
    const int taps = Taps > 0 ? Taps : plan.taps;
    const float* w = Sse2Weights(plan, j);
    // The window may run past the last source pixel when a record has fewer taps than the plan,
    // which is why the row needs padding behind it.
    const float* p = in + static_cast<intptr_t>(plan.first[j]) * 4;
    __m128 acc = _mm_set1_ps(0.5f);
    for (int t = 0; t < taps; ++t) acc = _mm_add_ps(acc, _mm_mul_ps(_mm_loadu_ps(p + t * 4), _mm_loadu_ps(w + t * 8)));
    return acc;
}

// Four destination pixels at a time, so that their sums run side by side.
template <int Taps, class Store>
inline void Sse2Row(const float* in, const RowFilterPlan& plan, Store&& store) {
    int j = 0;
    for (; j + 4 <= plan.count; j += 4) {
        // Each addition within a sum waits for the one before it; four independent sums fill that
        // wait. The store callback receives the pixel index and the raw sum, still with its 0.5
        // and fraction, and decides on the output format.
        const __m128 a0 = Sse2RowPixel<Taps>(in, plan, j), a1 = Sse2RowPixel<Taps>(in, plan, j + 1);
        const __m128 a2 = Sse2RowPixel<Taps>(in, plan, j + 2), a3 = Sse2RowPixel<Taps>(in, plan, j + 3);
        store(j, a0);
        store(j + 1, a1);
        store(j + 2, a2);
        store(j + 3, a3);
    }
    for (; j < plan.count; ++j) store(j, Sse2RowPixel<Taps>(in, plan, j));
}

// Turns the run-time tap count into a compile-time one for 1 to 5 taps. Any other count takes the
// generic loop, which gives the same sums.
template <class Store>
inline void Sse2RowByTaps(const float* in, const RowFilterPlan& plan, Store&& store) {
    switch (plan.taps) {
        case 1:
            return Sse2Row<1>(in, plan, store);
        case 2:
            return Sse2Row<2>(in, plan, store);
        case 3:
            return Sse2Row<3>(in, plan, store);
        case 4:
            return Sse2Row<4>(in, plan, store);
        case 5:
            return Sse2Row<5>(in, plan, store);
        default:
            return Sse2Row<0>(in, plan, store);
    }
}

// One row at a time: the row as channel floats (with zero padding for the taps), then the pass.
void Sse2RowBlockToFloats(const uint8_t* const* rows, int rowCount, int width, float* work, float* const* out,
                          const RowFilterPlan& plan) {
    // With width 10 and 3 taps this clears floats 40 to 51. Zero weights alone would not be
    // enough: zero times a stale infinity or NaN is NaN and would spoil the sum. Clearing once
    // serves all rows, as the conversion below writes only the first width * 4 floats.
    for (int i = width * 4; i < (width + plan.taps) * 4; ++i) work[i] = 0.0f;
    for (int r = 0; r < rowCount; ++r) {
        Sse2PixelsToFloats(rows[r], work, width);
        // The sums go to integers and back to float, so that the vertical pass starts from rounded
        // channels and not from fractions, as the integer reference does.
        float* to = out[r];
        // No clamp: the sums stay below 255.5 (see the header).
        Sse2RowByTaps(work, plan,
                      [&](int j, __m128 acc) { _mm_storeu_ps(to + j * 4, _mm_cvtepi32_ps(_mm_cvttps_epi32(acc))); });
    }
}

// Expects a row that is already in floats and already padded: unlike Sse2RowBlockToFloats, it does
// not clear anything behind the last source pixel. Writes exactly count pixels, four bytes each.
void Sse2RowToPixels(const float* in, uint8_t* out, const RowFilterPlan& plan) {
    Sse2RowByTaps(in, plan, [&](int j, __m128 acc) {
        const uint32_t v = Sse2Pixel(acc);
        memcpy(out + j * 4, &v, 4);
    });
}

// Every pixel of the row uses the same weights, one per source row, so the taps form the inner
// loop and a block of pixels advances together. The float rows need no padding, as no load reaches
// past width pixels.
void Sse2ColumnsToPixels(const float* const* rows, const float* weights, int taps, int width, uint8_t* out) {
    const __m128i mask = Sse2ColourMask();
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        __m128 a0 = _mm_set1_ps(0.5f), a1 = a0, a2 = a0, a3 = a0;
        for (int t = 0; t < taps; ++t) {
            // One broadcast weight serves all sixteen channels of the block.
            const __m128 w = _mm_set1_ps(weights[t]);
            const float* r = rows[t] + x * 4;
            a0 = _mm_add_ps(a0, _mm_mul_ps(_mm_loadu_ps(r), w));
            a1 = _mm_add_ps(a1, _mm_mul_ps(_mm_loadu_ps(r + 4), w));
            a2 = _mm_add_ps(a2, _mm_mul_ps(_mm_loadu_ps(r + 8), w));
            a3 = _mm_add_ps(a3, _mm_mul_ps(_mm_loadu_ps(r + 12), w));
        }
        // Two pixels per pack, then four bytes per pixel in the next one. These 128-bit packs keep
        // the pixels in order, so no shuffle is needed before the store.
        const __m128i p01 = _mm_packs_epi32(_mm_cvttps_epi32(a0), _mm_cvttps_epi32(a1));
        const __m128i p23 = _mm_packs_epi32(_mm_cvttps_epi32(a2), _mm_cvttps_epi32(a3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x * 4), _mm_and_si128(_mm_packus_epi16(p01, p23), mask));
    }
    // The last one to three pixels repeat the same sum singly, so the store stays within the row.
    for (; x < width; ++x) {
        __m128 acc = _mm_set1_ps(0.5f);
        for (int t = 0; t < taps; ++t)
            acc = _mm_add_ps(acc, _mm_mul_ps(_mm_loadu_ps(rows[t] + x * 4), _mm_set1_ps(weights[t])));
        const uint32_t v = Sse2Pixel(acc);
        memcpy(out + x * 4, &v, 4);
    }
}

// ---- AVX2 with FMA: two pixels per register.

#define ORV_AVX2 __attribute__((target("avx2,fma")))

// Widens two pixels at a time straight from bytes to 32-bit integers. The 64-bit load reads just
// those eight bytes, so the loop does not read beyond the row.
ORV_AVX2 void Avx2PixelsToFloats(const uint8_t* in, float* out, int count) {
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        const __m128i p = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i * 4));
        _mm256_storeu_ps(out + i * 4, _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(p)));
    }
    // The loop takes pairs, so at most one pixel remains.
    if (i < count) {
        int32_t v;
        memcpy(&v, in + i * 4, 4);
        _mm_storeu_ps(out + i * 4, _mm_cvtepi32_ps(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(v))));
    }
}

// Destination pixels 2p and 2p + 1 in the two halves; Taps as for Sse2RowPixel.
template <int Taps>
ORV_AVX2 inline __m256 Avx2RowPair(const float* in, const RowFilterPlan& plan, int p) {
    const int taps = Taps > 0 ? Taps : plan.taps;
    // A pair's weights for one tap are eight adjacent floats, four for each pixel, so one load
    // fills both halves. With 4 taps, pair 2 starts at float 64.
    const float* w = plan.weights + static_cast<intptr_t>(p) * taps * 8;
    const float* lo = in + static_cast<intptr_t>(plan.first[2 * p]) * 4;
    // For an odd count the last pair reads first[count], which is why the plan rounds that array
    // up to an even length.
    const float* hi = in + static_cast<intptr_t>(plan.first[2 * p + 1]) * 4;
    __m256 acc = _mm256_set1_ps(0.5f);
    for (int t = 0; t < taps; ++t) {
        // The two windows start at unrelated source pixels, so each half is loaded from its own
        // place.
        const __m256 px =
            _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(lo + t * 4)), _mm_loadu_ps(hi + t * 4), 1);
        acc = _mm256_fmadd_ps(px, _mm256_loadu_ps(w + t * 8), acc);
    }
    return acc;
}

// Two pairs at a time, so that their sums run side by side.
template <int Taps, class Store>
ORV_AVX2 inline void Avx2Row(const float* in, const RowFilterPlan& plan, int pairs, Store&& store) {
    int p = 0;
    for (; p + 2 <= pairs; p += 2) {
        // Both sums are finished before either is stored. The callback gets the pair index, not a
        // pixel index.
        const __m256 a0 = Avx2RowPair<Taps>(in, plan, p), a1 = Avx2RowPair<Taps>(in, plan, p + 1);
        store(p, a0);
        store(p + 1, a1);
    }
    if (p < pairs) store(p, Avx2RowPair<Taps>(in, plan, p));
}

// The same choice by tap count as Sse2RowByTaps, but over whole pairs. The caller sets how many
// pairs to run and deals with an odd last pixel itself.
template <class Store>
ORV_AVX2 inline void Avx2RowByTaps(const float* in, const RowFilterPlan& plan, int pairs, Store&& store) {
    switch (plan.taps) {
        case 1:
            return Avx2Row<1>(in, plan, pairs, store);
        case 2:
            return Avx2Row<2>(in, plan, pairs, store);
        case 3:
            return Avx2Row<3>(in, plan, pairs, store);
        case 4:
            return Avx2Row<4>(in, plan, pairs, store);
        case 5:
            return Avx2Row<5>(in, plan, pairs, store);
        default:
            return Avx2Row<0>(in, plan, pairs, store);
    }
}

// Eight rows at once, as four pairs: the work area holds, for each source pixel, the channels of
// the four pairs of rows, each pair side by side, so that one fused multiply-add with one
// broadcast weight advances two rows and one weight serves all four pairs.
constexpr int kBlockStride = 32;  // floats per source pixel of the work area

// Source pixel by source pixel, all four pairs, so that the work area fills whole cache lines.
// Source pixels [from, to) into the work area (pixels from `width` on are zero).
ORV_AVX2 void Avx2Interleave(const uint8_t* const* rows, int rowCount, int from, int to, int width, float* work) {
    // Rows past the block read the last one again; their results are not stored.
    const uint8_t* r[kBlockRows];
    // At least one row is required, since the last valid one stands in for the others: with 5
    // rows, entries 5 to 7 all point at row 4. That lets the loops below always load four full
    // pairs.
    for (int i = 0; i < kBlockRows; ++i) r[i] = rows[i < rowCount ? i : rowCount - 1];
    const int end = to < width ? to : width;
    int k = from;
    for (; k + 4 <= end; k += 4) {
        // Positions in the work area count from source pixel `from`, not from the start of the
        // row.
        float* at = work + static_cast<intptr_t>(k - from) * kBlockStride;
        for (int m = 0; m < 4; ++m, at += 8) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r[2 * m] + k * 4));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r[2 * m + 1] + k * 4));
            // lo holds pixel k of both rows, then pixel k + 1 of both; hi holds k + 2 and k + 3
            // likewise. Each eight bytes become one register of floats, stored one stride apart.
            // For k - from = 4 and m = 1, pixel k goes to float 136 and pixel k + 1 to float 168.
            const __m128i lo = _mm_unpacklo_epi32(a, b), hi = _mm_unpackhi_epi32(a, b);
            _mm256_storeu_ps(at, _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(lo)));
            _mm256_storeu_ps(at + kBlockStride, _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_srli_si128(lo, 8))));
            _mm256_storeu_ps(at + 2 * kBlockStride, _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(hi)));
            _mm256_storeu_ps(at + 3 * kBlockStride, _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_srli_si128(hi, 8))));
        }
    }
    // The one to three source pixels left before the end of the row, in the same layout.
    for (; k < end; ++k) {
        for (int m = 0; m < 4; ++m) {
            int32_t a, b;
            memcpy(&a, r[2 * m] + k * 4, 4);
            memcpy(&b, r[2 * m + 1] + k * 4, 4);
            const __m128i pair = _mm_unpacklo_epi32(_mm_cvtsi32_si128(a), _mm_cvtsi32_si128(b));
            _mm256_storeu_ps(work + static_cast<intptr_t>(k - from) * kBlockStride + m * 8,
                             _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(pair)));
        }
    }
    // Zero pixels behind the row, for windows that run past its end under zero weights.
    for (; k < to; ++k)
        for (int m = 0; m < 4; ++m)
            _mm256_storeu_ps(work + static_cast<intptr_t>(k - from) * kBlockStride + m * 8, _mm256_setzero_ps());
}

// Destination pixel j of the eight rows; the work area starts at source pixel `from`.
template <int Taps>
ORV_AVX2 inline void Avx2BlockPixel(const float* work, int from, const RowFilterPlan& plan, int j, __m256* a) {
    const int taps = Taps > 0 ? Taps : plan.taps;
    // Weights are found as in Sse2Weights. Only the first of each weight's four copies is read, as
    // the broadcast spreads it over both rows.
    const float* w = plan.weights + static_cast<intptr_t>(j >> 1) * taps * 8 + (j & 1) * 4;
    // The window must start at or after source pixel `from`, and all its taps must already be
    // interleaved.
    const float* q = work + static_cast<intptr_t>(plan.first[j] - from) * kBlockStride;
    // Each register sums two rows: a0 has row 0 in its low half and row 1 in its high half, a1
    // rows 2 and 3, and so on. For sums that are not negative the floor at the end equals the
    // truncation of the SSE2 form, without a trip through integers.
    __m256 a0 = _mm256_set1_ps(0.5f), a1 = a0, a2 = a0, a3 = a0;
    for (int t = 0; t < taps; ++t, q += kBlockStride) {
        const __m256 weight = _mm256_broadcast_ss(w + t * 8);
        a0 = _mm256_fmadd_ps(_mm256_loadu_ps(q), weight, a0);
        a1 = _mm256_fmadd_ps(_mm256_loadu_ps(q + 8), weight, a1);
        a2 = _mm256_fmadd_ps(_mm256_loadu_ps(q + 16), weight, a2);
        a3 = _mm256_fmadd_ps(_mm256_loadu_ps(q + 24), weight, a3);
    }
    // No clamp: the sums stay below 255.5 (see the header), so the floor is at most 255.
    a[0] = _mm256_round_ps(a0, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    a[1] = _mm256_round_ps(a1, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    a[2] = _mm256_round_ps(a2, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    a[3] = _mm256_round_ps(a3, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
}

// Destination pixels [j, end) of the eight rows.
template <int Taps>
ORV_AVX2 void Avx2RowBlock(const float* work, int from, int j, int end, int rowCount, float* const* out,
                           const RowFilterPlan& plan) {
    __m256 a[4], b[4];
    if (rowCount == kBlockRows) {
        float *o0 = out[0], *o1 = out[1], *o2 = out[2], *o3 = out[3];
        float *o4 = out[4], *o5 = out[5], *o6 = out[6], *o7 = out[7];
        // Two destination pixels at a time, so that each row takes one 32-byte store for both:
        // the loop is bound by its stores.
        for (; j + 2 <= end; j += 2) {
            Avx2BlockPixel<Taps>(work, from, plan, j, a);
            Avx2BlockPixel<Taps>(work, from, plan, j + 1, b);
            // a holds pixel j and b pixel j + 1. Selector 0x20 joins their low halves, which is
            // the even row of the pair, and 0x31 their high halves, the odd row.
            _mm256_storeu_ps(o0 + j * 4, _mm256_permute2f128_ps(a[0], b[0], 0x20));
            _mm256_storeu_ps(o1 + j * 4, _mm256_permute2f128_ps(a[0], b[0], 0x31));
            _mm256_storeu_ps(o2 + j * 4, _mm256_permute2f128_ps(a[1], b[1], 0x20));
            _mm256_storeu_ps(o3 + j * 4, _mm256_permute2f128_ps(a[1], b[1], 0x31));
            _mm256_storeu_ps(o4 + j * 4, _mm256_permute2f128_ps(a[2], b[2], 0x20));
            _mm256_storeu_ps(o5 + j * 4, _mm256_permute2f128_ps(a[2], b[2], 0x31));
            _mm256_storeu_ps(o6 + j * 4, _mm256_permute2f128_ps(a[3], b[3], 0x20));
            _mm256_storeu_ps(o7 + j * 4, _mm256_permute2f128_ps(a[3], b[3], 0x31));
        }
        // An odd number of pixels leaves one, stored as 16 bytes per row.
        for (; j < end; ++j) {
            Avx2BlockPixel<Taps>(work, from, plan, j, a);
            _mm_storeu_ps(o0 + j * 4, _mm256_castps256_ps128(a[0]));
            _mm_storeu_ps(o1 + j * 4, _mm256_extractf128_ps(a[0], 1));
            _mm_storeu_ps(o2 + j * 4, _mm256_castps256_ps128(a[1]));
            _mm_storeu_ps(o3 + j * 4, _mm256_extractf128_ps(a[1], 1));
            _mm_storeu_ps(o4 + j * 4, _mm256_castps256_ps128(a[2]));
            _mm_storeu_ps(o5 + j * 4, _mm256_extractf128_ps(a[2], 1));
            _mm_storeu_ps(o6 + j * 4, _mm256_castps256_ps128(a[3]));
            _mm_storeu_ps(o7 + j * 4, _mm256_extractf128_ps(a[3], 1));
        }
        return;
    }
    // A short block computes all eight rows but stores only rowCount of them, so out needs no
    // entries beyond that. Row 5, for example, is the high half of a[2].
    for (; j < end; ++j) {
        Avx2BlockPixel<Taps>(work, from, plan, j, a);
        for (int r = 0; r < rowCount; ++r)
            _mm_storeu_ps(out[r] + j * 4,
                          (r & 1) ? _mm256_extractf128_ps(a[r >> 1], 1) : _mm256_castps256_ps128(a[r >> 1]));
    }
}

// Interleaves the whole block first, then filters it from source pixel 0. The interleaving fills
// width + taps source pixels of 32 floats each, exactly what BlockWorkFloats counts: 13 * 32 = 416
// for width 10 and 3 taps.
ORV_AVX2 void Avx2RowBlockToFloats(const uint8_t* const* rows, int rowCount, int width, float* work, float* const* out,
                                   const RowFilterPlan& plan) {
    Avx2Interleave(rows, rowCount, 0, width + plan.taps, width, work);
    switch (plan.taps) {
        case 1:
            return Avx2RowBlock<1>(work, 0, 0, plan.count, rowCount, out, plan);
        case 2:
            return Avx2RowBlock<2>(work, 0, 0, plan.count, rowCount, out, plan);
        case 3:
            return Avx2RowBlock<3>(work, 0, 0, plan.count, rowCount, out, plan);
        case 4:
            return Avx2RowBlock<4>(work, 0, 0, plan.count, rowCount, out, plan);
        case 5:
            return Avx2RowBlock<5>(work, 0, 0, plan.count, rowCount, out, plan);
        default:
            return Avx2RowBlock<0>(work, 0, 0, plan.count, rowCount, out, plan);
    }
}

ORV_AVX2 void Avx2RowToPixels(const float* in, uint8_t* out, const RowFilterPlan& plan) {
    const __m128i mask = _mm_set1_epi32(0x00FFFFFF);
    // Only complete pairs go through the paired loop, as its eight-byte store would write one
    // pixel too many for an odd last one.
    const int pairs = plan.count / 2;
    // The lambda is a function of its own, so it names the AVX2 and FMA target itself for the
    // intrinsics in its body.
    Avx2RowByTaps(
        in, plan, pairs, [&](int p, __m256 acc) __attribute__((target("avx2,fma"))) {
            const __m256i v = _mm256_cvttps_epi32(acc);
            // Splitting the register and packing its halves as two 128-bit operands keeps pixel 2p
            // ahead of pixel 2p + 1.
            const __m128i words = _mm_packs_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + p * 8),
                             _mm_and_si128(_mm_packus_epi16(words, words), mask));
        });
    if (plan.count & 1) {
        // The whole pair is computed, with the plan's padding entry as its second pixel, and only
        // the low half is used.
        const __m256i v = _mm256_cvttps_epi32(Avx2RowPair<0>(in, plan, pairs));
        const __m128i words = _mm_packs_epi32(_mm256_castsi256_si128(v), _mm256_castsi256_si128(v));
        const uint32_t pixel = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words))) & 0x00FFFFFFu;
        memcpy(out + (plan.count - 1) * 4, &pixel, 4);
    }
}

// Eight pixels of the vertical pass from the rows at x; Taps as for Sse2RowPixel.
template <int Taps>
ORV_AVX2 inline __m256i Avx2ColumnsOctet(const float* const* rows, const __m256* w, int taps, int x) {
    __m256 a0 = _mm256_set1_ps(0.5f), a1 = a0, a2 = a0, a3 = a0;
    for (int t = 0; t < (Taps > 0 ? Taps : taps); ++t) {
        // For a fixed count w really is an array of broadcast weights. For Taps = 0 it is the
        // plain float array passed under a cast, so it is read as single floats and broadcast
        // here.
        const __m256 weight = Taps > 0 ? w[t] : _mm256_broadcast_ss(reinterpret_cast<const float*>(w) + t);
        const float* r = rows[t] + x * 4;
        a0 = _mm256_fmadd_ps(_mm256_loadu_ps(r), weight, a0);
        a1 = _mm256_fmadd_ps(_mm256_loadu_ps(r + 8), weight, a1);
        a2 = _mm256_fmadd_ps(_mm256_loadu_ps(r + 16), weight, a2);
        a3 = _mm256_fmadd_ps(_mm256_loadu_ps(r + 24), weight, a3);
    }
    // a0 holds pixels 0 and 1, a1 pixels 2 and 3, one in each half. Packing by halves leaves 0 and
    // 2 in the low half of p01, 1 and 3 in the high half.
    const __m256i p01 = _mm256_packs_epi32(_mm256_cvttps_epi32(a0), _mm256_cvttps_epi32(a1));
    const __m256i p23 = _mm256_packs_epi32(_mm256_cvttps_epi32(a2), _mm256_cvttps_epi32(a3));
    // The packs work within each half: pixels leave in the order 0 2 4 6 1 3 5 7.
    const __m256i bytes =
        _mm256_permutevar8x32_epi32(_mm256_packus_epi16(p01, p23), _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    return _mm256_and_si256(bytes, _mm256_set1_epi32(0x00FFFFFF));
}

// With the tap count fixed, the broadcast weights stay in registers across the row and the
// compiler unrolls the taps: the loop is then bound by its loads and multiply-adds alone.
template <int Taps>
ORV_AVX2 void Avx2ColumnsRun(const float* const* rows, const float* weights, int taps, int width, uint8_t* out) {
    // The generic form uses neither array; the length of 1 only avoids an array of no elements.
    __m256 w[Taps > 0 ? Taps : 1];
    const float* r[Taps > 0 ? Taps : 1];
    if constexpr (Taps > 0)
        for (int t = 0; t < Taps; ++t) {
            w[t] = _mm256_broadcast_ss(weights + t);
            r[t] = rows[t];
        }
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i v = Taps > 0 ? Avx2ColumnsOctet<Taps>(r, w, taps, x)
                                   : Avx2ColumnsOctet<0>(rows, reinterpret_cast<const __m256*>(weights), taps, x);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x * 4), v);
    }
    // Up to seven pixels remain. They read rows and weights directly, because the local copies are
    // filled only for a fixed count.
    for (; x < width; ++x) {
        __m128 acc = _mm_set1_ps(0.5f);
        for (int t = 0; t < taps; ++t) acc = _mm_fmadd_ps(_mm_loadu_ps(rows[t] + x * 4), _mm_set1_ps(weights[t]), acc);
        const __m128i v = _mm_cvttps_epi32(acc);
        const __m128i words = _mm_packs_epi32(v, v);
        const uint32_t pixel = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words))) & 0x00FFFFFFu;
        memcpy(out + x * 4, &pixel, 4);
    }
}

// Fixed loops exist for 1 to 4 source rows; five or more take the generic loop, unlike in the
// horizontal pass, which also has one for five.
ORV_AVX2 void Avx2ColumnsToPixels(const float* const* rows, const float* weights, int taps, int width, uint8_t* out) {
    switch (taps) {
        case 1:
            return Avx2ColumnsRun<1>(rows, weights, taps, width, out);
        case 2:
            return Avx2ColumnsRun<2>(rows, weights, taps, width, out);
        case 3:
            return Avx2ColumnsRun<3>(rows, weights, taps, width, out);
        case 4:
            return Avx2ColumnsRun<4>(rows, weights, taps, width, out);
        default:
            return Avx2ColumnsRun<0>(rows, weights, taps, width, out);
    }
}

#undef ORV_AVX2

}  // namespace

// The entries must stay in the member order of VectorFilters. constinit makes the compiler fill
// the table, so it is ready before any dynamic initialisation runs.
constinit const VectorFilters kSse2StretchFilters = {Sse2PixelsToFloats, Sse2RowBlockToFloats, Sse2RowToPixels,
                                                     Sse2ColumnsToPixels};
// For processors with both AVX2 and FMA only. Nothing in these routines tests for them, so the
// choice has to be made before a pointer is called.
constinit const VectorFilters kAvx2StretchFilters = {Avx2PixelsToFloats, Avx2RowBlockToFloats, Avx2RowToPixels,
                                                     Avx2ColumnsToPixels};

}  // namespace orv::kernels
