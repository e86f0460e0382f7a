// Entry 11, the conversion of a block to another format: every source pixel becomes a colour
// value (8 bits: its source palette entry) and is stored in the destination format. Each source
// format has a sub-table of five row converters indexed by the destination's format index; the
// same-format slot does nothing.
//
// Transparency survives the conversion: a colour that is not black but packs to the 15- or
// 16-bit value 0 is stored as 1, so that only black becomes the usual transparent value 0;
// 8-bit destinations take the nearest index of their palette through its cache, black giving 0.
// 32-bit destinations get a zero fourth byte.
#pragma once

#include "blit/kernels/colour_space.h"
#include "blit/kernels/row_cursor.h"

namespace orv::kernels {

struct ConvertContext {
    const PALETTEENTRY* sourceEntries;
    PaletteObject* destinationPalette;
};

using ConvertRowFn = void (*)(const ConvertContext* context, uint8_t* destination, const uint8_t* source, int count);

// The destination pixel of a colour under the conversion rules.
template <class D>
inline uint32_t ConvertedPixel(const ConvertContext* c, OrvColour colour) {
    if constexpr (D::kIndexed) {
        return IndexOfColour(c->destinationPalette, colour);
    } else if constexpr (D::kBytes == 2) {
        const uint32_t v = D::FromColour(colour);
        return (v == 0 && (colour & 0xFFFFFFu) != 0) ? 1 : v;
    } else {
        return D::FromColour(colour);
    }
}

template <class S>
inline OrvColour SourceColour(const ConvertContext* c, const uint8_t* p) {
    if constexpr (S::kIndexed) {
        const PALETTEENTRY& e = c->sourceEntries[*p];
        return ORV_RGB(e.peRed, e.peGreen, e.peBlue);
    } else {
        return S::ToColour(S::Load(p));
    }
}

template <class S, class D>
void ConvertRow(const ConvertContext* c, uint8_t* d, const uint8_t* s, int count) {
    if constexpr (S::kIndex == D::kIndex) {
        return;  // same format: nothing to convert
    } else {
        for (int i = 0; i < count; ++i, s += S::kBytes, d += D::kBytes) {
            KernelPixel<D>::StoreStored(d, ConvertedPixel<D>(c, SourceColour<S>(c, s)));
        }
    }
}

// The row converters of a source format for a destination's processor flags, indexed by the
// destination's format index.
const ConvertRowFn* ConvertRowsFor(int sourceFormatIndex, uint32_t flags);

template <class S>
inline constexpr ConvertRowFn kConvertRows[ORV_FORMAT_COUNT] = {
    ConvertRow<S, Format8>,  ConvertRow<S, Format15>, ConvertRow<S, Format16>,
    ConvertRow<S, Format24>, ConvertRow<S, Format32>,
};

// Called on the source's table with the destination first; destRowBytes is width x the
// destination's bytes per pixel and only describes the block.
template <class S>
void ORVANE_CDECL ConvertBlock(const PixelInfo* destination, int destX, int destY, int destRowBytes,
                               const PixelInfo* source, int srcX, int srcY, int width, int height) {
    if (width <= 0 || height <= 0) return;
    const int to = destination->formatIndex;
    if (to < 0 || to >= ORV_FORMAT_COUNT || to == S::kIndex) return;
    const ConvertContext context = {EntriesOf(source->palette), destination->palette};
    uint8_t* d = destination->firstRow + static_cast<intptr_t>(destY) * destination->rowStep +
                 static_cast<intptr_t>(destX) * destination->bytesPerPixel;
    const uint8_t* s =
        source->firstRow + static_cast<intptr_t>(srcY) * source->rowStep + static_cast<intptr_t>(srcX) * S::kBytes;
    // Blocks that share bytes take the scalar order (the wider of the two pixel sizes bounds both).
    const int widest = destination->bytesPerPixel > S::kBytes ? destination->bytesPerPixel : S::kBytes;
    const bool overlap = BlocksOverlap(d, destination->rowStep, s, source->rowStep, width, height, widest);
    const ConvertRowFn convert = ConvertRowsFor(S::kIndex, overlap ? 0 : destination->flags)[to];
    for (int row = 0; row < height; ++row, d += destination->rowStep, s += source->rowStep) {
        convert(&context, d, s, width);
    }
}

}  // namespace orv::kernels
