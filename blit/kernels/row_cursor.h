// Row walking shared by the same-format copy kernels: the start addresses are computed once and
// every step uses the signed row steps, so bottom-up surfaces need nothing special.
#pragma once

#include <stdint.h>

#include "orvane/surface.h"

namespace orv::kernels {

// Whether the bytes of two blocks of rows (first row, signed row step) meet.
inline bool BlocksOverlap(const uint8_t* a, int32_t aStep, const uint8_t* b, int32_t bStep, int width, int height,
                          int bytesPerPixel) {
    const intptr_t rowBytes = static_cast<intptr_t>(width) * bytesPerPixel;
    const intptr_t aLast = static_cast<intptr_t>(height - 1) * aStep, bLast = static_cast<intptr_t>(height - 1) * bStep;
    const uintptr_t aLow = reinterpret_cast<uintptr_t>(a) + (aLast < 0 ? aLast : 0);
    const uintptr_t aHigh = reinterpret_cast<uintptr_t>(a) + (aLast > 0 ? aLast : 0) + rowBytes;
    const uintptr_t bLow = reinterpret_cast<uintptr_t>(b) + (bLast < 0 ? bLast : 0);
    const uintptr_t bHigh = reinterpret_cast<uintptr_t>(b) + (bLast > 0 ? bLast : 0) + rowBytes;
    return aLow < bHigh && bLow < aHigh;
}

struct RowCursor {
    uint8_t* destination;
    const uint8_t* source;
    const uint8_t* alpha;  // the source's alpha bytes, or null without an alpha plane
    int32_t destinationStep;
    int32_t sourceStep;
    int32_t alphaStep;

    RowCursor(const PixelInfo* d, int destX, int destY, const PixelInfo* s, int srcX, int srcY, int bytesPerPixel)
        : destination(d->firstRow + static_cast<intptr_t>(destY) * d->rowStep +
                      static_cast<intptr_t>(destX) * bytesPerPixel),
          source(s->firstRow + static_cast<intptr_t>(srcY) * s->rowStep + static_cast<intptr_t>(srcX) * bytesPerPixel),
          alpha(s->alphaFirstRow ? s->alphaFirstRow + static_cast<intptr_t>(srcY) * s->alphaRowStep + srcX : nullptr),
          destinationStep(d->rowStep),
          sourceStep(s->rowStep),
          alphaStep(s->alphaRowStep) {}

    // The feature word to pick a processor variant with: none when the two blocks share bytes,
    // since the scalar pixel order then decides what is read after being written.
    uint32_t VariantFlags(uint32_t flags, int width, int height, int bytesPerPixel) const {
        return BlocksOverlap(destination, destinationStep, source, sourceStep, width, height, bytesPerPixel) ? 0
                                                                                                             : flags;
    }

    void Next() {
        destination += destinationStep;
        source += sourceStep;
        if (alpha) alpha += alphaStep;
    }
};

}  // namespace orv::kernels
