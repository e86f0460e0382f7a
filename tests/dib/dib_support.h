// Small helpers of the DIB tests: memory surfaces, packed bitmaps built field by field, and
// test patterns every depth shows exactly.
#pragma once

#include <string.h>

#include <vector>

#include "orvane/dib.h"
#include "orvane/surface.h"

namespace dibtest {

inline cSurfaceObject* MemoryPrototype(int depth) {
    cSurfaceObject* p = nullptr;
    cSurfaceObject::GetSurfacePrototype(&p, depth, 0, 0);
    return p;
}

// A packed bitmap: header, then masks or colour table, then rows as the test writes them.
struct PackedDib {
    std::vector<uint8_t> bytes;
    BITMAPINFOHEADER* header() { return reinterpret_cast<BITMAPINFOHEADER*>(bytes.data()); }
};

inline PackedDib MakeDib(int width, int height, int bits, uint32_t compression, const std::vector<uint8_t>& between,
                         size_t pixelBytes, uint32_t coloursUsed = 0) {
    PackedDib d;
    d.bytes.assign(40 + between.size() + pixelBytes, 0);
    BITMAPINFOHEADER h = {40, width, height, 1, static_cast<WORD>(bits), compression, 0, 0, 0, coloursUsed, 0};
    memcpy(d.bytes.data(), &h, 40);
    if (!between.empty()) memcpy(d.bytes.data() + 40, between.data(), between.size());
    return d;
}

// A colour of the pattern at (x, y) that depth keeps exactly (8 bits: an entry of the palette).
inline OrvColour PatternColour(cSurfaceObject& s, int x, int y) {
    const int i = (x * 7 + y * 13) & 0xFF;
    switch (s.GetDepth()) {
        case 8:
            return s.GetPaletteColour(i) & 0xFFFFFF;
        case 15:
            return ORV_RGB((i * 8) & 0xF8, (x * 40) & 0xF8, (y * 56) & 0xF8);
        case 16:
            return ORV_RGB((i * 8) & 0xF8, (x * 36) & 0xFC, (y * 56) & 0xF8);
        default:
            return ORV_RGB(i, x * 9, y * 50);
    }
}

inline void DrawPattern(cSurfaceObject& s) {
    for (int y = 0; y < s.GetHeight(); ++y)
        for (int x = 0; x < s.GetWidth(); ++x) s.SetPixel(x, y, PatternColour(s, x, y));
}

}  // namespace dibtest
