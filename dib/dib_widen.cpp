/*
 * Turns a 1- or 4-bit bitmap into a packed 8-bit one with a 256-entry colour table. WidenPackedDib
 * lays the bitmap's own colours over a base palette from entry 10, then Widened moves each pixel
 * value by the same amount, except a 4-bit 0. The two shifts must stay equal, or pixels would show
 * the wrong entries.
 */
#include "dib/dib_widen.h"

#include <stdlib.h>
#include <string.h>

#include "palette/default_palettes.h"
#include "surface/surface_size.h"

namespace orv {

namespace {

constexpr int kFirstOwnColour = 10;

inline uint8_t Widened(int bits, const uint8_t* row, int x) {
    // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
    if (bits == 1) return static_cast<uint8_t>(kFirstOwnColour + ((row[x >> 3] >> (7 - (x & 7))) & 1));
    // An even x takes the high four bits, an odd x the low four.
    const int v = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
    return static_cast<uint8_t>(v == 0 ? 0 : v + kFirstOwnColour);
}

}  // namespace

uint8_t* WidenPackedDib(const BITMAPINFOHEADER* h, const DibLayout& from, const uint8_t* pixels,
                        const PaletteObject* base, size_t* bytes) {
    const int64_t pitch = DibRowBytes(from.width, 8);
    const int64_t tableEnd = 40 + 256 * 4;
    const int64_t total = tableEnd + pitch * from.height;
    if (pitch < 1 || !FitsAllocation(total)) return nullptr;
    // Zeroed, so the padding at the end of each row, which the loop below does not write, is
    // defined.
    auto* out = static_cast<uint8_t*>(calloc(static_cast<size_t>(total), 1));
    if (!out) return nullptr;

    BITMAPINFOHEADER widened = *h;
    widened.biSize = 40;
    widened.biBitCount = 8;
    widened.biCompression = BI_RGB;
    widened.biSizeImage = 0;
    widened.biClrUsed = 0;
    widened.biClrImportant = 0;
    memcpy(out, &widened, sizeof widened);

    PALETTEENTRY entries[256];
    if (base) {
        memcpy(entries, base->entries, sizeof entries);
    } else {
        // The reference is given back once the entries are copied.
        PaletteObject* defaults = GetDefaultPaletteObject();
        memcpy(entries, defaults ? defaults->entries : DefaultPalette256().palPalEntry, sizeof entries);
        ReleasePalette(defaults);
    }
    auto* table = reinterpret_cast<RGBQUAD*>(out + 40);
    for (int i = 0; i < 256; ++i) table[i] = RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
    // Must come after the base entries, which it overwrites: 16 colours land in entries 10 to 25.
    memcpy(table + kFirstOwnColour, reinterpret_cast<const uint8_t*>(h) + from.tableOffset, 4 * from.colourCount);

    uint8_t* row = out + tableEnd;
    for (int y = 0; y < from.height; ++y, row += pitch) {
        const uint8_t* source = pixels + static_cast<intptr_t>(y) * from.pitch;
        for (int x = 0; x < from.width; ++x) row[x] = Widened(from.bits, source, x);
    }
    *bytes = static_cast<size_t>(total);
    return out;
}

}  // namespace orv
