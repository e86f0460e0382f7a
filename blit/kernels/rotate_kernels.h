// The pixel loops of rotation: the turn by any angle (nearest pixel or bilinear mix) and the exact
// quarter turn. The scalar templates here are the reference; every faster variant writes the same
// bytes, so they share these definitions of the arithmetic.
#pragma once

#include <stdint.h>
#include <string.h>
#include <xmmintrin.h>

#include "blit/kernels/kernel_pixels.h"
#include "orvane/surface.h"

namespace orv::kernels {

// One turn by any angle. Destination pixel (i, j) samples the source at
//   x = startX + i cos - j sin,   y = startY + i sin + j cos,
// accumulated in 32-bit floats in exactly this order: along a row x += cos and y += sin; from one
// row to the next the row's first position takes x -= sin and y += cos.
struct RotateJob {
    const PixelInfo* source;
    const PixelInfo* destination;
    float cos, sin;
    float startX, startY;
    uint32_t fill;           // stored value of the pixels whose position falls outside the source
    bool keepTransparent;    // smoothing: source pixels of the fill value do not bleed into others
    PaletteObject* palette;  // 8-bit smoothing mixes this palette's colours and maps back into it
};

// Where a row starts; Next() moves it one row down.
struct RowStart {
    float x, y;
    void Next(const RotateJob& job) {
        x -= job.sin;
        y += job.cos;
    }
};

using RotateFn = void (*)(const RotateJob& job);
// Source pixel (x, y) goes to destination (dw - 1 - y, x) clockwise, (y, dh - 1 - x) otherwise.
// The destination is at least as large as the turned source.
using QuarterTurnFn = void (*)(const PixelInfo& source, const PixelInfo& destination, bool clockwise);

// Halves to even (the processor's default rounding); NaN and values beyond the int range give
// INT_MIN, which every inside test refuses.
inline int RoundToInt(float v) { return _mm_cvtss_si32(_mm_set_ss(v)); }
// Toward zero, with the same INT_MIN for what does not fit.
inline int TruncateToInt(float v) { return _mm_cvttss_si32(_mm_set_ss(v)); }

inline bool InsideSource(const PixelInfo& s, int x, int y) {
    return static_cast<uint32_t>(x) < static_cast<uint32_t>(s.width) &&
           static_cast<uint32_t>(y) < static_cast<uint32_t>(s.height);
}

template <int kBytes>
inline uint32_t LoadBytes(const uint8_t* p) {
    if constexpr (kBytes == 1) {
        return *p;
    } else if constexpr (kBytes == 3) {
        return p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16);
    } else {
        uint32_t v = 0;
        memcpy(&v, p, kBytes);
        return v;
    }
}
template <int kBytes>
inline void StoreBytes(uint8_t* p, uint32_t v) {
    if constexpr (kBytes == 3) {
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        p[2] = static_cast<uint8_t>(v >> 16);
    } else {
        memcpy(p, &v, kBytes);
    }
}

inline const uint8_t* RowOf(const PixelInfo& info, int y) {
    return info.firstRow + static_cast<intptr_t>(y) * info.rowStep;
}
// The destination's rows are written through the pointers its (const) pixel info holds.
inline uint8_t* WritableRow(const PixelInfo& info, int y) {
    return info.firstRow + static_cast<intptr_t>(y) * info.rowStep;
}

// Nearest pixel: the rounded position copies a whole source pixel; outside, the fill value.
template <int kBytes>
void RotateNearestRows(const RotateJob& job, int begin, int end, RowStart* start) {
    const PixelInfo& s = *job.source;
    const PixelInfo& d = *job.destination;
    for (int j = begin; j < end; ++j, start->Next(job)) {
        float x = start->x, y = start->y;
        uint8_t* out = WritableRow(d, j);
        for (int i = 0; i < d.width; ++i, out += kBytes, x += job.cos, y += job.sin) {
            int ix = RoundToInt(x), iy = RoundToInt(y);
            uint32_t v = job.fill;
            if (InsideSource(s, ix, iy)) v = LoadBytes<kBytes>(RowOf(s, iy) + static_cast<intptr_t>(ix) * kBytes);
            StoreBytes<kBytes>(out, v);
        }
    }
}

template <int kBytes>
void RotateNearest(const RotateJob& job) {
    RowStart start{job.startX, job.startY};
    RotateNearestRows<kBytes>(job, 0, job.destination->height, &start);
}

// One channel of the bilinear mix, in this order of operations, then rounded by +0.5.
inline int MixChannel(float w00, float w10, float w01, float w11, int c00, int c10, int c01, int c11) {
    float v = w00 * static_cast<float>(c00);
    v = v + w10 * static_cast<float>(c10);
    v = v + w01 * static_cast<float>(c01);
    v = v + w11 * static_cast<float>(c11);
    return static_cast<int>(v + 0.5f);
}

// How smoothing sees a format: its channels, and how a mixed pixel is stored. Mixed 32-bit pixels
// carry a zero fourth byte.
template <class F>
struct MixChannels {
    static constexpr int kBytes = F::kBytes;
    static constexpr int kCount = 3;
    static constexpr uint32_t kValueMask = F::kValueMask;
    static void Split(uint32_t p, const RotateJob&, int c[3]) {
        if constexpr (KernelPixel<F>::kPacked) {
            for (int k = 0; k < 3; ++k)
                c[k] = static_cast<int>((p >> KernelPixel<F>::kFields[k].shift) & KernelPixel<F>::kFields[k].max);
        } else {
            c[0] = static_cast<int>((p >> 16) & 0xFF), c[1] = static_cast<int>((p >> 8) & 0xFF);
            c[2] = static_cast<int>(p & 0xFF);
        }
    }
    static uint32_t Join(const int c[3], const RotateJob&) {
        if constexpr (KernelPixel<F>::kPacked) {
            uint32_t p = 0;
            for (int k = 0; k < 3; ++k) p |= static_cast<uint32_t>(c[k]) << KernelPixel<F>::kFields[k].shift;
            return p;
        } else {
            return (static_cast<uint32_t>(c[0]) << 16) | (static_cast<uint32_t>(c[1]) << 8) |
                   static_cast<uint32_t>(c[2]);
        }
    }
};

// Palette images mix the colours of their entries and take the index the palette gives the result.
template <>
struct MixChannels<Format8> {
    static constexpr int kBytes = 1;
    static constexpr int kCount = 3;
    static constexpr uint32_t kValueMask = 0xFFu;
    static void Split(uint32_t p, const RotateJob& job, int c[3]) {
        OrvColour colour = Format8::ToColour(p, job.palette);
        c[0] = ORV_RED(colour), c[1] = ORV_GREEN(colour), c[2] = ORV_BLUE(colour);
    }
    static uint32_t Join(const int c[3], const RotateJob& job) {
        return IndexOfColour(job.palette, ORV_RGB(c[0], c[1], c[2]));
    }
};

// Alpha planes and grey images: the byte is the one channel.
struct GreyChannel {
    static constexpr int kBytes = 1;
    static constexpr int kCount = 1;
    static constexpr uint32_t kValueMask = 0xFFu;
    static void Split(uint32_t p, const RotateJob&, int c[1]) { c[0] = static_cast<int>(p); }
    static uint32_t Join(const int c[1], const RotateJob&) { return static_cast<uint32_t>(c[0]); }
};

// Bilinear: the integer part of the position and the next column and row (the last ones repeat
// at the right and bottom edges) are mixed by the fractions. With keepTransparent a base pixel of
// the fill value stays the fill value and a neighbour of that value counts as the base pixel.
template <class M>
uint32_t MixAt(const RotateJob& job, int ix, int iy, float fx, float fy) {
    const PixelInfo& s = *job.source;
    const int ix1 = ix + 1 < s.width ? ix + 1 : ix, iy1 = iy + 1 < s.height ? iy + 1 : iy;
    const uint8_t* row0 = RowOf(s, iy);
    const uint8_t* row1 = RowOf(s, iy1);
    uint32_t p00 = LoadBytes<M::kBytes>(row0 + static_cast<intptr_t>(ix) * M::kBytes);
    uint32_t p10 = LoadBytes<M::kBytes>(row0 + static_cast<intptr_t>(ix1) * M::kBytes);
    uint32_t p01 = LoadBytes<M::kBytes>(row1 + static_cast<intptr_t>(ix) * M::kBytes);
    uint32_t p11 = LoadBytes<M::kBytes>(row1 + static_cast<intptr_t>(ix1) * M::kBytes);
    if (job.keepTransparent) {
        const uint32_t key = job.fill & M::kValueMask;
        if ((p00 & M::kValueMask) == key) return job.fill;
        if ((p10 & M::kValueMask) == key) p10 = p00;
        if ((p01 & M::kValueMask) == key) p01 = p00;
        if ((p11 & M::kValueMask) == key) p11 = p00;
    }
    const float gx = 1.0f - fx, gy = 1.0f - fy;
    const float w00 = gx * gy, w10 = fx * gy, w01 = gx * fy, w11 = fx * fy;
    int c00[M::kCount], c10[M::kCount], c01[M::kCount], c11[M::kCount], out[M::kCount];
    M::Split(p00, job, c00);
    M::Split(p10, job, c10);
    M::Split(p01, job, c01);
    M::Split(p11, job, c11);
    for (int k = 0; k < M::kCount; ++k) out[k] = MixChannel(w00, w10, w01, w11, c00[k], c10[k], c01[k], c11[k]);
    return M::Join(out, job);
}

// A position lies inside when 0 <= x < width and 0 <= y < height (NaN never does).
template <class M>
void RotateSmoothRows(const RotateJob& job, int begin, int end, RowStart* start) {
    const PixelInfo& s = *job.source;
    const PixelInfo& d = *job.destination;
    for (int j = begin; j < end; ++j, start->Next(job)) {
        float x = start->x, y = start->y;
        uint8_t* out = WritableRow(d, j);
        for (int i = 0; i < d.width; ++i, out += M::kBytes, x += job.cos, y += job.sin) {
            uint32_t v = job.fill;
            if (x >= 0.0f && y >= 0.0f) {
                int ix = TruncateToInt(x), iy = TruncateToInt(y);
                if (InsideSource(s, ix, iy))
                    v = MixAt<M>(job, ix, iy, x - static_cast<float>(ix), y - static_cast<float>(iy));
            }
            StoreBytes<M::kBytes>(out, v);
        }
    }
}

template <class M>
void RotateSmooth(const RotateJob& job) {
    RowStart start{job.startX, job.startY};
    RotateSmoothRows<M>(job, 0, job.destination->height, &start);
}

// The quarter turn of one pixel, and of a block of source rows and columns.
template <int kBytes>
inline void TurnPixel(const PixelInfo& s, const PixelInfo& d, bool clockwise, int x, int y) {
    const int dx = clockwise ? d.width - 1 - y : y;
    const int dy = clockwise ? x : d.height - 1 - x;
    StoreBytes<kBytes>(WritableRow(d, dy) + static_cast<intptr_t>(dx) * kBytes,
                       LoadBytes<kBytes>(RowOf(s, y) + static_cast<intptr_t>(x) * kBytes));
}
template <int kBytes>
void TurnBlock(const PixelInfo& s, const PixelInfo& d, bool clockwise, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) TurnPixel<kBytes>(s, d, clockwise, x, y);
}

template <int kBytes>
void TurnQuarter(const PixelInfo& s, const PixelInfo& d, bool clockwise) {
    TurnBlock<kBytes>(s, d, clockwise, 0, 0, s.width, s.height);
}

// The loops of one processor level, by format index (8, 15, 16, 24, 32 bits), and for alpha
// planes. Each level's table (level_kernels.h) starts from the one below.
struct RotateKernels {
    RotateFn nearest[ORV_FORMAT_COUNT];
    RotateFn smooth[ORV_FORMAT_COUNT];
    RotateFn smoothGrey;
    QuarterTurnFn quarter[ORV_FORMAT_COUNT];
};

constexpr RotateKernels MakeScalarRotateKernels() {
    return {
        .nearest = {RotateNearest<1>, RotateNearest<2>, RotateNearest<2>, RotateNearest<3>, RotateNearest<4>},
        .smooth = {RotateSmooth<MixChannels<Format8>>, RotateSmooth<MixChannels<Format15>>,
                   RotateSmooth<MixChannels<Format16>>, RotateSmooth<MixChannels<Format24>>,
                   RotateSmooth<MixChannels<Format32>>},
        .smoothGrey = RotateSmooth<GreyChannel>,
        .quarter = {TurnQuarter<1>, TurnQuarter<2>, TurnQuarter<2>, TurnQuarter<3>, TurnQuarter<4>},
    };
}

// The vector loops (rotate_sse2.cpp, rotate_avx2.cpp); RotateNearestLanes is one template over
// each level's vector operations (rotate_lanes.inc), instantiated there for the byte counts the
// level tables name.
namespace sse2 {
template <int kBytes>
void RotateNearestLanes(const RotateJob& job);
void RotateSmooth32(const RotateJob& job);
template <int kBytes>
void TurnQuarterTiled(const PixelInfo& s, const PixelInfo& d, bool clockwise);
void TurnQuarter32(const PixelInfo& s, const PixelInfo& d, bool clockwise);
}  // namespace sse2
namespace avx2 {
template <int kBytes>
__attribute__((target("avx2"))) void RotateNearestLanes(const RotateJob& job);
__attribute__((target("avx2"))) void RotateNearest32(const RotateJob& job);
__attribute__((target("avx2"))) void RotateSmooth32(const RotateJob& job);
}  // namespace avx2

}  // namespace orv::kernels
