// AVX2 rotation loops. A vector holds one pixel of each of eight destination rows: every lane
// steps its own row's position by the same float additions as the reference, so the positions
// and everything computed from them are the reference's bit for bit. Built for AVX2 with a
// per-function target; chosen at run time.
#include "blit/kernels/rotate_kernels.h"
#include "blit/kernels/vector_ops.h"

namespace orv::kernels {
namespace {

#define ORV_AVX2 __attribute__((target("avx2")))

constexpr int kLanes = 8;

// The first positions of eight rows from `start`, which moves past them.
ORV_AVX2 inline void LoadRowStarts(const RotateJob& job, RowStart* start, __m256* x, __m256* y) {
    alignas(32) float xs[kLanes], ys[kLanes];
    for (int k = 0; k < kLanes; ++k, start->Next(job)) xs[k] = start->x, ys[k] = start->y;
    *x = _mm256_load_ps(xs);
    *y = _mm256_load_ps(ys);
}

// Writes lane k of v to row (first row + k) at byte offset `at`.
template <int kBytes>
ORV_AVX2 inline void StoreLanes(uint8_t* row, int rowStep, intptr_t at, __m256i v) {
    alignas(32) uint32_t lanes[kLanes];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), v);
    for (int k = 0; k < kLanes; ++k) StoreBytes<kBytes>(row + static_cast<intptr_t>(k) * rowStep + at, lanes[k]);
}

// Four vectors, one per column of eight rows, transposed within their halves: each of the eight
// rows gets its four pixels in one store. (32-bit code has only eight vector registers.)
constexpr int kColumns = 4;
ORV_AVX2 inline void StoreTransposed(uint8_t* row, int rowStep, intptr_t at, const __m256i col[kColumns]) {
    const __m256i t0 = _mm256_unpacklo_epi32(col[0], col[1]), t1 = _mm256_unpackhi_epi32(col[0], col[1]);
    const __m256i t2 = _mm256_unpacklo_epi32(col[2], col[3]), t3 = _mm256_unpackhi_epi32(col[2], col[3]);
    const __m256i r[kColumns] = {_mm256_unpacklo_epi64(t0, t2), _mm256_unpackhi_epi64(t0, t2),
                                 _mm256_unpacklo_epi64(t1, t3), _mm256_unpackhi_epi64(t1, t3)};
    for (int k = 0; k < kColumns; ++k) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + static_cast<intptr_t>(k) * rowStep + at),
                         _mm256_castsi256_si128(r[k]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + static_cast<intptr_t>(k + 4) * rowStep + at),
                         _mm256_extracti128_si256(r[k], 1));
    }
}

// Runs a 32-bit step (the pixels of eight rows at their positions) over every block of eight
// rows; the rows left over go to the reference. Returns the first row not done.
template <class Step>
ORV_AVX2 int RunRowBlocks32(const RotateJob& job, const Step& step, RowStart* start) {
    const PixelInfo& d = *job.destination;
    const __m256 c = _mm256_set1_ps(job.cos), sn = _mm256_set1_ps(job.sin);
    int j = 0;
    for (; j + kLanes <= d.height; j += kLanes) {
        __m256 x, y;
        LoadRowStarts(job, start, &x, &y);
        uint8_t* row = WritableRow(d, j);
        int i = 0;
        for (; i + kColumns <= d.width; i += kColumns) {
            __m256i col[kColumns];
            for (int k = 0; k < kColumns; ++k, x = _mm256_add_ps(x, c), y = _mm256_add_ps(y, sn)) col[k] = step(x, y);
            StoreTransposed(row, d.rowStep, static_cast<intptr_t>(i) * 4, col);
        }
        for (; i < d.width; ++i, x = _mm256_add_ps(x, c), y = _mm256_add_ps(y, sn))
            StoreLanes<4>(row, d.rowStep, static_cast<intptr_t>(i) * 4, step(x, y));
    }
    return j;
}

// Nearest at 32 bits: the eight source pixels are gathered, the fill value taken outside.
struct NearestStep32 {
    const int* base;
    int width, height;
    __m256i pitch, fill;
    ORV_AVX2 __m256i operator()(__m256 x, __m256 y) const {
        const __m256i ix = _mm256_cvtps_epi32(x), iy = _mm256_cvtps_epi32(y);
        const __m256i inside = _mm256_and_si256(Avx2Ops::Below32(ix, width), Avx2Ops::Below32(iy, height));
        const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(iy, pitch), ix);
        return _mm256_mask_i32gather_epi32(fill, base, at, inside, 4);
    }
};

}  // namespace

namespace avx2 {

ORV_AVX2 void RotateNearest32(const RotateJob& job) {
    const PixelInfo& s = *job.source;
    const NearestStep32 step = {reinterpret_cast<const int*>(s.firstRow), s.width, s.height,
                                _mm256_set1_epi32(s.rowStep / 4), _mm256_set1_epi32(static_cast<int>(job.fill))};
    RowStart start{job.startX, job.startY};
    const int j = RunRowBlocks32(job, step, &start);
    RotateNearestRows<4>(job, j, job.destination->height, &start);
}

// Nearest at the other depths: positions in vectors, pixels moved one by one.
using Ops = Avx2Ops;
#define ORV_VEC_TARGET ORV_TARGET_AVX2
#include "blit/kernels/rotate_lanes.inc"
#undef ORV_VEC_TARGET

template void RotateNearestLanes<1>(const RotateJob&);
template void RotateNearestLanes<2>(const RotateJob&);
template void RotateNearestLanes<3>(const RotateJob&);

}  // namespace avx2

namespace {

// The 8-bit channel at bits shift to shift + 7, as floats.
ORV_AVX2 inline __m256 Channel(__m256i p, __m128i shift) {
    return _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srl_epi32(p, shift), _mm256_set1_epi32(0xFF)));
}

// One channel of the four gathered pixels, mixed in the reference's order and rounded by +0.5,
// back at its place.
ORV_AVX2 inline __m256i MixLane(int bits, __m256i p00, __m256i p10, __m256i p01, __m256i p11, __m256 w00, __m256 w10,
                                __m256 w01, __m256 w11) {
    const __m128i shift = _mm_cvtsi32_si128(bits);
    __m256 v = _mm256_mul_ps(w00, Channel(p00, shift));
    v = _mm256_add_ps(v, _mm256_mul_ps(w10, Channel(p10, shift)));
    v = _mm256_add_ps(v, _mm256_mul_ps(w01, Channel(p01, shift)));
    v = _mm256_add_ps(v, _mm256_mul_ps(w11, Channel(p11, shift)));
    return _mm256_sll_epi32(_mm256_cvttps_epi32(_mm256_add_ps(v, _mm256_set1_ps(0.5f))), shift);
}

// Lanes whose colour (the fourth byte aside) is the key.
ORV_AVX2 inline __m256i IsKey(__m256i p, __m256i key) {
    return _mm256_cmpeq_epi32(_mm256_and_si256(p, _mm256_set1_epi32(0xFFFFFF)), key);
}

// Bilinear at 32 bits (three 8-bit channels, fourth byte 0).
struct SmoothStep32 {
    const int* base;
    int width, height;
    bool keepTransparent;
    __m256i pitch, fill, key, lastX, lastY;
    ORV_AVX2 __m256i operator()(__m256 x, __m256 y) const {
        const __m256i ix = _mm256_cvttps_epi32(x), iy = _mm256_cvttps_epi32(y);
        const __m256 nonNegative = _mm256_and_ps(_mm256_cmp_ps(x, _mm256_setzero_ps(), _CMP_GE_OQ),
                                                 _mm256_cmp_ps(y, _mm256_setzero_ps(), _CMP_GE_OQ));
        const __m256i inside =
            _mm256_and_si256(_mm256_castps_si256(nonNegative),
                             _mm256_and_si256(Avx2Ops::Below32(ix, width), Avx2Ops::Below32(iy, height)));
        if (_mm256_testz_si256(inside, inside)) return fill;
        // The next column and row, the last ones repeating themselves.
        const __m256i ix1 = _mm256_sub_epi32(ix, _mm256_cmpgt_epi32(lastX, ix));
        const __m256i iy1 = _mm256_sub_epi32(iy, _mm256_cmpgt_epi32(lastY, iy));
        const __m256i row0 = _mm256_mullo_epi32(iy, pitch), row1 = _mm256_mullo_epi32(iy1, pitch);
        const __m256i zero = _mm256_setzero_si256();
        __m256i p00 = _mm256_mask_i32gather_epi32(zero, base, _mm256_add_epi32(row0, ix), inside, 4);
        __m256i p10 = _mm256_mask_i32gather_epi32(zero, base, _mm256_add_epi32(row0, ix1), inside, 4);
        __m256i p01 = _mm256_mask_i32gather_epi32(zero, base, _mm256_add_epi32(row1, ix), inside, 4);
        __m256i p11 = _mm256_mask_i32gather_epi32(zero, base, _mm256_add_epi32(row1, ix1), inside, 4);
        __m256i unmixed = _mm256_xor_si256(inside, _mm256_set1_epi32(-1));
        if (keepTransparent) {
            unmixed = _mm256_or_si256(unmixed, IsKey(p00, key));
            p10 = _mm256_blendv_epi8(p10, p00, IsKey(p10, key));
            p01 = _mm256_blendv_epi8(p01, p00, IsKey(p01, key));
            p11 = _mm256_blendv_epi8(p11, p00, IsKey(p11, key));
        }
        const __m256 one = _mm256_set1_ps(1.0f);
        const __m256 fx = _mm256_sub_ps(x, _mm256_cvtepi32_ps(ix)), fy = _mm256_sub_ps(y, _mm256_cvtepi32_ps(iy));
        const __m256 gx = _mm256_sub_ps(one, fx), gy = _mm256_sub_ps(one, fy);
        const __m256 w00 = _mm256_mul_ps(gx, gy), w10 = _mm256_mul_ps(fx, gy);
        const __m256 w01 = _mm256_mul_ps(gx, fy), w11 = _mm256_mul_ps(fx, fy);
        __m256i mixed = MixLane(0, p00, p10, p01, p11, w00, w10, w01, w11);
        mixed = _mm256_or_si256(mixed, MixLane(8, p00, p10, p01, p11, w00, w10, w01, w11));
        mixed = _mm256_or_si256(mixed, MixLane(16, p00, p10, p01, p11, w00, w10, w01, w11));
        return _mm256_blendv_epi8(mixed, fill, unmixed);
    }
};

}  // namespace

namespace avx2 {

ORV_AVX2 void RotateSmooth32(const RotateJob& job) {
    const PixelInfo& s = *job.source;
    const SmoothStep32 step = {reinterpret_cast<const int*>(s.firstRow),
                               s.width,
                               s.height,
                               job.keepTransparent,
                               _mm256_set1_epi32(s.rowStep / 4),
                               _mm256_set1_epi32(static_cast<int>(job.fill)),
                               _mm256_set1_epi32(static_cast<int>(job.fill & 0xFFFFFFu)),
                               _mm256_set1_epi32(s.width - 1),
                               _mm256_set1_epi32(s.height - 1)};
    RowStart start{job.startX, job.startY};
    const int j = RunRowBlocks32(job, step, &start);
    RotateSmoothRows<MixChannels<Format32>>(job, j, job.destination->height, &start);
}

#undef ORV_AVX2

}  // namespace avx2
}  // namespace orv::kernels
