// The palette indices of a BMP of 8 bits or fewer a pixel: uncompressed 1-, 4- and 8-bit rows,
// and the RLE8 and RLE4 run-length codes (which stb_image does not read).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "plugins/bmp/bmp_header.h"

namespace orv::plugins::bmp {

// Writes width x height indices, top row first, into out (which holds that many bytes, zeroed:
// pixels that run-length codes skip keep index 0). Run-length data that ends before its
// end-of-bitmap code while rows are left is refused. Status.
int DecodeIndices(const uint8_t* data, size_t size, const BmpHeader& header, uint8_t* out);

}  // namespace orv::plugins::bmp
