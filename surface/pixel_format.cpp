/*
 * Maps a colour depth to its format, pixel size and row pitch, and converts colours to stored
 * pixels and back. Conversions pick a format class through WithFormat, so the depth ranges in
 * FormatIndexOfDepth decide which one runs.
 */
#include "surface/pixel_format.h"

namespace orv {

int FormatIndexOfDepth(int depth) {
    if (depth <= 8) return ORV_FORMAT_8;
    if (depth <= 15) return ORV_FORMAT_15;
    if (depth == 16) return ORV_FORMAT_16;
    if (depth <= 24) return ORV_FORMAT_24;
    return ORV_FORMAT_32;
}

int BytesPerPixelOfDepth(int depth) { return (depth + 7) / 8; }

int StorageBitsOfDepth(int depth) { return depth == 15 ? 16 : depth; }

int64_t PaddedPitchOfDepth(int64_t width, int depth) {
    // Rows are padded to whole 32-bit words: 3 pixels at 24 bits make 72 bits, rounded up to 96,
    // so 12 bytes.
    return ((width * StorageBitsOfDepth(depth) + 31) & ~int64_t{31}) / 8;
}

uint32_t ColourToPixel(int depth, PaletteObject* palette, OrvColour colour) {
    return WithFormat(FormatIndexOfDepth(depth), [&](auto f) { return decltype(f)::FromColour(colour, palette); });
}

OrvColour PixelToColour(int depth, const PaletteObject* palette, uint32_t pixel) {
    return WithFormat(FormatIndexOfDepth(depth), [&](auto f) { return decltype(f)::ToColour(pixel, palette); });
}

void ComputeTransparent(int depth, PaletteObject* palette, OrvColour colour, uint32_t* transparentPixel,
                        uint32_t* transparentColour) {
    uint32_t pixel;
    uint32_t shown;
    // Black is pixel 0 at every depth, with no palette search.
    if (colour == 0) {
        pixel = 0;
        shown = 0;
    } else if (depth == 8) {
        pixel = static_cast<uint32_t>(GetNearestPaletteIndex(palette, colour));
        shown = palette ? Format8::ToColour(pixel, palette) : colour;
    } else if (depth == 15) {
        pixel = Format15::FromColour(colour);
        // Keeps the five high bits of each channel, so 0x0000FF is reported as 0x0000F8.
        shown = colour & 0x00F8F8F8u;
    } else if (depth == 16) {
        pixel = Format16::FromColour(colour);
        shown = colour & 0x00F8FCF8u;
    } else {
        pixel = Format24::FromColour(colour);
        shown = colour;
    }
    if (transparentPixel) *transparentPixel = pixel;
    if (transparentColour) *transparentColour = shown;
}

}  // namespace orv
