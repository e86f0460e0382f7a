// Entries 7 and 8, the copies through the caller's mixing function: both pixels go to the
// function as colour values (8 bits: their palettes' entries) and its result is stored as a
// pixel store would (8 bits: the index a colour with bit 24 names, else the nearest index).
#pragma once

#include "blit/kernels/kernel_pixels.h"
#include "blit/kernels/row_cursor.h"

namespace orv::kernels {

template <class F, Keying kKeying>
void MixRows(const PixelInfo* destination, int destX, int destY, const PixelInfo* source, int srcX, int srcY, int width,
             int height, BlitMixFunction function, uint32_t user) {
    using K = KernelPixel<F>;
    if (width <= 0 || height <= 0 || !function) return;
    const uint32_t transparent = K::Value(source->transparentPixel);
    PaletteObject* const palette = destination->palette;
    const PaletteObject* const sourcePalette = source->palette;
    RowCursor at(destination, destX, destY, source, srcX, srcY, F::kBytes);
    for (int row = 0; row < height; ++row, at.Next()) {
        uint8_t* d = at.destination;
        const uint8_t* s = at.source;
        for (int i = 0; i < width; ++i, d += F::kBytes, s += F::kBytes) {
            const uint32_t v = K::Value(K::LoadStored(s));
            if (kKeying == Keying::kColourKey && v == transparent) continue;
            const OrvColour mixed = function(F::ToColour(F::Load(d), palette), F::ToColour(v, sourcePalette), user);
            F::Store(d, F::FromColour(mixed, palette));
        }
    }
}

// Entry 7: pixels equal to the source's transparent pixel are left out.
template <class F>
void ORVANE_CDECL TransparentMixCopy(const PixelInfo* destination, int destX, int destY, const PixelInfo* source,
                                     int srcX, int srcY, int width, int height, BlitMixFunction function,
                                     uint32_t user) {
    MixRows<F, Keying::kColourKey>(destination, destX, destY, source, srcX, srcY, width, height, function, user);
}

// Entry 8: every pixel.
template <class F>
void ORVANE_CDECL OpaqueMixCopy(const PixelInfo* destination, int destX, int destY, const PixelInfo* source, int srcX,
                                int srcY, int width, int height, BlitMixFunction function, uint32_t user) {
    MixRows<F, Keying::kPlain>(destination, destX, destY, source, srcX, srcY, width, height, function, user);
}

}  // namespace orv::kernels
