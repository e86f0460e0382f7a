// Entry 3, the transparent copy: source pixels equal to the source's transparent pixel are
// skipped; with a source alpha plane the alpha byte decides instead (0 skip, 255 copy, else the
// blend (s x a + d x (256 - a)) >> 8 per channel).
//
// The blend is the integer form on every processor. The MMX form d + (((s - d) x (a >> 1)) >> 7)
// differs by one in some channels; one result everywhere keeps images identical across machines.
#pragma once

#include "blit/kernels/colour_space.h"
#include "blit/kernels/row_cursor.h"

namespace orv::kernels {

// One row of the copy. The processor variants replace these, never the row walking.
using KeyedRowFn = void (*)(uint8_t* destination, const uint8_t* source, int count, uint32_t transparent);
using AlphaRowFn = void (*)(uint8_t* destination, const uint8_t* source, const uint8_t* alpha, int count,
                            const AlphaContext* context);
struct TransparentRowKernels {
    KeyedRowFn keyed;
    AlphaRowFn alpha;
};

template <class F>
void KeyedRow(uint8_t* d, const uint8_t* s, int count, uint32_t transparent) {
    using K = KernelPixel<F>;
    for (int i = 0; i < count; ++i, d += F::kBytes, s += F::kBytes) {
        const uint32_t v = K::LoadStored(s);
        if (K::Value(v) != transparent) K::StoreStored(d, v);
    }
}

// One pixel of an alpha-plane copy.
template <class F>
inline void AlphaPixel(uint8_t* d, uint32_t v, uint32_t a, const AlphaContext* c) {
    using K = KernelPixel<F>;
    if (a == 0) return;
    K::StoreStored(d, a == 255 ? v : AlphaMix<F>(c, v, K::LoadStored(d), a));
}

template <class F>
void AlphaRow(uint8_t* d, const uint8_t* s, const uint8_t* alpha, int count, const AlphaContext* c) {
    for (int i = 0; i < count; ++i, d += F::kBytes, s += F::kBytes) {
        AlphaPixel<F>(d, KernelPixel<F>::LoadStored(s), alpha[i], c);
    }
}

template <class F>
inline constexpr TransparentRowKernels kScalarTransparentRows = {KeyedRow<F>, AlphaRow<F>};

// The row kernels of a format for a destination's processor flags.
const TransparentRowKernels& TransparentRowsFor(int formatIndex, uint32_t flags);
template <class F>
const TransparentRowKernels& TransparentRowsFor(uint32_t flags) {
    return TransparentRowsFor(F::kIndex, flags);
}

template <class F>
void ORVANE_CDECL TransparentCopy(const PixelInfo* destination, int destX, int destY, const PixelInfo* source, int srcX,
                                  int srcY, int width, int height) {
    if (width <= 0 || height <= 0) return;
    RowCursor at(destination, destX, destY, source, srcX, srcY, F::kBytes);
    const TransparentRowKernels& rows =
        TransparentRowsFor<F>(at.VariantFlags(destination->flags, width, height, F::kBytes));
    if (at.alpha) {
        const AlphaContext context = {EntriesOf(source->palette), destination->palette};
        for (int row = 0; row < height; ++row, at.Next())
            rows.alpha(at.destination, at.source, at.alpha, width, &context);
    } else {
        const uint32_t transparent = KernelPixel<F>::Value(source->transparentPixel);
        for (int row = 0; row < height; ++row, at.Next()) rows.keyed(at.destination, at.source, width, transparent);
    }
}

}  // namespace orv::kernels
