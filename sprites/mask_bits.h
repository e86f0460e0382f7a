// Reading mask rows: single bits, 16-bit words and 64-bit windows that never leave the row.
// Both builds run on little-endian x86, so a word loaded from memory has pixel 0 in bit 0.
#pragma once

#include <stdint.h>
#include <string.h>

namespace orv::masks {

// Bytes per mask row: whole 16-pixel words.
inline int32_t MaskStride(int width) { return width > 0 ? ((width + 15) >> 4) * 2 : 0; }

inline bool MaskBit(const uint8_t* bits, int stride, int x, int y) {
    return (bits[static_cast<intptr_t>(y) * stride + (x >> 3)] >> (x & 7)) & 1;
}

inline uint16_t MaskWord(const uint8_t* row, int index) {
    uint16_t v;
    memcpy(&v, row + 2 * index, 2);
    return v;
}

// The low n bits set (n from 0 to 64).
inline uint64_t LowBits(int n) { return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; }

// Eight bytes of a row from byte `at` on, zeros past the row's end.
inline uint64_t RowBytes64(const uint8_t* row, int rowBytes, int at) {
    uint64_t v = 0;
    if (at >= rowBytes) return 0;
    if (at + 8 <= rowBytes) {
        memcpy(&v, row + at, 8);
    } else if (rowBytes >= 8) {
        // The last eight bytes of the row, shifted down to start at `at`.
        memcpy(&v, row + rowBytes - 8, 8);
        v >>= 8 * (at + 8 - rowBytes);
    } else {
        for (int i = at; i < rowBytes; ++i) v |= static_cast<uint64_t>(row[i]) << (8 * (i - at));
    }
    return v;
}

// Pixels [bit, bit + 64) of a row, zeros past the row's end.
inline uint64_t RowBits64(const uint8_t* row, int rowBytes, int bit) {
    int at = bit >> 3, shift = bit & 7;
    uint64_t v = RowBytes64(row, rowBytes, at);
    if (shift) {
        uint64_t next = at + 8 < rowBytes ? row[at + 8] : 0;
        v = (v >> shift) | (next << (64 - shift));
    }
    return v;
}

inline int LowestBit(uint64_t v) { return __builtin_ctzll(v); }

// Calls hit(x) for every set pixel of row in [x0, x1) until it returns true; returns whether one did.
template <class Hit>
inline bool ForEachSetPixel(const uint8_t* row, int rowBytes, int x0, int x1, Hit&& hit) {
    for (int x = x0; x < x1; x += 64) {
        uint64_t v = RowBits64(row, rowBytes, x) & LowBits(x1 - x);
        while (v) {
            if (hit(x + LowestBit(v))) return true;
            v &= v - 1;
        }
    }
    return false;
}

// The same over whole bytes, skipping zero bytes: the plain form the fast one is checked against.
template <class Hit>
inline bool ForEachSetPixelByBytes(const uint8_t* row, int x0, int x1, Hit&& hit) {
    for (int x = x0; x < x1;) {
        uint8_t byte = row[x >> 3];
        if (byte == 0) {
            x = (x | 7) + 1;
            continue;
        }
        if ((byte >> (x & 7)) & 1) {
            if (hit(x)) return true;
        }
        ++x;
    }
    return false;
}

}  // namespace orv::masks
