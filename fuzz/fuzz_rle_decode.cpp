// The run-length decoder on hostile streams, into an output that ends its allocation.
//
// Input: pixel size selector, output capacity (two bytes), then the stream.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "banks/rle_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
    if (size < 3) return 0;
    const int pixelBytes = input[0] % 3 + 1;
    const size_t capacity = input[1] | (input[2] << 8);
    std::vector<uint8_t> stream(input + 3, input + size);
    std::vector<uint8_t> out(capacity);
    size_t consumed = 0;
    ptrdiff_t written = orv::RleDecode(stream.data(), stream.size(), pixelBytes, out.data(), out.size(), &consumed);
    if (written < 0) return 0;
    if (static_cast<size_t>(written) > capacity || consumed > stream.size() || written % pixelBytes) abort();
    // What decoded must encode back to something that decodes to the same bytes.
    const size_t pixels = written / pixelBytes;
    std::vector<uint8_t> again(orv::RleEncodedSize(out.data(), pixels, pixelBytes));
    orv::RleEncode(out.data(), pixels, pixelBytes, again.data());
    std::vector<uint8_t> back(written);
    if (orv::RleDecode(again.data(), again.size(), pixelBytes, back.data(), back.size()) != written) abort();
    if (written && memcmp(back.data(), out.data(), written) != 0) abort();
    return 0;
}
