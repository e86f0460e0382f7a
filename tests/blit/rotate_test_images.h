// Surfaces with raw pixel access for the rotation and mirroring tests, and an independent
// reference of the turn written from its rules: the source position of destination pixel (i, j)
// is (sw/2 - dw/2 cos + dh/2 sin + i cos - j sin, sh/2 - dw/2 sin - dh/2 cos + i sin + j cos) in
// 32-bit floats stepped pixel by pixel, rounded half to even, or mixed bilinearly.
#pragma once

#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <random>
#include <vector>

#include "orvane/rotation.h"

namespace rotate_test {

constexpr int kDepths[] = {8, 15, 16, 24, 32};

inline int BytesOf(int depth) { return (depth + 7) / 8; }

inline cSurfaceObject* Prototype(int depth) {
    cSurfaceObject* p = nullptr;
    cSurfaceObject::GetSurfacePrototype(&p, depth, 0, 0);
    return p;
}

// A memory surface whose pixels the test reads and writes as raw stored values.
struct Raw {
    cSurfaceObject s;
    int depth;
    Raw(int d, int w, int h) : depth(d) { EXPECT_NE(s.Create(w, h, Prototype(d)), nullptr) << d; }
    cSurfaceImplementation* operator->() { return s.implementation; }
    int w() const { return s.implementation->width; }
    int h() const { return s.implementation->height; }
    uint8_t* At(int x, int y) {
        return s.implementation->firstRow + y * s.implementation->rowStep + x * BytesOf(depth);
    }
    uint32_t Get(int x, int y) {
        uint32_t v = 0;
        memcpy(&v, At(x, y), BytesOf(depth));
        return v;
    }
    void Set(int x, int y, uint32_t v) { memcpy(At(x, y), &v, BytesOf(depth)); }
    uint8_t* AlphaAt(int x, int y) { return s.implementation->alphaFirstRow + y * s.implementation->alphaRowStep + x; }
    // Every byte random (at 15 bits the top bit too, which the surface keeps).
    void Randomise(std::mt19937& rng) {
        for (int y = 0; y < h(); ++y)
            for (int x = 0; x < w(); ++x) Set(x, y, static_cast<uint32_t>(rng()));
    }
    void RandomAlpha(std::mt19937& rng) {
        ASSERT_NE(s.CreateAlphaChannel(), nullptr);
        for (int y = 0; y < h(); ++y)
            for (int x = 0; x < w(); ++x) *AlphaAt(x, y) = static_cast<uint8_t>(rng());
    }
    void FillValue(uint32_t v) {
        for (int y = 0; y < h(); ++y)
            for (int x = 0; x < w(); ++x) Set(x, y, v);
    }
};

// The stored value of a colour at a depth above 8; at 8 bits a palette-index colour's index.
inline uint32_t StoredOf(int depth, OrvColour c) {
    uint32_t r = ORV_RED(c), g = ORV_GREEN(c), b = ORV_BLUE(c);
    switch (depth) {
        case 8:
            return c & 0xFF;
        case 15:
            return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
        case 16:
            return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
        default:
            return (r << 16) | (g << 8) | b;
    }
}

// The cosine and sine of an angle as the turn uses them: exact at whole quarter turns (negative
// ones and those past 360 too), else from angle x 3.141592653589 / 180 kept to 32 bits.
inline void CosSin(float angle, float* c, float* s) {
    double q = fmod(static_cast<double>(angle), 360.0);
    if (q < 0) q += 360.0;
    const float exact[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (int k = 0; k < 4; ++k) {
        if (q == 90.0 * k) {
            *c = exact[k][0];
            *s = exact[k][1];
            return;
        }
    }
    double r = angle * 3.141592653589 / 180.0;
    *c = static_cast<float>(cos(r));
    *s = static_cast<float>(sin(r));
}

// nearbyint rounds halves to even in the default rounding mode.
inline bool RoundedInside(float v, int limit, int* out) {
    if (!(v > -1.0f && v < static_cast<float>(limit))) return false;
    int r = static_cast<int>(nearbyintf(v));
    if (r < 0 || r >= limit) return false;
    *out = r;
    return true;
}

// The stored value of a bilinear mix of four stored values: depth 0 is an alpha plane (one 8-bit
// channel); fields of 15- and 16-bit pixels are mixed as they stand; mixed 32-bit pixels get a
// zero fourth byte.
inline uint32_t MixStored(int depth, const uint32_t p[4], float fx, float fy) {
    struct Field {
        int shift, bits;
    };
    const Field f15[3] = {{10, 5}, {5, 5}, {0, 5}}, f16[3] = {{11, 5}, {5, 6}, {0, 5}},
                f24[3] = {{16, 8}, {8, 8}, {0, 8}};
    const Field* f = depth == 15 ? f15 : depth == 16 ? f16 : f24;
    const int count = depth == 0 ? 1 : 3;
    if (depth == 0) f = f24 + 2;
    float w[4] = {(1.0f - fx) * (1.0f - fy), fx * (1.0f - fy), (1.0f - fx) * fy, fx * fy};
    uint32_t out = 0;
    for (int k = 0; k < count; ++k) {
        float v = 0;
        for (int n = 0; n < 4; ++n) {
            float channel = static_cast<float>((p[n] >> f[k].shift) & ((1u << f[k].bits) - 1));
            v = n == 0 ? w[0] * channel : v + w[n] * channel;
        }
        out |= static_cast<uint32_t>(static_cast<int>(v + 0.5f)) << f[k].shift;
    }
    return out;
}

// What the turn writes into a dw x dh destination from a source read through `at`, with the
// fill's stored value. `smooth` mixes (depth 0 or above 8); `keep` keeps the fill value apart.
template <class Read>
std::vector<uint32_t> ExpectedTurn(int depth, int sw, int sh, int dw, int dh, float angle, bool smooth, bool keep,
                                   uint32_t fill, Read at) {
    float c, s;
    CosSin(angle, &c, &s);
    const uint32_t mask = depth >= 24 ? 0xFFFFFFu : (depth <= 8 ? 0xFFu : 0xFFFFu);
    std::vector<uint32_t> out(static_cast<size_t>(dw) * dh, fill);
    float rowX = 0.5f * sw - 0.5f * dw * c + 0.5f * dh * s;
    float rowY = 0.5f * sh - 0.5f * dw * s - 0.5f * dh * c;
    for (int j = 0; j < dh; ++j, rowX -= s, rowY += c) {
        float x = rowX, y = rowY;
        for (int i = 0; i < dw; ++i, x += c, y += s) {
            uint32_t& o = out[static_cast<size_t>(j) * dw + i];
            if (!smooth) {
                int ix, iy;
                if (RoundedInside(x, sw, &ix) && RoundedInside(y, sh, &iy)) o = at(ix, iy);
                continue;
            }
            if (!(x >= 0 && y >= 0 && x < sw && y < sh)) continue;
            int ix = static_cast<int>(floorf(x)), iy = static_cast<int>(floorf(y));
            int nx = ix + 1 < sw ? ix + 1 : ix, ny = iy + 1 < sh ? iy + 1 : iy;
            uint32_t p[4] = {at(ix, iy), at(nx, iy), at(ix, ny), at(nx, ny)};
            if (keep) {
                if ((p[0] & mask) == fill) continue;
                for (int n = 1; n < 4; ++n)
                    if ((p[n] & mask) == fill) p[n] = p[0];
            }
            o = MixStored(depth, p, x - ix, y - iy);
        }
    }
    return out;
}

}  // namespace rotate_test
