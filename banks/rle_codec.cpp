// One packet walker serves both the size count and the encoder, so the two never disagree.
#include "banks/rle_codec.h"

#include <string.h>

namespace orv {
namespace {

constexpr size_t kMaxPacket = 127;

bool SamePixel(const uint8_t* pixels, size_t a, size_t b, int p) {
    return memcmp(pixels + a * p, pixels + b * p, p) == 0;
}

size_t RunAt(const uint8_t* pixels, size_t at, size_t count, int p) {
    size_t run = 1;
    while (at + run < count && run < kMaxPacket && SamePixel(pixels, at, at + run, p)) ++run;
    return run;
}

// A literal packet stops where a run worth a repeat packet starts: two equal pixels, or three
// for 1-byte pixels, where a repeat of two saves nothing.
bool RunStarts(const uint8_t* pixels, size_t at, size_t count, int p) {
    size_t needed = p == 1 ? 3 : 2;
    if (at + needed > count) return false;
    for (size_t k = 1; k < needed; ++k) {
        if (!SamePixel(pixels, at, at + k, p)) return false;
    }
    return true;
}

// Walks the packets; writes them when out is given. Returns the stream size.
size_t Encode(const uint8_t* pixels, size_t count, int p, uint8_t* out) {
    size_t size = 0;
    size_t i = 0;
    while (i < count) {
        size_t run = RunAt(pixels, i, count, p);
        if (run >= 2) {
            if (out) {
                out[size] = static_cast<uint8_t>(run);
                memcpy(out + size + 1, pixels + i * p, p);
            }
            size += 1 + p;
            i += run;
            continue;
        }
        size_t literal = 1;
        while (literal < kMaxPacket && i + literal < count && !RunStarts(pixels, i + literal, count, p)) ++literal;
        if (out) {
            out[size] = static_cast<uint8_t>(0x80 | literal);
            memcpy(out + size + 1, pixels + i * p, literal * p);
        }
        size += 1 + literal * p;
        i += literal;
    }
    if (out) out[size] = 0;
    return size + 1;
}

}  // namespace

size_t RleEncodedSize(const uint8_t* pixels, size_t pixelCount, int pixelBytes) {
    return Encode(pixels, pixelCount, pixelBytes, nullptr);
}

size_t RleEncode(const uint8_t* pixels, size_t pixelCount, int pixelBytes, uint8_t* out) {
    return Encode(pixels, pixelCount, pixelBytes, out);
}

ptrdiff_t RleDecode(const uint8_t* stream, size_t streamSize, int p, uint8_t* out, size_t capacity, size_t* consumed) {
    if (p < 1 || p > 3) return -1;
    size_t in = 0, written = 0;
    while (in < streamSize) {
        const uint8_t control = stream[in++];
        if (control == 0) {
            if (consumed) *consumed = in;
            return static_cast<ptrdiff_t>(written);
        }
        const size_t n = control & 0x7F;
        if (n == 0) return -1;  // 0x80: an empty literal packet, which no encoder writes
        const size_t bytes = n * p;
        if (bytes > capacity - written) return -1;
        if (control & 0x80) {
            if (bytes > streamSize - in) return -1;
            memcpy(out + written, stream + in, bytes);
            in += bytes;
        } else {
            if (static_cast<size_t>(p) > streamSize - in) return -1;
            for (size_t k = 0; k < n; ++k) memcpy(out + written + k * p, stream + in, p);
            in += p;
        }
        written += bytes;
    }
    return -1;  // no final zero inside the data
}

}  // namespace orv
