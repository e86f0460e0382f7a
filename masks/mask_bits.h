// Reading mask rows: single bits, 16-bit words and register-wide windows that never leave the row.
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

// sizeof(T) bytes of a row from byte `at` on, zeros past the row's end.
template <class T>
inline T RowBytes(const uint8_t* row, int rowBytes, int at) {
    constexpr int n = sizeof(T);
    T v = 0;
    if (at >= rowBytes) return 0;
    if (at + n <= rowBytes) {
        memcpy(&v, row + at, n);
    } else if (rowBytes >= n) {
        // The last bytes of the row, shifted down to start at `at`.
        memcpy(&v, row + rowBytes - n, n);
        v >>= 8 * (at + n - rowBytes);
    } else {
        for (int i = at; i < rowBytes; ++i) v |= static_cast<T>(row[i]) << (8 * (i - at));
    }
    return v;
}

// Pixels [bit, bit + 8 * sizeof(T)) of a row, zeros past the row's end.
template <class T>
inline T RowBits(const uint8_t* row, int rowBytes, int bit) {
    int at = bit >> 3, shift = bit & 7;
    T v = RowBytes<T>(row, rowBytes, at);
    if (shift) {
        T next = at + static_cast<int>(sizeof(T)) < rowBytes ? row[at + sizeof(T)] : 0;
        v = (v >> shift) | (next << (8 * sizeof(T) - shift));
    }
    return v;
}

// The widest word the target handles in one register: 32 bits on i386, 64 on 64-bit targets.
using Chunk = uintptr_t;
constexpr int kChunkBytes = sizeof(Chunk), kChunkBits = 8 * kChunkBytes;

inline Chunk LoadChunk(const uint8_t* p) {
    Chunk v;
    memcpy(&v, p, sizeof v);
    return v;
}

// The low n bits of a chunk set (n from 1 to kChunkBits).
inline Chunk LowChunkBits(int n) { return n >= kChunkBits ? ~Chunk{0} : (Chunk{1} << n) - 1; }

inline Chunk RowChunk(const uint8_t* row, int rowBytes, int bit) { return RowBits<Chunk>(row, rowBytes, bit); }

// The same, read directly while the bytes lie inside the row (the bounded read near its end).
inline Chunk RowChunkAt(const uint8_t* row, int rowBytes, int bit) {
    const int at = bit >> 3, shift = bit & 7;
    if (at + kChunkBytes >= rowBytes) return RowChunk(row, rowBytes, bit);
    const Chunk low = LoadChunk(row + at);
    return shift ? (low >> shift) | (Chunk{row[at + kChunkBytes]} << (kChunkBits - shift)) : low;
}

inline int LowestSetBit(Chunk v) {
    if constexpr (sizeof(Chunk) == 8) return __builtin_ctzll(v);
    return __builtin_ctz(static_cast<unsigned>(v));
}

// Calls hit(x) for every set pixel of row in [x0, x1) until it returns true; returns whether one did.
template <class Hit>
inline bool ForEachSetPixel(const uint8_t* row, int rowBytes, int x0, int x1, Hit&& hit) {
    for (int x = x0; x < x1; x += kChunkBits) {
        Chunk v = RowChunkAt(row, rowBytes, x) & LowChunkBits(x1 - x);
        while (v) {
            if (hit(x + LowestSetBit(v))) return true;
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
