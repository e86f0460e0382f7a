// Comparing stored pixels with a surface's transparent value, as the transparency tests do.
#pragma once

#include <string.h>

#include "orvane/surface.h"

namespace orv {

// Whether the pixel at p differs from the surface's transparent value. At 24 bits the stored
// bytes (blue, green, red) are compared with the transparent pixel value, which holds the same colour.
inline bool IsOpaquePixel(const PixelInfo* s, const uint8_t* p) {
    switch (s->bytesPerPixel) {
        case 1:
            return *p != static_cast<uint8_t>(s->transparentPixel);
        case 2: {
            uint16_t v;
            memcpy(&v, p, 2);
            return v != static_cast<uint16_t>(s->transparentPixel);
        }
        case 3:
            return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) != (s->transparentPixel & 0xFFFFFF);
        default: {
            uint32_t v;
            memcpy(&v, p, 4);
            return v != s->transparentPixel;
        }
    }
}

}  // namespace orv
