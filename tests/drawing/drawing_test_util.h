// Small surfaces at every depth, their pixels as colours, and the colours every depth shows
// exactly, for the drawing tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvane/surface.h"

namespace drawing_test {

constexpr int kDepths[] = {8, 15, 16, 24, 32};

// Prototype types: 0 memory, 2 DIB section with its own context, 3 DIB section.
inline cSurfaceObject* Prototype(int depth, int type = 0) {
    cSurfaceObject* p = nullptr;
    cSurfaceObject::GetSurfacePrototype(&p, depth, type, 0);
    return p;
}

// Three colours a surface shows exactly: at depth 8 entries of its own palette.
struct Colours {
    OrvColour background, ink, other;
};

inline Colours ColoursOf(cSurfaceObject& s) {
    if (s.GetDepth() == 8) return {s.GetPaletteColour(0), s.GetPaletteColour(40), s.GetPaletteColour(200)};
    return {0x102030, 0x08F880, 0xF80008};
}

// Every pixel's colour, row by row, whatever the clip rectangle.
inline std::vector<OrvColour> Pixels(cSurfaceObject& s) {
    std::vector<OrvColour> out;
    for (int y = 0; y < s.GetHeight(); ++y)
        for (int x = 0; x < s.GetWidth(); ++x) out.push_back(s.GetPixelFast(x, y) & 0xFFFFFF);
    return out;
}

// The surface's pixels as rows of characters, one per pixel, for readable failures: '.' for the
// background, a letter for the listed colours, '?' for anything else.
inline std::string Picture(cSurfaceObject& s, const std::vector<OrvColour>& legend) {
    std::string out;
    const std::vector<OrvColour> p = Pixels(s);
    const int w = s.GetWidth();
    for (size_t k = 0; k < p.size(); ++k) {
        char c = '?';
        for (size_t j = 0; j < legend.size(); ++j)
            if (p[k] == (legend[j] & 0xFFFFFF)) c = j == 0 ? '.' : static_cast<char>('A' + j - 1);
        out += c;
        if ((k + 1) % w == 0) out += '\n';
    }
    return out;
}

// A picture drawn by a predicate over pixel coordinates, in the same characters.
template <class Which>
std::string Expected(int width, int height, Which which) {
    std::string out;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) out += which(x, y);
        out += '\n';
    }
    return out;
}

inline std::string DepthName(int depth) { return "depth " + std::to_string(depth); }

}  // namespace drawing_test
