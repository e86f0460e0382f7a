// Sizes that overflow 32-bit pixel arithmetic are refused with a null result and the memory
// status, never turned into a short allocation; a refused resize keeps the old pixels.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "orvane/surface.h"

namespace {

struct Size {
    int width, height;
};
constexpr Size kAbsurd[] = {{70000, 70000}, {INT_MAX, 1},    {1, INT_MAX}, {INT_MAX, INT_MAX},
                            {46341, 46341}, {0x40000000, 4}, {0, 10},      {-5, 10}};

// Every prototype that exists in this build: memory, and where GDI exists the two bitmap kinds.
std::vector<cSurfaceObject*> Prototypes(int depth) {
    std::vector<cSurfaceObject*> found;
    for (int type : {0, 2, 3}) {
        cSurfaceObject* p = nullptr;
        cSurfaceObject::GetSurfacePrototype(&p, depth, type, 0);
        if (p && p->IsValid()) found.push_back(p);
    }
    return found;
}

TEST(AbsurdSizes, CreateRefusesThem) {
    for (int depth : {8, 15, 16, 24, 32}) {
        for (cSurfaceObject* prototype : Prototypes(depth)) {
            for (Size s : kAbsurd) {
                SCOPED_TRACE("depth " + std::to_string(depth) + " type " +
                             std::to_string(prototype->implementation->GetType()) + ": " + std::to_string(s.width) +
                             " x " + std::to_string(s.height));
                EXPECT_EQ(prototype->implementation->CreateSimilar(s.width, s.height), nullptr);
                if (s.width < 1 || s.height < 1) continue;  // Create raises these to 1
                cSurfaceObject made;
                EXPECT_EQ(made.Create(s.width, s.height, prototype), nullptr);
                EXPECT_EQ(made.status, SURFACE_ERR_NOMEM);
                EXPECT_FALSE(made.IsValid());
            }
        }
    }
}

TEST(AbsurdSizes, ARefusedResizeKeepsTheSurface) {
    cSurfaceObject s;
    ASSERT_NE(s.Create(4, 4, Prototypes(32)[0]), nullptr);
    s.SetPixel(3, 3, 0x00123456);
    for (Size size : kAbsurd) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        EXPECT_FALSE(s.implementation->Resize(size.width, size.height));
        EXPECT_EQ(s.GetWidth(), 4);
        EXPECT_EQ(s.GetHeight(), 4);
        EXPECT_EQ(s.GetPixelFast(3, 3), 0x00123456u);
    }
}

}  // namespace
