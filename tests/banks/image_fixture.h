// An application record of the caller's own, with the default palette, for the image-bank tests,
// and stored-layout pixels made by hand.
#pragma once

#include <gtest/gtest.h>
#include <string.h>

#include <random>
#include <vector>

#include "orvane.h"

namespace imagetest {

using Bytes = std::vector<uint8_t>;

// A transparent colour that every format shows exactly, with different red and blue.
constexpr OrvColour kKeyColour = ORV_RGB(0xF8, 0x00, 0x08);

inline int PixelBytes(int code) { return code == 3 ? 1 : code == 4 ? 3 : code == 8 ? 4 : 2; }
// A stored row: even pixel counts at 8 and 24 bits.
inline int RowBytes(int code, int width) {
    if (code == 3) return (width + 1) & ~1;
    if (code == 4) return ((width + 1) >> 1) * 6;
    return PixelBytes(code) * width;
}

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        memset(&app, 0, sizeof(app));
        app.palette = GetDefaultPaletteObject();
        ASSERT_NE(app.palette, nullptr);
    }
    void TearDown() override {
        BankFreeTable(&app, 0);  // the mask tables go with the image table
        ReleasePalette(app.palette);
    }
    void UseFormat(int code) { app.modeWord = static_cast<uint16_t>(code); }

    // The stored bytes of kKeyColour at a format.
    Bytes Key(int code) {
        switch (code) {
            case 3:
                return {static_cast<uint8_t>(GetNearestPaletteIndex(app.palette, kKeyColour))};
            case 4:
                return {0x08, 0x00, 0xF8};
            case 6:
                return {0x01, 0x7C};  // 5-5-5
            case 7:
                return {0x01, 0xF8};  // 5-6-5
            default:
                return {0x08, 0x00, 0xF8, 0x00};
        }
    }
    // Stored-layout pixels: the key where `solid` says no, another value where it says yes (the
    // unused top bit at 15 bits and the fourth byte at 32 bits stay clear); padding is zero.
    Bytes Pixels(int code, int width, int height, const std::vector<bool>& solid, std::mt19937& rng) {
        const int p = PixelBytes(code), row = RowBytes(code, width);
        const Bytes key = Key(code);
        Bytes out(static_cast<size_t>(row) * height, 0);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint8_t* px = &out[static_cast<size_t>(y) * row + x * p];
                memcpy(px, key.data(), p);
                if (!solid[static_cast<size_t>(y) * width + x]) continue;
                do {
                    for (int b = 0; b < p; ++b) px[b] = static_cast<uint8_t>(rng());
                    if (code == 6) px[1] &= 0x7F;
                    if (code == 8) px[3] = 0;
                } while (memcmp(px, key.data(), p) == 0);
            }
        }
        return out;
    }
    AppContext app;
};

}  // namespace imagetest
