/*
 * Turns sixteen-colour pixels into 8-bit rows, one pixel at a time. The byte count and the
 * widening share the same row formulas, so the count tells how much source the widening will read.
 * The widening checks no bounds itself: the source must hold that count, and the output must hold
 * the stored 8-bit row size times the height.
 */
#include "banks/sixteen_colour_source.h"

#include "banks/image_layout.h"

namespace orv {
namespace {

// Rows are padded to a multiple of four pixels, two to a byte: width 5 becomes 8 pixels, 4 bytes.
int64_t PackedRow(int width) { return ((int64_t{width} + 3) & ~int64_t{3}) / 2; }
// Each plane row fills whole 16-bit words: width 17 takes 4 bytes.
int64_t PlaneRow(int width) { return ((int64_t{width} + 15) >> 4) * 2; }

uint8_t Widen(int v) { return static_cast<uint8_t>(v < 8 ? v : 240 + v); }

}  // namespace

int64_t SixteenColourSourceBytes(int code, int width, int height, bool transparency) {
    int64_t bytes;
    if (code == ORV_CODE_4BIT_PACKED) {
        bytes = PackedRow(width) * height * (transparency ? 2 : 1);
    } else {
        // Four colour planes, plus a fifth of the same size for transparency.
        bytes = PlaneRow(width) * height * (transparency ? 5 : 4);
    }
    return bytes > INT32_MAX ? -1 : bytes;
}

void WidenSixteenColours(int code, int width, int height, bool transparency, const uint8_t* source, uint8_t opaqueBlack,
                         uint8_t* out) {
    const int64_t outRow = StoredRowBytes(ORV_CODE_8BIT, width);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = out + outRow * y;
        for (int x = 0; x < width; ++x) {
            int v;
            bool transparent = false;
            if (code == ORV_CODE_4BIT_PACKED) {
                const int64_t at = PackedRow(width) * y + x / 2;
                const int shift = (x & 1) ? 0 : 4;  // the left pixel in the high four bits
                v = (source[at] >> shift) & 0xF;
                // The second block repeats the pixel layout; the top bit of each four marks a
                // transparent pixel.
                if (transparency) transparent = (source[PackedRow(width) * height + at] >> shift) & 0x8;
            } else {
                // The four planes alternate row by row, while the mask follows after all of them.
                const uint8_t* planes = source + PlaneRow(width) * 4 * y;
                const int64_t byte = x >> 3;
                const int bit = 7 - (x & 7);  // the leftmost pixel in the most significant bit
                v = 0;
                for (int k = 0; k < 4; ++k) v |= ((planes[PlaneRow(width) * k + byte] >> bit) & 1) << k;
                if (transparency) {
                    const uint8_t* mask = source + PlaneRow(width) * 4 * height + PlaneRow(width) * y;
                    transparent = (mask[byte] >> bit) & 1;
                }
            }
            uint8_t index = Widen(v);
            // Index 0 is left to transparent pixels alone, provided opaqueBlack is not 0.
            if (transparency) index = transparent ? 0 : (index == 0 ? opaqueBlack : index);
            row[x] = index;
        }
        for (int64_t x = width; x < outRow; ++x) row[x] = 0;
    }
}

}  // namespace orv
