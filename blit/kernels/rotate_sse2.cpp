// SSE2 rotation loops (the library's baseline). A vector holds one pixel of each of four
// destination rows: every lane steps its own row's position by the same float additions as the
// reference, so the results are the reference's bit for bit. Quarter turns go tile by tile, so
// that reads and writes both stay in the cache, with 4 x 4 blocks transposed in registers.
#include "blit/kernels/rotate_kernels.h"
#include "blit/kernels/vector_ops.h"

namespace orv::kernels {
namespace sse2 {

using Ops = Sse2Ops;
#define ORV_VEC_TARGET
#include "blit/kernels/rotate_lanes.inc"
#undef ORV_VEC_TARGET

template void RotateNearestLanes<1>(const RotateJob&);
template void RotateNearestLanes<2>(const RotateJob&);
template void RotateNearestLanes<3>(const RotateJob&);
template void RotateNearestLanes<4>(const RotateJob&);

namespace {

constexpr int kLanes = 4;

// The first positions of four rows from `start`, which moves past them.
inline void LoadRowStarts(const RotateJob& job, RowStart* start, __m128* x, __m128* y) {
    alignas(16) float xs[kLanes], ys[kLanes];
    for (int k = 0; k < kLanes; ++k, start->Next(job)) xs[k] = start->x, ys[k] = start->y;
    *x = _mm_load_ps(xs);
    *y = _mm_load_ps(ys);
}

// Positions of the four lanes as integers, with the lanes that lie inside.
struct LaneIndices {
    alignas(16) int x[kLanes];
    alignas(16) int y[kLanes];
    alignas(16) int inside[kLanes];
};

// One 8-bit channel of four pixels, mixed in the reference's order and rounded by +0.5, back at
// its place.
inline __m128i MixLane(int shift, __m128i p00, __m128i p10, __m128i p01, __m128i p11, __m128 w00, __m128 w10,
                       __m128 w01, __m128 w11) {
    const __m128i byte = _mm_set1_epi32(0xFF);
    const __m128i count = _mm_cvtsi32_si128(shift);
    auto channel = [&](__m128i p) { return _mm_cvtepi32_ps(_mm_and_si128(_mm_srl_epi32(p, count), byte)); };
    __m128 v = _mm_mul_ps(w00, channel(p00));
    v = _mm_add_ps(v, _mm_mul_ps(w10, channel(p10)));
    v = _mm_add_ps(v, _mm_mul_ps(w01, channel(p01)));
    v = _mm_add_ps(v, _mm_mul_ps(w11, channel(p11)));
    return _mm_sll_epi32(_mm_cvttps_epi32(_mm_add_ps(v, _mm_set1_ps(0.5f))), count);
}

}  // namespace

// Bilinear at 32 bits: the four neighbours of each lane are read one by one, the mix runs in vectors.
void RotateSmooth32(const RotateJob& job) {
    const PixelInfo& s = *job.source;
    const PixelInfo& d = *job.destination;
    RowStart start{job.startX, job.startY};
    const __m128 c = _mm_set1_ps(job.cos), sn = _mm_set1_ps(job.sin), one = _mm_set1_ps(1.0f);
    const __m128i fill = _mm_set1_epi32(static_cast<int>(job.fill));
    const __m128i key = _mm_set1_epi32(static_cast<int>(job.fill & 0xFFFFFFu)), value = _mm_set1_epi32(0xFFFFFF);
    int j = 0;
    for (; j + kLanes <= d.height; j += kLanes) {
        __m128 x, y;
        LoadRowStarts(job, &start, &x, &y);
        uint8_t* row = WritableRow(d, j);
        for (int i = 0; i < d.width; ++i, x = _mm_add_ps(x, c), y = _mm_add_ps(y, sn)) {
            const __m128i ix = _mm_cvttps_epi32(x), iy = _mm_cvttps_epi32(y);
            const __m128 nonNegative = _mm_and_ps(_mm_cmpge_ps(x, _mm_setzero_ps()), _mm_cmpge_ps(y, _mm_setzero_ps()));
            const __m128i inside = _mm_and_si128(_mm_castps_si128(nonNegative),
                                                 _mm_and_si128(Ops::Below32(ix, s.width), Ops::Below32(iy, s.height)));
            const intptr_t at = static_cast<intptr_t>(i) * 4;
            LaneIndices lanes;
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes.inside), inside);
            if (_mm_movemask_epi8(inside) == 0) {
                for (int k = 0; k < kLanes; ++k)
                    StoreBytes<4>(row + k * static_cast<intptr_t>(d.rowStep) + at, job.fill);
                continue;
            }
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes.x), ix);
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes.y), iy);
            alignas(16) uint32_t n[4][kLanes] = {};  // 00, 10, 01, 11 of each lane
            for (int k = 0; k < kLanes; ++k) {
                if (!lanes.inside[k]) continue;
                const int x0 = lanes.x[k], y0 = lanes.y[k];
                const int x1 = x0 + 1 < s.width ? x0 + 1 : x0, y1 = y0 + 1 < s.height ? y0 + 1 : y0;
                const uint8_t *r0 = RowOf(s, y0), *r1 = RowOf(s, y1);
                n[0][k] = LoadBytes<4>(r0 + static_cast<intptr_t>(x0) * 4);
                n[1][k] = LoadBytes<4>(r0 + static_cast<intptr_t>(x1) * 4);
                n[2][k] = LoadBytes<4>(r1 + static_cast<intptr_t>(x0) * 4);
                n[3][k] = LoadBytes<4>(r1 + static_cast<intptr_t>(x1) * 4);
            }
            __m128i p00 = _mm_load_si128(reinterpret_cast<const __m128i*>(n[0]));
            __m128i p10 = _mm_load_si128(reinterpret_cast<const __m128i*>(n[1]));
            __m128i p01 = _mm_load_si128(reinterpret_cast<const __m128i*>(n[2]));
            __m128i p11 = _mm_load_si128(reinterpret_cast<const __m128i*>(n[3]));
            __m128i unmixed = _mm_xor_si128(inside, _mm_set1_epi32(-1));
            if (job.keepTransparent) {
                auto isFill = [&](__m128i p) { return _mm_cmpeq_epi32(_mm_and_si128(p, value), key); };
                unmixed = _mm_or_si128(unmixed, isFill(p00));
                p10 = Ops::Select(isFill(p10), p00, p10);
                p01 = Ops::Select(isFill(p01), p00, p01);
                p11 = Ops::Select(isFill(p11), p00, p11);
            }
            const __m128 fx = _mm_sub_ps(x, _mm_cvtepi32_ps(ix)), fy = _mm_sub_ps(y, _mm_cvtepi32_ps(iy));
            const __m128 gx = _mm_sub_ps(one, fx), gy = _mm_sub_ps(one, fy);
            const __m128 w00 = _mm_mul_ps(gx, gy), w10 = _mm_mul_ps(fx, gy);
            const __m128 w01 = _mm_mul_ps(gx, fy), w11 = _mm_mul_ps(fx, fy);
            __m128i mixed = MixLane(0, p00, p10, p01, p11, w00, w10, w01, w11);
            mixed = _mm_or_si128(mixed, MixLane(8, p00, p10, p01, p11, w00, w10, w01, w11));
            mixed = _mm_or_si128(mixed, MixLane(16, p00, p10, p01, p11, w00, w10, w01, w11));
            alignas(16) uint32_t out[kLanes];
            _mm_store_si128(reinterpret_cast<__m128i*>(out), Ops::Select(unmixed, fill, mixed));
            for (int k = 0; k < kLanes; ++k) StoreBytes<4>(row + k * static_cast<intptr_t>(d.rowStep) + at, out[k]);
        }
    }
    RotateSmoothRows<MixChannels<Format32>>(job, j, d.height, &start);
}

// Quarter turns tile by tile; the pixels are the reference's, only the order of the moves differs.
constexpr int kTile = 32;

template <int kBytes>
void TurnQuarterTiled(const PixelInfo& s, const PixelInfo& d, bool clockwise) {
    for (int y0 = 0; y0 < s.height; y0 += kTile)
        for (int x0 = 0; x0 < s.width; x0 += kTile)
            TurnBlock<kBytes>(s, d, clockwise, x0, y0, x0 + kTile < s.width ? x0 + kTile : s.width,
                              y0 + kTile < s.height ? y0 + kTile : s.height);
}

template void TurnQuarterTiled<1>(const PixelInfo&, const PixelInfo&, bool);
template void TurnQuarterTiled<2>(const PixelInfo&, const PixelInfo&, bool);
template void TurnQuarterTiled<3>(const PixelInfo&, const PixelInfo&, bool);

// 32 bits: each 4 x 4 block of source pixels is transposed in registers; a clockwise turn also
// reverses each transposed row.
void TurnQuarter32(const PixelInfo& s, const PixelInfo& d, bool clockwise) {
    for (int y0 = 0; y0 < s.height; y0 += kTile) {
        const int y1 = y0 + kTile < s.height ? y0 + kTile : s.height;
        for (int x0 = 0; x0 < s.width; x0 += kTile) {
            const int x1 = x0 + kTile < s.width ? x0 + kTile : s.width;
            const int fullY = y0 + ((y1 - y0) & ~3), fullX = x0 + ((x1 - x0) & ~3);
            for (int y = y0; y < fullY; y += 4) {
                for (int x = x0; x < fullX; x += 4) {
                    const uint8_t* in = RowOf(s, y) + static_cast<intptr_t>(x) * 4;
                    __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
                    __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + s.rowStep));
                    __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * s.rowStep));
                    __m128i r3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * s.rowStep));
                    const __m128i t0 = _mm_unpacklo_epi32(r0, r1), t1 = _mm_unpacklo_epi32(r2, r3);
                    const __m128i t2 = _mm_unpackhi_epi32(r0, r1), t3 = _mm_unpackhi_epi32(r2, r3);
                    // Column k of the block, top to bottom: source pixels (x + k, y .. y + 3).
                    __m128i column[4] = {_mm_unpacklo_epi64(t0, t1), _mm_unpackhi_epi64(t0, t1),
                                         _mm_unpacklo_epi64(t2, t3), _mm_unpackhi_epi64(t2, t3)};
                    for (int k = 0; k < 4; ++k) {
                        uint8_t* out;
                        __m128i v = column[k];
                        if (clockwise) {
                            out = WritableRow(d, x + k) + static_cast<intptr_t>(d.width - 4 - y) * 4;
                            v = _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
                        } else {
                            out = WritableRow(d, d.height - 1 - x - k) + static_cast<intptr_t>(y) * 4;
                        }
                        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
                    }
                }
                TurnBlock<4>(s, d, clockwise, fullX, y, x1, y + 4);
            }
            TurnBlock<4>(s, d, clockwise, x0, fullY, x1, y1);
        }
    }
}

}  // namespace sse2
}  // namespace orv::kernels
