// Routine-table entries 0, 1, 2, 9 and 10, written once over the pixel-format traits and
// instantiated by each format's unit. Every routine takes the pixel info of its surface first.
#pragma once

#include <string.h>

#include "orvane/surface.h"
#include "surface/pixel_format.h"

namespace orv::kernels {

// Entry 0: converts the colour to the format and stores it (8 bits: the nearest palette index,
// or the low byte of a colour with bit 24 set).
template <class F>
void ORVANE_CDECL StoreColour(const PixelInfo* info, int x, int y, uint32_t colour) {
    F::Store(PixelAddress<F>(info->firstRow, info->rowStep, x, y), F::FromColour(colour, info->palette));
}

// Entry 1: the colour value of the pixel; at 8 bits the index itself.
template <class F>
uint32_t ORVANE_CDECL ReadPixel(const PixelInfo* info, int x, int y) {
    uint32_t pixel = F::Load(PixelAddress<F>(info->firstRow, info->rowStep, x, y));
    if constexpr (F::kIndexed) {
        return pixel;
    } else {
        return F::ToColour(pixel);
    }
}

// Entry 2: fills width x height pixels with a colour (8 bits: with the low byte of an index).
// The row step is the caller's, so the 8-bit entry also fills bytes of any other format.
template <class F>
void ORVANE_CDECL FillRect(const PixelInfo* info, int x, int y, int rowStep, int width, int height, uint32_t value) {
    if (width <= 0 || height <= 0) return;
    uint32_t pixel;
    if constexpr (F::kIndexed) {
        pixel = value & 0xFFu;
    } else {
        pixel = F::FromColour(value);
    }
    for (int row = 0; row < height; ++row) {
        uint8_t* p = PixelAddress<F>(info->firstRow, rowStep, x, y + row);
        if constexpr (F::kBytes == 1) {
            memset(p, static_cast<int>(pixel), static_cast<size_t>(width));
        } else {
            for (int i = 0; i < width; ++i, p += F::kBytes) F::Store(p, pixel);
        }
    }
}

// Entry 9: reverses the order of the pixels of every row of the rectangle. Whole pixels move,
// the fourth byte of 32-bit pixels included.
template <class F>
void ORVANE_CDECL MirrorRows(const PixelInfo* info, int x, int y, int rowStep, int width, int height) {
    if (width <= 1) return;
    for (int row = 0; row < height; ++row) {
        uint8_t* left = PixelAddress<F>(info->firstRow, rowStep, x, y + row);
        uint8_t* right = left + static_cast<intptr_t>(width - 1) * F::kBytes;
        for (; left < right; left += F::kBytes, right -= F::kBytes) {
            uint8_t held[F::kBytes];
            memcpy(held, left, F::kBytes);
            memcpy(left, right, F::kBytes);
            memcpy(right, held, F::kBytes);
        }
    }
}

// Entry 10: every pixel whose value is oldValue becomes newValue (both pixel values of the
// format). The 8-bit routine covers width pixels per row; the deeper ones rowBytes bytes, which
// callers give as width x bytes per pixel.
template <class F>
void ORVANE_CDECL ReplaceValue(const PixelInfo* info, int x, int y, int width, int height, int rowBytes,
                               uint32_t newValue, uint32_t oldValue) {
    const int count = F::kIndexed ? width : rowBytes / F::kBytes;
    if (count <= 0) return;
    newValue &= F::kValueMask;
    oldValue &= F::kValueMask;
    for (int row = 0; row < height; ++row) {
        uint8_t* p = PixelAddress<F>(info->firstRow, info->rowStep, x, y + row);
        for (int i = 0; i < count; ++i, p += F::kBytes) {
            if (F::Load(p) == oldValue) F::Store(p, newValue);
        }
    }
}

}  // namespace orv::kernels
