// Where the blends of each format happen: the channel word of a stored pixel and back. 15- and
// 16-bit pixels are widened (low bits zero) and narrowed by dropping the low bits; 8-bit pixels
// are looked up in a palette and mapped back through the destination palette's lookup cache.
#pragma once

#include "blit/kernels/channel_math.h"
#include "blit/kernels/kernel_pixels.h"

namespace orv::kernels {

// The entries of a palette, or 256 black entries for a missing one, so that lookups never fail.
const PALETTEENTRY* EntriesOf(const PaletteObject* palette);

template <class F>
struct ColourSpace {
    // entries: the palette the pixel's index refers to (8 bits only).
    static uint32_t Of(const PALETTEENTRY*, uint32_t stored) { return KernelPixel<F>::Widen(stored); }
    // palette: the destination palette whose cache maps colours to indices (8 bits only).
    static uint32_t Back(PaletteObject*, uint32_t channels) { return KernelPixel<F>::Narrow(channels); }
};

template <>
struct ColourSpace<Format8> {
    static uint32_t Of(const PALETTEENTRY* entries, uint32_t stored) { return ChannelsOfEntry(entries[stored & 0xFF]); }
    static uint32_t Back(PaletteObject* palette, uint32_t channels) {
        return IndexOfColour(palette, ColourOfChannels(channels));
    }
};

// The alpha-plane blend of a transparent copy: 8-bit pixels are both looked up in the source
// palette, and the result is mapped through the destination palette.
struct AlphaContext {
    const PALETTEENTRY* sourceEntries;
    PaletteObject* destinationPalette;
};

template <class F>
inline uint32_t AlphaMix(const AlphaContext* c, uint32_t s, uint32_t d, uint32_t a) {
    using C = ColourSpace<F>;
    return C::Back(c->destinationPalette, BlendAlpha(C::Of(c->sourceEntries, s), C::Of(c->sourceEntries, d), a));
}

}  // namespace orv::kernels
