// The per-channel arithmetic of the blends and colour effects, on channel words (blue in bits
// 0-7, green 8-15, red 16-23). Red and blue travel together in one word: no partial sum of one
// reaches the other's bits, so each channel gets exactly its own truncated result.
#pragma once

#include <stdint.h>

#include "blit/kernels/kernel_pixels.h"

namespace orv::kernels {

// (s x (128 - k) + d x k) >> 7 per channel; k is 0..128, inverse = 128 - k.
inline uint32_t Blend128(uint32_t s, uint32_t d, uint32_t k, uint32_t inverse) {
    const uint32_t redBlue = (((s & 0xFF00FFu) * inverse + (d & 0xFF00FFu) * k) >> 7) & 0xFF00FFu;
    const uint32_t green = (((s & 0x00FF00u) * inverse + (d & 0x00FF00u) * k) >> 7) & 0x00FF00u;
    return redBlue | green;
}

// (s x a + d x (256 - a)) >> 8 per channel, for an alpha value a of 1..254.
inline uint32_t BlendAlpha(uint32_t s, uint32_t d, uint32_t a) {
    const uint32_t rest = 256 - a;
    const uint32_t redBlue = (((s & 0xFF00FFu) * a + (d & 0xFF00FFu) * rest) >> 8) & 0xFF00FFu;
    const uint32_t green = (((s & 0x00FF00u) * a + (d & 0x00FF00u) * rest) >> 8) & 0x00FF00u;
    return redBlue | green;
}

// min(s + d, 255) per channel: a carry out of a channel (bits 8 and 24 of the red-blue sum,
// bit 16 of the green sum) saturates it.
inline uint32_t AddSaturate(uint32_t s, uint32_t d) {
    uint32_t redBlue = (s & 0xFF00FFu) + (d & 0xFF00FFu);
    uint32_t green = (s & 0x00FF00u) + (d & 0x00FF00u);
    if (redBlue & 0x0000100u) redBlue |= 0x0000FFu;
    if (redBlue & 0x1000000u) redBlue |= 0xFF0000u;
    if (green & 0x0010000u) green |= 0x00FF00u;
    return (redBlue & 0xFF00FFu) | (green & 0x00FF00u);
}

// max(d - s, 0) per channel, red first, then green, then blue.
inline uint32_t SubtractClamp(uint32_t s, uint32_t d) {
    uint32_t result = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const int difference = static_cast<int>((d >> shift) & 0xFF) - static_cast<int>((s >> shift) & 0xFF);
        if (difference > 0) result |= static_cast<uint32_t>(difference) << shift;
    }
    return result;
}

// Grey level (5 R + 9 G + 2 B) >> 4 in all three channels.
inline uint32_t Grey(uint32_t s) {
    const uint32_t g = (5 * ((s >> 16) & 0xFF) + 9 * ((s >> 8) & 0xFF) + 2 * (s & 0xFF)) >> 4;
    return g | (g << 8) | (g << 16);
}

// Effects 9 and 11 of the 16-bit formats work on the packed fields, each saturating at its own
// largest value.
template <class F>
uint32_t AddFields(uint32_t s, uint32_t d) {
    uint32_t result = 0;
    for (const PackedField& f : KernelPixel<F>::kFields) {
        uint32_t sum = ((s >> f.shift) & f.max) + ((d >> f.shift) & f.max);
        result |= (sum > f.max ? f.max : sum) << f.shift;
    }
    return result;
}

template <class F>
uint32_t SubtractFields(uint32_t s, uint32_t d) {
    uint32_t result = 0;
    for (const PackedField& f : KernelPixel<F>::kFields) {
        const uint32_t a = (d >> f.shift) & f.max, b = (s >> f.shift) & f.max;
        if (a > b) result |= (a - b) << f.shift;
    }
    return result;
}

}  // namespace orv::kernels
