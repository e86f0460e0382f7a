// Pictures for the benchmarks, through the library's exported interface alone: a sheet of
// sprites and Orvane surfaces made through the library's prototypes. Both the host benchmarks and
// the programs that time the shipped DLL draw with these, so that both move the same pixels.
#pragma once

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "orvane/surface.h"

namespace bench {

// The colour-key colour: magenta, which no generated sprite pixel comes near.
constexpr OrvColour kKey = ORV_RGB(255, 0, 255);

inline uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    return x ^ (x >> 16);
}

// A sheet of round sprites on a transparent ground: inside a disc (about half the picture) the
// colour varies smoothly with some noise; alpha is 255 in the middle of a disc, falls over its
// last 6 pixels and is 0 outside.
struct SpriteSheet {
    int width, height;
    std::vector<OrvColour> colour;  // kKey outside the discs
    std::vector<uint8_t> alpha;

    SpriteSheet(int w, int h) : width(w), height(h), colour(size_t(w) * h, kKey), alpha(size_t(w) * h, 0) {
        const int cell = 64;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int cx = (x / cell) * cell + cell / 2, cy = (y / cell) * cell + cell / 2;
                const int radius = 18 + int(Hash(uint32_t(x / cell * 131 + y / cell)) % 12);
                const int dx = x - cx, dy = y - cy;
                const int inside = radius * radius - (dx * dx + dy * dy);
                if (inside <= 0) continue;
                const uint32_t noise = Hash(uint32_t(y * w + x)) & 0x0F;
                colour[size_t(y) * w + x] = ORV_RGB((x * 2 + noise) & 0xFF, (y + 2 * noise) & 0xEF, (x ^ y) & 0x7F);
                const int edge = inside / (2 * radius);  // about the distance from the rim
                alpha[size_t(y) * w + x] = uint8_t(edge >= 6 ? 255 : 40 * edge + 15);
            }
        }
    }
};

// The pixels of the turned images: random, the fourth byte opaque.
inline uint32_t TurnedPixel(int x, int y) {
    uint32_t v = static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 40503u;
    return (v ^ (v >> 13)) | 0xFF000000u;
}

// A surface of the library's memory prototype of a depth.
class Picture {
public:
    Picture(int width, int height, int depth) {
        cSurfaceObject* prototype = nullptr;
        cSurfaceObject::GetSurfacePrototype(&prototype, depth, 0, 0);
        info_ = object_.Create(width, height, prototype);
        if (!info_) abort();
    }
    cSurfaceObject* Object() { return &object_; }
    cSurfaceImplementation* Info() { return info_; }
    uint8_t* Pixels() { return info_->firstRow; }
    int Pitch() { return info_->rowStep; }
    int Width() { return info_->width; }
    int Height() { return info_->height; }

    // The sheet's colours (the key outside the discs) and, when asked, its alpha plane.
    void Draw(const SpriteSheet& sheet, bool withAlpha = false) {
        object_.SetTransparentColour(kKey);
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x) object_.SetPixel(x, y, sheet.colour[size_t(y) * sheet.width + x]);
        if (withAlpha) {
            uint8_t* a = object_.CreateAlphaChannel();
            if (!a) abort();
            for (int y = 0; y < Height(); ++y)
                memcpy(a + y * AlphaPitch(), &sheet.alpha[size_t(y) * sheet.width], size_t(Width()));
        }
    }
    // Every pixel a colour of the sheet's kind (no key).
    void DrawOpaque(uint32_t seed) {
        for (int y = 0; y < Height(); ++y) {
            for (int x = 0; x < Width(); ++x) {
                const uint32_t h = Hash(seed + uint32_t(y * Width() + x));
                object_.SetPixel(x, y, ORV_RGB((x + (h & 7)) & 0xFF, (y * 3 + (h >> 8 & 7)) & 0xFF, h >> 16 & 0xFF));
            }
        }
    }
    uint8_t* Alpha() { return info_->alphaFirstRow; }
    int AlphaPitch() { return info_->alphaRowStep; }

private:
    cSurfaceObject object_;
    cSurfaceImplementation* info_ = nullptr;
};

}  // namespace bench
