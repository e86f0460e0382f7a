// Small images for the blit tests that use only the exported interface.
#pragma once

#include <gtest/gtest.h>

#include "orvane/surface.h"

namespace blit_images {

inline cSurfaceObject* Prototype(int depth, int type = 0) {
    cSurfaceObject* p = nullptr;
    cSurfaceObject::GetSurfacePrototype(&p, depth, type, 0);
    return p;
}

// A surface object of a depth, every pixel set to one colour.
struct Image {
    cSurfaceObject s;
    Image(int depth, int width, int height, OrvColour fill = 0, int type = 0) {
        EXPECT_NE(s.Create(width, height, Prototype(depth, type)), nullptr);
        Fill(fill);
    }
    void Fill(OrvColour colour) {
        for (int y = 0; y < s.GetHeight(); ++y)
            for (int x = 0; x < s.GetWidth(); ++x) s.SetPixel(x, y, colour);
    }
    OrvColour At(int x, int y) {
        OrvColour c = 0xDEADBEEF;
        EXPECT_TRUE(s.GetPixel(x, y, &c)) << x << "," << y;
        return c;
    }
    cSurfaceImplementation* operator->() { return s.implementation; }
};

// Channels in multiples of 8 are shown exactly at 15, 16, 24 and 32 bits.
inline OrvColour Exact(int x, int y) { return ORV_RGB(8 + 8 * x, 16 + 8 * y, 200); }

}  // namespace blit_images
