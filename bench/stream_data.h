// The data the stream benchmarks pack and unpack: text-like and image-like bytes, the same for
// the host benchmarks and the programs that time the shipped DLL.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

namespace bench {

inline std::vector<uint8_t> TextLike(size_t n) {
    static const char* const kWords[] = {"stream ",    "buffer ", "sprite ", "window ", "palette ", "surface ",
                                         "the ",       "of ",     "and ",    "\n",      "frame ",   "sound ",
                                         "collision ", "bank ",   "image ",  "channel "};
    std::vector<uint8_t> v;
    v.reserve(n);
    uint32_t x = 7;
    while (v.size() < n) {
        x = x * 1103515245u + 12345u;
        for (const char* w = kWords[(x >> 16) % 16]; *w && v.size() < n; ++w) v.push_back(static_cast<uint8_t>(*w));
        if ((x >> 8) % 13 == 0) v.push_back(static_cast<uint8_t>('0' + (x >> 20) % 10));
    }
    v.resize(n);
    return v;
}

// 32-bit pixels, 1024 to a row: smooth gradients, flat areas and some noise.
inline std::vector<uint8_t> ImageLike(size_t n) {
    std::vector<uint8_t> v(n);
    uint32_t x = 11;
    for (size_t i = 0; i + 4 <= n; i += 4) {
        const size_t p = i / 4, col = p % 1024, row = p / 1024;
        x = x * 1103515245u + 12345u;
        const bool flat = ((col / 128) + (row / 96)) % 3 == 0;
        const uint8_t noise = flat ? 0 : static_cast<uint8_t>((x >> 16) & 3);
        v[i] = static_cast<uint8_t>(col / 4 + noise);
        v[i + 1] = static_cast<uint8_t>(flat ? 40 : row + noise);
        v[i + 2] = static_cast<uint8_t>(flat ? 200 : (col ^ row) & 0xF0);
        v[i + 3] = 0xFF;
    }
    return v;
}

}  // namespace bench
