// The run-length codec of pixel rows handed to and taken from the image bank. Pixels are 1, 2
// or 3 bytes. The stream is packets ended by a zero byte: a control byte c below 0x80 repeats
// the following pixel c times; c with bit 7 set is followed by c & 0x7F literal pixels.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace orv {

// Exact size of the encoded stream, the final zero included.
size_t RleEncodedSize(const uint8_t* pixels, size_t pixelCount, int pixelBytes);
// Writes the stream (RleEncodedSize bytes) and returns its size.
size_t RleEncode(const uint8_t* pixels, size_t pixelCount, int pixelBytes, uint8_t* out);
// Decodes into at most `capacity` bytes; the number of bytes written, or -1 when a packet
// would pass the capacity or the source ends before the final zero. `consumed`, when given,
// receives the stream bytes read, the zero included.
ptrdiff_t RleDecode(const uint8_t* stream, size_t streamSize, int pixelBytes, uint8_t* out, size_t capacity,
                    size_t* consumed = nullptr);

}  // namespace orv
