// Row walking shared by the same-format copy kernels: the start addresses are computed once and
// every step uses the signed row steps, so bottom-up surfaces need nothing special.
#pragma once

#include <stdint.h>

#include "orvane/surface.h"

namespace orv::kernels {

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

    void Next() {
        destination += destinationStep;
        source += sourceStep;
        if (alpha) alpha += alphaStep;
    }
};

}  // namespace orv::kernels
