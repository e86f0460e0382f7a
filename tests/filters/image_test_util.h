// Surfaces for the image file tests: made at a depth, filled with a pattern, compared row by row.
#pragma once

#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "orvane/filters.h"

namespace image_test {

inline cSurfaceObject* Prototype(int depth) {
    cSurfaceObject* p = nullptr;
    cSurfaceObject::GetSurfacePrototype(&p, depth, 0, 0);
    return p;
}

inline int BytesPerPixel(int depth) { return (depth + 1) / 8; }

// 256 colours whose 5-6-5 keys all differ: no two share an inverse-table slot.
inline LogPalette256 DistinctPalette(int shift = 0) {
    LogPalette256 p = {0x300, 256, {}};
    for (int i = 0; i < 256; ++i) {
        int k = (i + shift) & 0xFF;
        p.palPalEntry[i].peRed = static_cast<BYTE>((k & 7) << 5);
        p.palPalEntry[i].peGreen = static_cast<BYTE>(((k >> 3) & 7) << 5);
        p.palPalEntry[i].peBlue = static_cast<BYTE>(((k >> 6) & 3) << 6);
    }
    return p;
}

// A w x h surface of the depth with every pixel byte set from its position and seed.
inline void MakePatterned(cSurfaceObject* s, int w, int h, int depth, int seed = 0) {
    ASSERT_NE(s->Create(w, h, Prototype(depth)), nullptr);
    ASSERT_EQ(s->GetDepth(), depth);
    if (depth == 8) {
        LogPalette256 p = DistinctPalette();
        ASSERT_TRUE(s->SetLogPalette(p.AsLogPalette(), FALSE));
    }
    uint8_t* rows = s->Lock();
    ASSERT_NE(rows, nullptr);
    const int rowBytes = w * BytesPerPixel(depth);
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < rowBytes; ++i) rows[y * s->GetRowStep() + i] = static_cast<uint8_t>(i * 7 + y * 31 + seed);
    s->Unlock(rows);
}

// The pixel bytes of every row, without the padding.
inline std::vector<uint8_t> PixelBytes(cSurfaceObject* s) {
    std::vector<uint8_t> out;
    uint8_t* rows = s->Lock();
    if (!rows) return out;
    const int rowBytes = s->GetWidth() * BytesPerPixel(s->GetDepth());
    for (int y = 0; y < s->GetHeight(); ++y) {
        const uint8_t* row = rows + y * s->GetRowStep();
        out.insert(out.end(), row, row + rowBytes);
    }
    s->Unlock(rows);
    return out;
}

inline std::vector<uint8_t> AlphaBytes(cSurfaceObject* s) {
    std::vector<uint8_t> out;
    const uint8_t* alpha = s->GetAlphaChannel();
    if (!alpha) return out;
    for (int y = 0; y < s->GetHeight(); ++y) {
        const uint8_t* row = alpha + y * s->GetAlphaRowStep();
        out.insert(out.end(), row, row + s->GetWidth());
    }
    return out;
}

inline void FillAlpha(cSurfaceObject* s) {
    uint8_t* alpha = s->CreateAlphaChannel();
    ASSERT_NE(alpha, nullptr);
    for (int y = 0; y < s->GetHeight(); ++y)
        for (int x = 0; x < s->GetWidth(); ++x) alpha[y * s->GetAlphaRowStep() + x] = static_cast<uint8_t>(x * 13 + y);
}

}  // namespace image_test
