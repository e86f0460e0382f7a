// The placed turn's row at AVX2: four doubles a vector, eight columns a group; 32-bit pixels
// come in one gather per group, which fetches only the columns that show the source and keeps
// the others' destination values. Built with a per-function target (AVX2 alone: no fused
// multiply-add may change the reference's products and sums); chosen at run time.
#include <immintrin.h>

#include "blit/kernels/placed_copy.h"

namespace orv::kernels::avx2 {
namespace {

#define ORV_LANE static inline __attribute__((always_inline, target("avx2")))

struct Lanes {
    using D = __m256d;
    using I = __m256i;
    static constexpr int kDoubles = 4;
    ORV_LANE D Set(double v) { return _mm256_set1_pd(v); }
    ORV_LANE D Iota() { return _mm256_set_pd(3.0, 2.0, 1.0, 0.0); }
    ORV_LANE D Add(D a, D b) { return _mm256_add_pd(a, b); }
    ORV_LANE D Sub(D a, D b) { return _mm256_sub_pd(a, b); }
    ORV_LANE D Mul(D a, D b) { return _mm256_mul_pd(a, b); }
    ORV_LANE D Div(D a, D b) { return _mm256_div_pd(a, b); }
    // Four truncated ints; INT32_MIN for what does not fit.
    ORV_LANE __m128i Truncate(D v) { return _mm256_cvttpd_epi32(v); }
    ORV_LANE I Join(__m128i low, __m128i high) { return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1); }
    ORV_LANE I Set32(int32_t v) { return _mm256_set1_epi32(v); }
    ORV_LANE I Add32(I a, I b) { return _mm256_add_epi32(a, b); }
    ORV_LANE I Greater(I a, I b) { return _mm256_cmpgt_epi32(a, b); }
    ORV_LANE I And(I a, I b) { return _mm256_and_si256(a, b); }
    ORV_LANE I Or(I a, I b) { return _mm256_or_si256(a, b); }
    ORV_LANE I AndNot(I a, I b) { return _mm256_andnot_si256(a, b); }  // ~a & b
    ORV_LANE uint32_t Bits(I m) { return static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(m))); }

    // The columns whose bit is set take source pixel (u, v).
    template <int kBytes>
    ORV_LANE void MoveEach(const PixelInfo& s, uint8_t* out, I u, I v, uint32_t bits) {
        alignas(32) int32_t us[8], vs[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(us), u);
        _mm256_store_si256(reinterpret_cast<__m256i*>(vs), v);
        for (int k = 0; k < 8; ++k)
            if (bits >> k & 1)
                StoreBytes<kBytes>(out + k * kBytes,
                                   LoadBytes<kBytes>(RowOf(s, vs[k]) + static_cast<intptr_t>(us[k]) * kBytes));
    }
    // A whole group: 32-bit pixels of a row step of whole pixels in one gather (the offsets fit
    // in ints, as the image fits in the address space).
    template <int kBytes>
    ORV_LANE void Move(const PixelInfo& s, uint8_t* out, I u, I v, I inside, uint32_t bits) {
        if constexpr (kBytes == 4) {
            if ((s.rowStep & 3) == 0) {
                const I at = _mm256_add_epi32(_mm256_mullo_epi32(v, _mm256_set1_epi32(s.rowStep / 4)), u);
                __m256i* to = reinterpret_cast<__m256i*>(out);
                const int* base = reinterpret_cast<const int*>(s.firstRow);
                // Inside the image every column shows it; at its edges the others keep their values.
                if (bits == 0xFF)
                    _mm256_storeu_si256(to, _mm256_i32gather_epi32(base, at, 4));
                else
                    _mm256_storeu_si256(to, _mm256_mask_i32gather_epi32(_mm256_loadu_si256(to), base, at, inside, 4));
                return;
            }
        }
        MoveEach<kBytes>(s, out, u, v, bits);
    }
};

}  // namespace

#define ORV_VEC_TARGET __attribute__((target("avx2")))
#include "blit/kernels/placed_copy_lanes.inc"
#undef ORV_VEC_TARGET

template void CopyPlacedLanes<1>(const PlacedJob&, int, int, int);
template void CopyPlacedLanes<2>(const PlacedJob&, int, int, int);
template void CopyPlacedLanes<3>(const PlacedJob&, int, int, int);
template void CopyPlacedLanes<4>(const PlacedJob&, int, int, int);

}  // namespace orv::kernels::avx2
