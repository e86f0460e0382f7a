/*
 * Resamples 32-bit pixels in SSE2 while keeping transparent source pixels out of the colour blend.
 * Conversion gives each opaque pixel a fourth channel of 1 and makes a transparent one all zero,
 * so the weighted sums carry the opaque weight beside the colours. From that and the total weight,
 * each destination pixel becomes the plain sum, the sum divided by its opaque share, or the key
 * colour. The row and column passes expect rows that were converted first, and totals that belong
 * to the same weights.
 */
#include "blit/kernels/stretch_kept_x86.h"

#include <emmintrin.h>
#include <string.h>

namespace orv::kernels {

namespace {

// The result of one destination pixel from its sums (see the header).
inline uint32_t Resolve(__m128 acc, __m128 total, __m128i key) {
    // Lane 3 holds the weight of the opaque taps plus the rounding 0.5, which is taken off again.
    // With a total of 1 and a lane of 1.25, opaque is 0.75 and transparent 0.25.
    const __m128 opaque = _mm_sub_ps(_mm_shuffle_ps(acc, acc, _MM_SHUFFLE(3, 3, 3, 3)), _mm_set1_ps(0.5f));
    const __m128 transparent = _mm_sub_ps(total, opaque);
    const __m128i plain = _mm_cvttps_epi32(acc);
    // Most pixels of a sprite have no transparent tap: they skip the division.
    if (_mm_cvtss_f32(transparent) == 0.0f) {
        const __m128i words = _mm_packs_epi32(plain, plain);
        return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words))) & 0x00FFFFFFu;
    }
    // A zero opaque weight gives no finite quotient, but then the key or the plain sums win.
    const __m128i kept = _mm_cvttps_epi32(_mm_min_ps(_mm_div_ps(acc, opaque), _mm_set1_ps(255.0f)));
    const __m128i isPlain = _mm_castps_si128(_mm_cmpeq_ps(transparent, _mm_setzero_ps()));
    // The key wins only when transparent weight exceeds opaque weight; an even split keeps the
    // colour.
    const __m128i isKey = _mm_castps_si128(_mm_cmplt_ps(opaque, transparent));
    // For a channel of 200 and an opaque weight of 0.75, kept is 150.5 / 0.75, truncated to 200.
    // The cap at 255 matters because the 0.5 is divided too: 255 at weight 0.5 gives 128 / 0.5 =
    // 256.
    const __m128i other = _mm_or_si128(_mm_and_si128(isKey, key), _mm_andnot_si128(isKey, kept));
    const __m128i v = _mm_or_si128(_mm_and_si128(isPlain, plain), _mm_andnot_si128(isPlain, other));
    const __m128i words = _mm_packs_epi32(v, v);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words))) & 0x00FFFFFFu;
}

// Puts the key's bytes in the same lanes as the pixel channels, lowest byte first, so that it can
// replace them lane by lane.
inline __m128i KeyLanes(uint32_t key) {
    return _mm_setr_epi32(static_cast<int>(key & 0xFF), static_cast<int>((key >> 8) & 0xFF),
                          static_cast<int>((key >> 16) & 0xFF), 0);
}

}  // namespace

// With an alpha row, a pixel is transparent when its alpha byte is 0 and the key is not consulted.
// Without one, it is transparent when its colour equals the key, whose top byte must be zero
// because the pixel's is cleared before the comparison.
void KeptPixelsToFloats(const uint8_t* in, const uint8_t* alpha, uint32_t key, float* out, int count) {
    const __m128i zero = _mm_setzero_si128(), colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i counts = _mm_set1_epi32(0x01000000), keyed = _mm_set1_epi32(static_cast<int>(key));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i c = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i * 4)), colour);
        __m128i transparent;
        if (alpha) {
            int32_t a;
            // Each alpha byte is widened to 32 bits, so that the comparison yields a mask over one
            // whole pixel.
            memcpy(&a, alpha + i, 4);
            const __m128i bytes = _mm_unpacklo_epi8(_mm_cvtsi32_si128(a), zero);
            transparent = _mm_cmpeq_epi32(_mm_unpacklo_epi16(bytes, zero), zero);
        } else {
            transparent = _mm_cmpeq_epi32(c, keyed);
        }
        // The count byte of 1 becomes the float 1.0 in lane 3. Clearing colour and count together
        // means a transparent tap adds to neither sum.
        const __m128i p = _mm_andnot_si128(transparent, _mm_or_si128(c, counts));
        const __m128i lo = _mm_unpacklo_epi8(p, zero), hi = _mm_unpackhi_epi8(p, zero);
        _mm_storeu_ps(out + i * 4, _mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, zero)));
        _mm_storeu_ps(out + i * 4 + 4, _mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, zero)));
        _mm_storeu_ps(out + i * 4 + 8, _mm_cvtepi32_ps(_mm_unpacklo_epi16(hi, zero)));
        _mm_storeu_ps(out + i * 4 + 12, _mm_cvtepi32_ps(_mm_unpackhi_epi16(hi, zero)));
    }
    for (; i < count; ++i) {
        uint32_t c;
        memcpy(&c, in + i * 4, 4);
        c &= 0x00FFFFFFu;
        const bool transparent = alpha ? alpha[i] == 0 : c == key;
        const uint32_t p = transparent ? 0 : (c | 0x01000000u);
        const __m128i v = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p)), zero);
        _mm_storeu_ps(out + i * 4, _mm_cvtepi32_ps(_mm_unpacklo_epi16(v, zero)));
    }
}

namespace {

// Taps > 0 fixes the tap count at compile time (the loops unroll and the weights of the vertical
// pass stay in registers), 0 reads it at run time.
template <int Taps>
void KeptRow(const float* in, uint8_t* out, const RowFilterPlan& plan, const float* totals, __m128i keyLanes) {
    // The plan in locals: stores through out could otherwise alias it and make the compiler
    // read it again for every pixel.
    const int taps = Taps > 0 ? Taps : plan.taps, count = plan.count;
    const int32_t* first = plan.first;
    const float* weights = plan.weights;
    for (int j = 0; j < count; ++j) {
        // The same paired layout as in the plain horizontal pass, so one plan can serve both.
        const float* w = weights + static_cast<intptr_t>(j >> 1) * taps * 8 + (j & 1) * 4;
        const float* p = in + static_cast<intptr_t>(first[j]) * 4;
        __m128 acc = _mm_set1_ps(0.5f);
        for (int t = 0; t < taps; ++t)
            acc = _mm_add_ps(acc, _mm_mul_ps(_mm_loadu_ps(p + t * 4), _mm_loadu_ps(w + t * 8)));
        // Totals are given per destination pixel because each has its own weight record, and a
        // record may sum to slightly less than one.
        const uint32_t v = Resolve(acc, _mm_set1_ps(totals[j]), keyLanes);
        memcpy(out + j * 4, &v, 4);
    }
}

// All pixels of the row share the weights of the vertical pass, so a single total serves the whole
// row.
template <int Taps>
void KeptColumns(const float* const* rows, const float* weights, int taps, int width, float total, __m128i keyLanes,
                 uint8_t* out) {
    const int n = Taps > 0 ? Taps : taps;
    const __m128 totals = _mm_set1_ps(total);
    for (int x = 0; x < width; ++x) {
        __m128 acc = _mm_set1_ps(0.5f);
        for (int t = 0; t < n; ++t)
            acc = _mm_add_ps(acc, _mm_mul_ps(_mm_loadu_ps(rows[t] + x * 4), _mm_set1_ps(weights[t])));
        const uint32_t v = Resolve(acc, totals, keyLanes);
        memcpy(out + x * 4, &v, 4);
    }
}

}  // namespace

// Fixed loops cover 2 to 4 taps; other counts, a single tap included, use the loop that reads the
// count at run time.
void KeptRowToPixels(const float* in, uint8_t* out, const RowFilterPlan& plan, const float* totals, uint32_t key) {
    const __m128i k = KeyLanes(key);
    switch (plan.taps) {
        case 2:
            return KeptRow<2>(in, out, plan, totals, k);
        case 3:
            return KeptRow<3>(in, out, plan, totals, k);
        case 4:
            return KeptRow<4>(in, out, plan, totals, k);
        default:
            return KeptRow<0>(in, out, plan, totals, k);
    }
}

void KeptColumnsToPixels(const float* const* rows, const float* weights, int taps, int width, float total, uint32_t key,
                         uint8_t* out) {
    const __m128i k = KeyLanes(key);
    switch (taps) {
        case 2:
            return KeptColumns<2>(rows, weights, taps, width, total, k, out);
        case 3:
            return KeptColumns<3>(rows, weights, taps, width, total, k, out);
        case 4:
            return KeptColumns<4>(rows, weights, taps, width, total, k, out);
        default:
            return KeptColumns<0>(rows, weights, taps, width, total, k, out);
    }
}

}  // namespace orv::kernels
