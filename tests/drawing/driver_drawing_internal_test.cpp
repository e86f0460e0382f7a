// What the drawing code hands to a display driver's surface: its own lines and its gradients.
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "orvane/fills.h"
#include "orvane/surface.h"

namespace {

// A driver surface of driver code 5 that draws lines and gradients itself and records the calls.
class DrivenSurface : public cSurfaceImplementation {
public:
    // The corners are copied by value, so a recorded call can still be checked after the caller's
    // array is gone.
    struct Gradient {
        int x, y, width, height;
        OrvColour corners[4];
        uint32_t value;
    };
    std::vector<Gradient> gradients;
    std::vector<std::vector<int>> lines;

    // The fields are set directly instead of through Create, which gives a 64 x 64 surface of
    // depth 32 with no pixel memory set up here.
    DrivenSurface() {
        width = 64;
        height = 64;
        clipRight = clipBottom = 64;
        SetFormat(32);
    }
    // Bit 0 of flags asks for the memory as well as the destruction. The object must then come
    // from plain new, as it does in the test below.
    cSurfaceImplementation* DeletingDestructor(unsigned flags) override {
        this->~DrivenSurface();
        if (flags & 1) ::operator delete(this);
        return this;
    }
    cSurfaceImplementation* CreateSimilar(int, int) override { return nullptr; }
    int GetType() override { return SURFACE_TYPE_DRIVER5_SCREEN; }
    int FillGradientDriver(int x, int y, int w, int h, const OrvColour* corners, uint32_t value) override {
        gradients.push_back({x, y, w, h, {corners[0], corners[1], corners[2], corners[3]}, value});
        return 1;
    }
    BOOL SupportsLines() override { return 1; }
    BOOL DrawLineDriver(int x1, int y1, int x2, int y2, int thickness, OrvColour colour) override {
        lines.push_back({x1, y1, x2, y2, thickness, static_cast<int>(colour)});
        // 7 is neither 0 nor 1, so the test can tell an answer passed through unchanged from one
        // reduced to true or false.
        return 7;
    }
};

TEST(DriverDrawing, DriversDrawTheirOwnLinesAndGradients) {
    cSurfaceObject s;
    auto* driven = new DrivenSurface();
    // The raw pointer stays in use after this call to read the records, so the surface must keep
    // this very object as its implementation.
    cSurfaceObject::SetImplementation(&s, driven);
    ASSERT_EQ(s.GetDriverCode(), 5);
    s.SetOrigin(10, 20);

    EXPECT_EQ(s.DrawLine(1, 2, 3, 4, 5, 0xABCDEF), 7) << "the driver's answer";
    ASSERT_EQ(driven->lines.size(), 1u);
    EXPECT_EQ(driven->lines[0], (std::vector<int>{1, 2, 3, 4, 5, 0xABCDEF})) << "logical coordinates, unchanged";

    CFillDir vertical(0x111111, 0x222222, 1, 0, 0), horizontal(0x111111, 0x222222, 0, 0, 0);
    EXPECT_TRUE(s.FillRectWith(15, 25, 30, 8, &vertical));
    // FillSurface starts at logical (0, 0), so the origin (10, 20) turns into driver position
    // (-10, -20). The size 40 x 50 arrives whole, not cut at the surface's edge.
    EXPECT_TRUE(horizontal.FillSurface(&s, 40, 50, 0));
    ASSERT_EQ(driven->gradients.size(), 2u);
    const DrivenSurface::Gradient& a = driven->gradients[0];
    EXPECT_EQ(a.x, 5) << "the surface object takes off its origin";
    EXPECT_EQ(a.y, 5);
    EXPECT_EQ(a.width, 30);
    EXPECT_EQ(a.height, 8);
    // Top-left, top-right, bottom-right, bottom-left.
    EXPECT_EQ(std::vector<OrvColour>(a.corners, a.corners + 4),
              (std::vector<OrvColour>{0x111111, 0x111111, 0x222222, 0x222222}));
    const DrivenSurface::Gradient& b = driven->gradients[1];
    EXPECT_EQ(b.x, -10);
    EXPECT_EQ(b.y, -20);
    EXPECT_EQ(b.width, 40);
    EXPECT_EQ(b.height, 50);
    // The third constructor argument is 0 here, so the colours change from left to right: both
    // left corners, first and last in the order, take the first colour.
    EXPECT_EQ(std::vector<OrvColour>(b.corners, b.corners + 4),
              (std::vector<OrvColour>{0x111111, 0x222222, 0x222222, 0x111111}));
}

}  // namespace
