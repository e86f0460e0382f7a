// Sizes that overflow 32-bit pixel and alpha arithmetic are refused before anything is allocated,
// in the classes the exported interface cannot reach with such sizes.
#include <gtest/gtest.h>

#include <climits>

#include "surface/surface_classes.h"

namespace {

// One table of sizes drives the first two tests, which put each size to the internal classes
// directly and expect null. The third goes through cSurfaceObject with three oversized requests of
// its own, where a refusal must also show in the status and leave the object invalid.
struct Size {
    int width, height;
};
// 46341 is the smallest side whose square (2147488281) exceeds INT_MAX. 70000 x 70000 wraps to
// 605032704, still positive, so a sign check on the product would miss it; 0x40000000 x 4 wraps to
// 0.
constexpr Size kAbsurd[] = {{70000, 70000}, {INT_MAX, 1},    {1, INT_MAX}, {INT_MAX, INT_MAX},
                            {46341, 46341}, {0x40000000, 4}, {0, 10},      {10, 0},
                            {-5, 10}};

TEST(AbsurdSizes, AlphaPlanesOfHugeImplementationsAreRefused) {
    uint8_t pixel = 0;
    for (Size s : kAbsurd) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        // A view takes its size from the caller and holds no allocation of its own.
        cAlphaBufferSurface view(&pixel, s.width, s.height, 1);
        // The view claims a huge size over a single byte, so the refusal must come before any
        // pixel is touched. The fields checked next must show no trace of a half-made plane.
        EXPECT_EQ(view.CreateAlphaBuffer(), nullptr);
        EXPECT_EQ(view.alphaBase, nullptr);
        EXPECT_EQ(view.alphaPitch, 0);
        EXPECT_EQ(view.flags & SURFACE_FLAG_OWNS_ALPHA, 0u);
        EXPECT_EQ(view.SetAlphaChannel(&pixel, 1), 0);
    }
}

TEST(AbsurdSizes, CreateSimilarOfEveryMemoryClassRefusesThem) {
    cAlphaBufferSurface grey;
    ASSERT_TRUE(grey.InitPrototype(8));
    for (int depth : {8, 15, 16, 24, 32}) {
        cImageSurface image;
        image.SetFormat(depth);
        cBufferSurface buffer;
        ASSERT_TRUE(buffer.InitPrototype(depth));
        for (Size s : kAbsurd) {
            SCOPED_TRACE("depth " + std::to_string(depth) + ": " + std::to_string(s.width) + " x " +
                         std::to_string(s.height));
            EXPECT_EQ(image.CreateSimilar(s.width, s.height), nullptr);
            EXPECT_EQ(buffer.CreateSimilar(s.width, s.height), nullptr);
            // grey is prepared for depth 8 only, so it takes part in that one pass.
            if (depth == 8) {
                EXPECT_EQ(grey.CreateSimilar(s.width, s.height), nullptr);
            }
        }
    }
}

TEST(AbsurdSizes, CopyFromRefusesThem) {
    cSurfaceObject* prototype = nullptr;
    cSurfaceObject::GetSurfacePrototype(&prototype, 32, 0, 0);
    cSurfaceObject source, copy;
    ASSERT_NE(source.Create(3, 3, prototype), nullptr);
    for (Size s : {Size{70000, 70000}, Size{INT_MAX, 2}, Size{3, INT_MAX}}) {
        EXPECT_EQ(copy.CopyFrom(&source, s.width, s.height), nullptr);
        EXPECT_EQ(copy.status, SURFACE_ERR_NOMEM);
        EXPECT_FALSE(copy.IsValid());
    }
}

}  // namespace
