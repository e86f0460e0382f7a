// Entries 4 and 6, the copies through an ink effect. The effect routines are looked up once per
// call; an ink without an effect (0, 7, 13 or out of range) draws nothing.
#pragma once

#include <string.h>

#include "blit/kernels/ink_effects.h"
#include "blit/kernels/processor_level.h"
#include "blit/kernels/row_cursor.h"
#include "blit/kernels/transparent_copy.h"

namespace orv::kernels {

// Runs the setup of an ink; false when the ink has no effect at this format.
inline bool PrepareInk(const InkEffectTable* table, int ink, uint32_t param, const PixelInfo* destination,
                       const PixelInfo* source, InkContext* context) {
    if (!table || ink < 0 || ink >= INK_COUNT) return false;
    return table->setup[ink](context, param, source->transparentColour, source->transparentPixel, destination->palette);
}

// One pixel of a transparent ink copy with an alpha value: the effect result, then the alpha
// blend on top of it.
template <class F>
inline void InkAlphaPixel(uint8_t* d, uint32_t s, uint32_t a, InkPixelFn op, const InkContext* ink,
                          const AlphaContext* alpha) {
    if (a == 0) return;
    AlphaPixel<F>(d, op(ink, s, KernelPixel<F>::LoadStored(d)), a, alpha);
}

// The vector levels' form of the pixel loop of TransparentInkCopy: the effect of a piece of the
// row goes into a copy of the destination's pixels through the ink's row operation, which is then
// laid over the destination through the alpha row. The effects of the deeper formats read
// nothing but their two pixels, so the result is the pixel loop's. (At 8 bits the colour effects
// fill the palette cache in pixel order, and the opaque row of inks 6 and 12 draws nothing, so
// 8-bit copies keep the pixel loop.)
template <class F>
void InkAlphaRows(RowCursor& at, int width, int height, InkRowFn effect, const InkContext* ink, AlphaRowFn alphaRow,
                  const AlphaContext* alpha) {
    constexpr int kPiece = 256;
    alignas(32) uint8_t effected[kPiece * F::kBytes];
    for (int row = 0; row < height; ++row, at.Next()) {
        for (int x = 0; x < width; x += kPiece) {
            const int n = width - x < kPiece ? width - x : kPiece;
            const size_t offset = static_cast<size_t>(x) * F::kBytes;
            memcpy(effected, at.destination + offset, static_cast<size_t>(n) * F::kBytes);
            effect(ink, at.source + offset, effected, n);
            alphaRow(at.destination + offset, effected, at.alpha + x, n, alpha);
        }
    }
}

// Entry 4: every source pixel that is not transparent goes through the effect.
template <class F>
void ORVANE_CDECL TransparentInkCopy(const PixelInfo* destination, int destX, int destY, const PixelInfo* source,
                                     int srcX, int srcY, int width, int height, int ink, uint32_t param) {
    using K = KernelPixel<F>;
    if (width <= 0 || height <= 0) return;
    RowCursor at(destination, destX, destY, source, srcX, srcY, F::kBytes);
    const InkEffectTable* table = InkEffects(F::kIndex, at.VariantFlags(destination->flags, width, height, F::kBytes));
    InkContext context;
    if (!PrepareInk(table, ink, param, destination, source, &context)) return;
    if (at.alpha) {
        const InkPixelFn op = table->pixel[ink];
        const AlphaContext alpha = {EntriesOf(source->palette), destination->palette};
        const uint32_t flags = at.VariantFlags(destination->flags, width, height, F::kBytes);
        if (!F::kIndexed && LevelFor(flags) != KERNEL_SCALAR) {
            return InkAlphaRows<F>(at, width, height, table->row[ink], &context, TransparentRowsFor<F>(flags).alpha,
                                   &alpha);
        }
        for (int row = 0; row < height; ++row, at.Next()) {
            uint8_t* d = at.destination;
            const uint8_t* s = at.source;
            for (int i = 0; i < width; ++i, d += F::kBytes, s += F::kBytes) {
                InkAlphaPixel<F>(d, K::LoadStored(s), at.alpha[i], op, &context, &alpha);
            }
        }
    } else {
        const InkRowFn transparentRow = table->transparentRow[ink];
        for (int row = 0; row < height; ++row, at.Next()) transparentRow(&context, at.source, at.destination, width);
    }
}

// Entry 6: every source pixel, transparent ones included, goes through the row operation; the
// alpha plane is not consulted.
template <class F>
void ORVANE_CDECL OpaqueInkCopy(const PixelInfo* destination, int destX, int destY, const PixelInfo* source, int srcX,
                                int srcY, int width, int height, int ink, uint32_t param) {
    if (width <= 0 || height <= 0) return;
    RowCursor at(destination, destX, destY, source, srcX, srcY, F::kBytes);
    const InkEffectTable* table = InkEffects(F::kIndex, at.VariantFlags(destination->flags, width, height, F::kBytes));
    InkContext context;
    if (!PrepareInk(table, ink, param, destination, source, &context)) return;
    const InkRowFn rowOperation = table->row[ink];
    for (int row = 0; row < height; ++row, at.Next()) rowOperation(&context, at.source, at.destination, width);
}

}  // namespace orv::kernels
