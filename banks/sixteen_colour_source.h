// Sixteen-colour sources of AddImage (packed nibbles or four bit-planes), widened to 8-bit
// indices: 0-7 stay, 8-15 become 248-255, the standard colours at the two ends of a 256-colour
// palette.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace orv {

// Bytes the source occupies (pixels and, when `transparency`, the block marking transparent
// pixels); -1 when it does not fit.
int64_t SixteenColourSourceBytes(int code, int width, int height, bool transparency);
// Writes rows of the stored 8-bit layout. With the transparency block, transparent pixels
// become index 0 and opaque pixels of index 0 take `opaqueBlack`.
void WidenSixteenColours(int code, int width, int height, bool transparency, const uint8_t* source, uint8_t opaqueBlack,
                         uint8_t* out);

}  // namespace orv
