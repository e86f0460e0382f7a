// Sizes of stored images, computed in 64 bits so that no product of a 16-bit width and height
// can wrap.
#pragma once

#include <stdint.h>

#include "orvane/types.h"

namespace orv {

// Surface depth of a format code: 0, 1, 4, 8, 24, 4, 15, 16, 32 (codes above 8: 0).
int DepthOfCode(int code);
// Bytes per stored pixel for the run-length codec and the compressed form (1, 2, 3 or 4); 0 for
// codes below 8 bits.
int PixelBytesOfCode(int code);
// A stored row: even pixel counts at 8 and 24 bits, 2 bytes at 15/16, 4 at 32.
int64_t StoredRowBytes(int code, int width);
int64_t AlphaRowBytes(int width);
// Pixels (+ alpha) of an uncompressed stored image; -1 when it does not fit an item.
int64_t StoredImageBytes(int code, int width, int height, bool alpha);
bool IsStorableCode(int code);

}  // namespace orv
