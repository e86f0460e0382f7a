// The five pixel formats: how one pixel is stored, and the exact conversions between colour
// values and pixel values. Kernels are templates over the traits types below, so that the
// arithmetic of every format is written once.
#pragma once

#include <stdint.h>
#include <string.h>

#include "orvane/palette.h"
#include "orvane/types.h"

namespace orv {

// 0-8 -> 0, 9-15 -> 1, 16 -> 2, 17-24 -> 3, 25 and above -> 4.
int FormatIndexOfDepth(int depth);
// (depth + 7) / 8: 2 for depth 15.
int BytesPerPixelOfDepth(int depth);
// Bits per pixel of device-independent bitmap storage: 16 for depth 15, otherwise the depth.
int StorageBitsOfDepth(int depth);
// Rows padded to 4 bytes: ((width * bits + 31) & ~31) / 8, computed in 64 bits so that callers
// can refuse sizes that do not fit.
int64_t PaddedPitchOfDepth(int64_t width, int depth);

// The 15-bit key of a colour (also its 5-5-5 pixel value): indexes the palette lookup cache.
inline uint32_t ColourKey15(OrvColour colour) {
    return ((colour & 0xF8u) << 7) | ((colour & 0xF800u) >> 6) | ((colour & 0xF80000u) >> 19);
}

// One format's storage and conversions. Load ignores, and Store keeps, the fourth byte of a
// 32-bit pixel. The palette argument matters only to the 8-bit format.
struct Format8 {
    static constexpr int kDepth = 8;
    static constexpr int kIndex = ORV_FORMAT_8;
    static constexpr int kBytes = 1;
    static constexpr bool kIndexed = true;
    static constexpr uint32_t kValueMask = 0xFFu;
    static uint32_t Load(const uint8_t* p) { return *p; }
    static void Store(uint8_t* p, uint32_t value) { *p = static_cast<uint8_t>(value); }
    // The entry's red, green and blue; the flags byte is dropped. 0 without a palette.
    static OrvColour ToColour(uint32_t pixel, const PaletteObject* palette) {
        if (!palette) return 0;
        const PALETTEENTRY& e = palette->entries[pixel & 0xFFu];
        return ORV_RGB(e.peRed, e.peGreen, e.peBlue);
    }
    // A colour with bit 24 set names its index directly; any other is searched in the palette.
    static uint32_t FromColour(OrvColour colour, PaletteObject* palette) {
        if (colour & ORV_PALETTE_INDEX_FLAG) return colour & 0xFFu;
        return static_cast<uint32_t>(GetNearestPaletteIndex(palette, colour));
    }
};

struct Format15 {
    static constexpr int kDepth = 15;
    static constexpr int kIndex = ORV_FORMAT_15;
    static constexpr int kBytes = 2;
    static constexpr bool kIndexed = false;
    static constexpr uint32_t kValueMask = 0xFFFFu;
    static uint32_t Load(const uint8_t* p) {
        uint16_t v;
        memcpy(&v, p, 2);
        return v;
    }
    static void Store(uint8_t* p, uint32_t value) {
        uint16_t v = static_cast<uint16_t>(value);
        memcpy(p, &v, 2);
    }
    // The low bits come back as zeros, not as copies of the high bits.
    static OrvColour ToColour(uint32_t p, const PaletteObject* = nullptr) {
        return ORV_RGB(((p >> 10) & 31) << 3, ((p >> 5) & 31) << 3, (p & 31) << 3);
    }
    static uint32_t FromColour(OrvColour c, PaletteObject* = nullptr) {
        return ((ORV_RED(c) >> 3u) << 10) | ((ORV_GREEN(c) >> 3u) << 5) | (ORV_BLUE(c) >> 3u);
    }
};

struct Format16 {
    static constexpr int kDepth = 16;
    static constexpr int kIndex = ORV_FORMAT_16;
    static constexpr int kBytes = 2;
    static constexpr bool kIndexed = false;
    static constexpr uint32_t kValueMask = 0xFFFFu;
    static uint32_t Load(const uint8_t* p) { return Format15::Load(p); }
    static void Store(uint8_t* p, uint32_t value) { Format15::Store(p, value); }
    static OrvColour ToColour(uint32_t p, const PaletteObject* = nullptr) {
        return ORV_RGB(((p >> 11) & 31) << 3, ((p >> 5) & 63) << 2, (p & 31) << 3);
    }
    static uint32_t FromColour(OrvColour c, PaletteObject* = nullptr) {
        return ((ORV_RED(c) >> 3u) << 11) | ((ORV_GREEN(c) >> 2u) << 5) | (ORV_BLUE(c) >> 3u);
    }
};

// Bytes blue, green, red; the pixel value is red * 65536 + green * 256 + blue.
struct Format24 {
    static constexpr int kDepth = 24;
    static constexpr int kIndex = ORV_FORMAT_24;
    static constexpr int kBytes = 3;
    static constexpr bool kIndexed = false;
    static constexpr uint32_t kValueMask = 0xFFFFFFu;
    static uint32_t Load(const uint8_t* p) { return p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16); }
    static void Store(uint8_t* p, uint32_t value) {
        p[0] = static_cast<uint8_t>(value);
        p[1] = static_cast<uint8_t>(value >> 8);
        p[2] = static_cast<uint8_t>(value >> 16);
    }
    static OrvColour ToColour(uint32_t p, const PaletteObject* = nullptr) {
        return ORV_RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    static uint32_t FromColour(OrvColour c, PaletteObject* = nullptr) {
        return (static_cast<uint32_t>(ORV_RED(c)) << 16) | (ORV_GREEN(c) << 8) | ORV_BLUE(c);
    }
};

// As 24 bits with a fourth byte that pixel stores leave alone and pixel reads ignore.
struct Format32 {
    static constexpr int kDepth = 32;
    static constexpr int kIndex = ORV_FORMAT_32;
    static constexpr int kBytes = 4;
    static constexpr bool kIndexed = false;
    static constexpr uint32_t kValueMask = 0xFFFFFFu;
    static uint32_t Load(const uint8_t* p) { return Format24::Load(p); }
    static void Store(uint8_t* p, uint32_t value) { Format24::Store(p, value); }
    static OrvColour ToColour(uint32_t p, const PaletteObject* = nullptr) { return Format24::ToColour(p); }
    static uint32_t FromColour(OrvColour c, PaletteObject* = nullptr) { return Format24::FromColour(c); }
};

// The address of pixel (x, y) of a format, from row 0 and the signed row step.
template <class F>
inline uint8_t* PixelAddress(uint8_t* firstRow, int rowStep, int x, int y) {
    return firstRow + static_cast<intptr_t>(y) * rowStep + static_cast<intptr_t>(x) * F::kBytes;
}

// Calls fn(F{}) with the traits type of a format index (out-of-range indices give the 32-bit
// one). For code outside the pixel loops, which picks its template once per call.
template <class Fn>
inline auto WithFormat(int formatIndex, Fn&& fn) {
    switch (formatIndex) {
        case ORV_FORMAT_8: return fn(Format8{});
        case ORV_FORMAT_15: return fn(Format15{});
        case ORV_FORMAT_16: return fn(Format16{});
        case ORV_FORMAT_24: return fn(Format24{});
        default: return fn(Format32{});
    }
}

// The pixel value of a colour at a depth (8 bits: the nearest index of the palette, or the
// index a colour with bit 24 names).
uint32_t ColourToPixel(int depth, PaletteObject* palette, OrvColour colour);
// The colour of a pixel value at a depth (8 bits: the palette entry without its flags).
OrvColour PixelToColour(int depth, const PaletteObject* palette, uint32_t pixel);

// What SetTransparentColour stores: the pixel value kernels compare with, and the colour the
// surface reports (the colour as the format can show it).
void ComputeTransparent(int depth, PaletteObject* palette, OrvColour colour, uint32_t* transparentPixel,
                        uint32_t* transparentColour);

}  // namespace orv
