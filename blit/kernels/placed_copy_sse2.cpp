// The placed turn's row at SSE2 (the library's baseline): two doubles a vector, four columns a
// group, the pixels moved one by one (the level has neither gathers nor a 32-bit multiply).
#include <emmintrin.h>

#include "blit/kernels/placed_copy.h"

namespace orv::kernels::sse2 {
namespace {

struct Lanes {
    using D = __m128d;
    using I = __m128i;
    static constexpr int kDoubles = 2;
    static D Set(double v) { return _mm_set1_pd(v); }
    static D Iota() { return _mm_set_pd(1.0, 0.0); }
    static D Add(D a, D b) { return _mm_add_pd(a, b); }
    static D Sub(D a, D b) { return _mm_sub_pd(a, b); }
    static D Mul(D a, D b) { return _mm_mul_pd(a, b); }
    static D Div(D a, D b) { return _mm_div_pd(a, b); }
    // Two truncated ints in the low half; INT32_MIN for what does not fit.
    static I Truncate(D v) { return _mm_cvttpd_epi32(v); }
    static I Join(I low, I high) { return _mm_unpacklo_epi64(low, high); }
    static I Set32(int32_t v) { return _mm_set1_epi32(v); }
    static I Add32(I a, I b) { return _mm_add_epi32(a, b); }
    static I Greater(I a, I b) { return _mm_cmpgt_epi32(a, b); }
    static I And(I a, I b) { return _mm_and_si128(a, b); }
    static I Or(I a, I b) { return _mm_or_si128(a, b); }
    static I AndNot(I a, I b) { return _mm_andnot_si128(a, b); }  // ~a & b
    static uint32_t Bits(I m) { return static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(m))); }

    // The columns whose bit is set take source pixel (u, v).
    template <int kBytes>
    static void MoveEach(const PixelInfo& s, uint8_t* out, I u, I v, uint32_t bits) {
        alignas(16) int32_t us[4], vs[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(us), u);
        _mm_store_si128(reinterpret_cast<__m128i*>(vs), v);
        for (int k = 0; k < 4; ++k)
            if (bits >> k & 1)
                StoreBytes<kBytes>(out + k * kBytes,
                                   LoadBytes<kBytes>(RowOf(s, vs[k]) + static_cast<intptr_t>(us[k]) * kBytes));
    }
    // A whole group, the same way.
    template <int kBytes>
    static void Move(const PixelInfo& s, uint8_t* out, I u, I v, I, uint32_t bits) {
        MoveEach<kBytes>(s, out, u, v, bits);
    }
};

}  // namespace

#define ORV_VEC_TARGET
#include "blit/kernels/placed_copy_lanes.inc"
#undef ORV_VEC_TARGET

template void CopyPlacedLanes<1>(const PlacedJob&, int, int, int);
template void CopyPlacedLanes<2>(const PlacedJob&, int, int, int);
template void CopyPlacedLanes<3>(const PlacedJob&, int, int, int);
template void CopyPlacedLanes<4>(const PlacedJob&, int, int, int);

}  // namespace orv::kernels::sse2
