// Entries 3-6 of the compressed-source tables: the copies decode the runs of the compressed form
// directly. Skipped runs are runs of the source's transparent pixel: the transparent copies leave
// them out, the opaque copies write them (entry 5) or run them through the constant-run
// operation of the ink (entry 6). With a source alpha plane the alpha bytes decide for every
// pixel, skipped ones included, as for plain sources.
#pragma once

#include <string.h>

#include "blit/kernels/compressed_form.h"
#include "blit/kernels/ink_copy.h"
#include "blit/kernels/transparent_copy.h"

namespace orv::kernels {

// Calls visit(destination row, alpha row or null, copied, offset, count, pixels) for the runs of
// every row of the block.
template <class F, class Visit>
void ForEachCompressedRun(const PixelInfo* destination, int destX, int destY, const PixelInfo* source, int srcX,
                          int srcY, int width, int height, Visit&& visit) {
    if (width <= 0 || height <= 0 || !source->firstRow) return;
    uint8_t* d = destination->firstRow + static_cast<intptr_t>(destY) * destination->rowStep +
                 static_cast<intptr_t>(destX) * F::kBytes;
    const uint8_t* a = source->alphaFirstRow
                           ? source->alphaFirstRow + static_cast<intptr_t>(srcY) * source->alphaRowStep + srcX
                           : nullptr;
    for (int row = 0; row < height; ++row, d += destination->rowStep) {
        ForEachRun(source->firstRow, srcY + row, source->width, F::kBytes, srcX, srcX + width,
                   [&](bool copied, int offset, int count, const uint8_t* pixels) {
                       visit(d + static_cast<intptr_t>(offset) * F::kBytes, a ? a + offset : nullptr, copied, count,
                             pixels);
                   });
        if (a) a += source->alphaRowStep;
    }
}

// The stored value of a pixel of a run: the copied pixel, or the transparent pixel.
template <class F>
inline uint32_t RunPixel(bool copied, const uint8_t* pixels, int i, uint32_t transparent) {
    return copied ? KernelPixel<F>::LoadStored(pixels + static_cast<size_t>(i) * F::kBytes) : transparent;
}

// One row of a transparent copy without an alpha plane: the copied pixels of row y that lie in
// [from, to), written from destination (the place of pixel `from`) on. The processor variants
// replace this, never the row walking.
using CompressedRowFn = void (*)(uint8_t* destination, const uint8_t* data, int y, int rowWidth, int from, int to);

template <class F>
void CompressedKeyedRow(uint8_t* destination, const uint8_t* data, int y, int rowWidth, int from, int to) {
    ForEachRun(data, y, rowWidth, F::kBytes, from, to, [&](bool copied, int offset, int count, const uint8_t* pixels) {
        if (copied) {
            memcpy(destination + static_cast<intptr_t>(offset) * F::kBytes, pixels,
                   static_cast<size_t>(count) * F::kBytes);
        }
    });
}

// The row function of a format for a destination's processor flags.
CompressedRowFn CompressedKeyedRowFor(int formatIndex, uint32_t flags);

template <class F>
void ORVANE_CDECL CompressedTransparentCopy(const PixelInfo* destination, int destX, int destY, const PixelInfo* source,
                                            int srcX, int srcY, int width, int height) {
    if (width <= 0 || height <= 0 || !source->firstRow) return;
    if (!source->alphaFirstRow) {
        const CompressedRowFn row = CompressedKeyedRowFor(F::kIndex, destination->flags);
        uint8_t* d = destination->firstRow + static_cast<intptr_t>(destY) * destination->rowStep +
                     static_cast<intptr_t>(destX) * F::kBytes;
        for (int y = 0; y < height; ++y, d += destination->rowStep)
            row(d, source->firstRow, srcY + y, source->width, srcX, srcX + width);
        return;
    }
    const uint32_t transparent = KernelPixel<F>::Value(source->transparentPixel);
    const AlphaContext alpha = {EntriesOf(source->palette), destination->palette};
    ForEachCompressedRun<F>(destination, destX, destY, source, srcX, srcY, width, height,
                            [&](uint8_t* d, const uint8_t* a, bool copied, int count, const uint8_t* pixels) {
                                for (int i = 0; i < count; ++i, d += F::kBytes) {
                                    AlphaPixel<F>(d, RunPixel<F>(copied, pixels, i, transparent), a[i], &alpha);
                                }
                            });
}

template <class F>
void ORVANE_CDECL CompressedTransparentInkCopy(const PixelInfo* destination, int destX, int destY,
                                               const PixelInfo* source, int srcX, int srcY, int width, int height,
                                               int ink, uint32_t param) {
    using K = KernelPixel<F>;
    const InkEffectTable* table = InkEffects(F::kIndex, destination->flags);
    InkContext context;
    if (width <= 0 || height <= 0 || !PrepareInk(table, ink, param, destination, source, &context)) return;
    const InkPixelFn op = table->pixel[ink];
    const uint32_t transparent = K::Value(source->transparentPixel);
    const AlphaContext alpha = {EntriesOf(source->palette), destination->palette};
    ForEachCompressedRun<F>(destination, destX, destY, source, srcX, srcY, width, height,
                            [&](uint8_t* d, const uint8_t* a, bool copied, int count, const uint8_t* pixels) {
                                if (!a && !copied) return;
                                for (int i = 0; i < count; ++i, d += F::kBytes) {
                                    const uint32_t s = RunPixel<F>(copied, pixels, i, transparent);
                                    if (a) {
                                        InkAlphaPixel<F>(d, s, a[i], op, &context, &alpha);
                                    } else {
                                        K::StoreStored(d, op(&context, s, K::LoadStored(d)));
                                    }
                                }
                            });
}

template <class F>
void ORVANE_CDECL CompressedOpaqueCopy(const PixelInfo* destination, int destX, int destY, const PixelInfo* source,
                                       int srcX, int srcY, int width, int height) {
    using K = KernelPixel<F>;
    const uint32_t transparent = K::Value(source->transparentPixel);
    ForEachCompressedRun<F>(destination, destX, destY, source, srcX, srcY, width, height,
                            [&](uint8_t* d, const uint8_t*, bool copied, int count, const uint8_t* pixels) {
                                if (copied) {
                                    memcpy(d, pixels, static_cast<size_t>(count) * F::kBytes);
                                } else {
                                    for (int i = 0; i < count; ++i, d += F::kBytes) K::StoreStored(d, transparent);
                                }
                            });
}

template <class F>
void ORVANE_CDECL CompressedOpaqueInkCopy(const PixelInfo* destination, int destX, int destY, const PixelInfo* source,
                                          int srcX, int srcY, int width, int height, int ink, uint32_t param) {
    const InkEffectTable* table = InkEffects(F::kIndex, destination->flags);
    InkContext context;
    if (width <= 0 || height <= 0 || !PrepareInk(table, ink, param, destination, source, &context)) return;
    const InkRowFn rowOperation = table->row[ink];
    const InkRunFn runOperation = table->run[ink];
    ForEachCompressedRun<F>(destination, destX, destY, source, srcX, srcY, width, height,
                            [&](uint8_t* d, const uint8_t*, bool copied, int count, const uint8_t* pixels) {
                                if (copied) {
                                    rowOperation(&context, pixels, d, count);
                                } else {
                                    runOperation(&context, d, count);
                                }
                            });
}

}  // namespace orv::kernels
