// 1- and 4-bit bitmaps reach the surfaces as 8-bit ones.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "orvane/palette.h"
#include "dib/dib_layout.h"

namespace orv {

// A new 8-bit packed bitmap (malloc, 256-entry table) of a 1- or 4-bit one described by `from`:
// the table is `base` (the default palette when null) with the bitmap's own colours from entry
// 10 on; a 1-bit value b becomes 10 + b, a 4-bit value v becomes v + 10 except 0, which stays
// the transparent index 0. Null when memory is short.
uint8_t* WidenPackedDib(const BITMAPINFOHEADER* header, const DibLayout& from, const uint8_t* pixels,
                        const PaletteObject* base, size_t* bytes);

}  // namespace orv
