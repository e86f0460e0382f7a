// What the copy and effect kernels need of a pixel format beyond the surface traits: the whole
// stored bits of a pixel, the value compared with the transparent pixel, and the 8-bit channel
// word that blends work on.
//
// A channel word holds blue in bits 0-7, green in 8-15 and red in 16-23 (the 24-bit pixel
// layout), so that red and blue share one multiplication.
#pragma once

#include <stdint.h>
#include <string.h>

#include "orvane/palette.h"
#include "palette/palette_search.h"
#include "surface/pixel_format.h"

namespace orv::kernels {

// Whether a row skips the source pixels equal to the transparent value (the colour key).
enum class Keying { kPlain, kColourKey };

// Colour value (red low) <-> channel word (blue low).
inline uint32_t ChannelsOfColour(OrvColour c) {
    return ORV_BLUE(c) | (ORV_GREEN(c) << 8) | (uint32_t{ORV_RED(c)} << 16);
}
inline OrvColour ColourOfChannels(uint32_t w) { return ORV_RGB((w >> 16) & 0xFF, (w >> 8) & 0xFF, w & 0xFF); }
inline uint32_t ChannelsOfEntry(const PALETTEENTRY& e) {
    return e.peBlue | (e.peGreen << 8) | (uint32_t{e.peRed} << 16);
}

// The index a colour gets in a destination palette: black is always 0; any other colour takes
// the cached index of its 15-bit key when that is non-zero, else the nearest entry, which is
// then cached. Without a cache the search runs every time; without a palette the index is 0.
inline uint32_t IndexOfColour(PaletteObject* palette, OrvColour colour) {
    colour &= 0xFFFFFFu;
    if (colour == 0 || !palette) return 0;
    if (!palette->lookupCache) return static_cast<uint32_t>(NearestEntry(palette->entries, palette->count, colour));
    uint8_t& slot = palette->lookupCache[ColourKey15(colour)];
    if (slot == 0) slot = static_cast<uint8_t>(NearestEntry(palette->entries, palette->count, colour));
    return slot;
}

// Sixteen-bit packed fields (5-5-5 or 5-6-5): shift and largest value of red, green, blue.
struct PackedField {
    int shift;
    uint32_t max;
};

template <class F>
struct KernelPixel;

template <>
struct KernelPixel<Format8> {
    static constexpr bool kPacked = false;
    static uint32_t LoadStored(const uint8_t* p) { return *p; }
    static void StoreStored(uint8_t* p, uint32_t v) { *p = static_cast<uint8_t>(v); }
    static uint32_t Value(uint32_t stored) { return stored & 0xFFu; }
    static constexpr uint32_t kInvertMask = 0xFFu;
};

template <class F>
struct KernelPixel16 {
    static constexpr bool kPacked = true;
    static uint32_t LoadStored(const uint8_t* p) { return F::Load(p); }
    static void StoreStored(uint8_t* p, uint32_t v) { F::Store(p, v); }
    static uint32_t Value(uint32_t stored) { return stored & 0xFFFFu; }
    static constexpr uint32_t kInvertMask = 0xFFFFu;
};

template <>
struct KernelPixel<Format15> : KernelPixel16<Format15> {
    static constexpr PackedField kFields[3] = {{10, 31}, {5, 31}, {0, 31}};
    // Each 5-bit field v becomes v << 3; bit 15 is not a colour.
    static uint32_t Widen(uint32_t p) { return ((p & 0x7C00u) << 9) | ((p & 0x03E0u) << 6) | ((p & 0x001Fu) << 3); }
    static uint32_t Narrow(uint32_t w) { return ((w >> 9) & 0x7C00u) | ((w >> 6) & 0x03E0u) | ((w >> 3) & 0x001Fu); }
};

template <>
struct KernelPixel<Format16> : KernelPixel16<Format16> {
    static constexpr PackedField kFields[3] = {{11, 31}, {5, 63}, {0, 31}};
    // 5-bit fields v << 3, the 6-bit green v << 2.
    static uint32_t Widen(uint32_t p) { return ((p & 0xF800u) << 8) | ((p & 0x07E0u) << 5) | ((p & 0x001Fu) << 3); }
    static uint32_t Narrow(uint32_t w) { return ((w >> 8) & 0xF800u) | ((w >> 5) & 0x07E0u) | ((w >> 3) & 0x001Fu); }
};

template <>
struct KernelPixel<Format24> {
    static constexpr bool kPacked = false;
    static uint32_t LoadStored(const uint8_t* p) { return Format24::Load(p); }
    static void StoreStored(uint8_t* p, uint32_t v) { Format24::Store(p, v); }
    static uint32_t Value(uint32_t stored) { return stored & 0xFFFFFFu; }
    static uint32_t Widen(uint32_t p) { return p & 0xFFFFFFu; }
    static uint32_t Narrow(uint32_t w) { return w & 0xFFFFFFu; }
    static constexpr uint32_t kInvertMask = 0xFFFFFFu;
};

// The whole word is stored and moved; only the three colour bytes are compared with the
// transparent pixel (reads ignore the fourth byte, so it may hold anything). Channel results
// carry a zero fourth byte.
template <>
struct KernelPixel<Format32> {
    static constexpr bool kPacked = false;
    static uint32_t LoadStored(const uint8_t* p) {
        uint32_t v;
        memcpy(&v, p, 4);
        return v;
    }
    static void StoreStored(uint8_t* p, uint32_t v) { memcpy(p, &v, 4); }
    static uint32_t Value(uint32_t stored) { return stored & 0xFFFFFFu; }
    static uint32_t Widen(uint32_t p) { return p & 0xFFFFFFu; }
    static uint32_t Narrow(uint32_t w) { return w & 0xFFFFFFu; }
    static constexpr uint32_t kInvertMask = 0xFFFFFFFFu;
};

}  // namespace orv::kernels
