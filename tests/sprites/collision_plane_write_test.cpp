// Clearing, filling and stamping the planes, against the pixel model.
#include <string.h>

#include "sprites/collision_plane_model.h"

namespace {

using namespace planetest;

// Random writes with random clips and origins: after each, every pixel of both planes agrees.
TEST_F(PlaneWindow, RandomWritesMatchTheModel) {
    std::mt19937 rng(7);
    auto any = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    for (int planes : {PLANES_OBSTACLE, PLANES_PLATFORM, PLANES_BOTH}) {
        SCOPED_TRACE(testing::Message() << "planes " << planes);
        Make(planes);
        for (int step = 0; step < 300; ++step) {
            SCOPED_TRACE(testing::Message() << "step " << step);
            const int op = any(0, 9);
            if (op == 0) {
                const int values = any(0, 3);
                ASSERT_EQ(ClearPlanes(&window, values), 1);
                model.Clear(values);
            } else if (op <= 2) {
                // Rectangles of every kind: inside, across the edges, one pixel, inverted.
                const int l = any(-40, 160), t = any(-30, 90), r = l + any(-3, 70), b = t + any(-3, 40);
                const int values = any(0, 3);
                ASSERT_EQ(FillPlaneRect(&window, l, t, r, b, values), model.Fill(l, t, r, b, values) ? 1 : 0)
                    << l << "," << t << "," << r << "," << b;
            } else if (op <= 5) {
                const Mask m = RandomMask(rng, op == 5 ? 70 : 20, 20, 0.5);
                const int x = any(-40, 150), y = any(-30, 80), sel = any(0, 3), values = any(0, 3);
                StampMaskIntoPlanes(&window, m.header(), x, y, sel, values);
                model.Stamp(m, x, y, sel, values);
            } else if (op == 6) {
                Mask m = RandomMask(rng, 40, 14, 0.3);
                const int x = any(-40, 150), y = any(-30, 80);
                EXPECT_EQ(StampMaskEdgeIntoPlatformPlane(&window, m.header(), x, y), 1);
                model.StampEdge(m, x, y);
            } else if (op == 7) {
                if (any(0, 4) == 0) {
                    ASSERT_EQ(SetPlaneClip(&window, nullptr), 1);
                    model.SetClip(nullptr);
                } else {
                    const RECT c = {any(-40, 120), any(-30, 60), any(-10, 180), any(-10, 90)};
                    ASSERT_EQ(SetPlaneClip(&window, &c), 1);
                    model.SetClip(&c);
                }
            } else if (op == 8) {
                const int ox = any(-20, 20), oy = any(-10, 10);
                ASSERT_EQ(SetPlaneOrigin(&window, ox, oy), 1);
                model.originX = ox, model.originY = oy;
            } else {
                // Masks whose width is a whole number of words, or one pixel past it.
                Mask m(any(0, 1) ? 32 : 33, any(1, 9));
                m.Fill(rng, 0.7);
                const int x = any(-20, 120), y = any(-10, 60), values = any(0, 3);
                StampMaskIntoPlanes(&window, m.header(), x, y, PLANES_BOTH, values);
                model.Stamp(m, x, y, PLANES_BOTH, values);
            }
            ExpectSame(window, model);
            if (HasFatalFailure()) return;
        }
    }
}

// Stamping a mask with values 1 and then 0 leaves the plane as before wherever the mask is set,
// and the rest of the plane untouched.
TEST_F(PlaneWindow, StampingAndUnstampingClearsOnlyUnderTheMask) {
    std::mt19937 rng(3);
    Make(PLANES_OBSTACLE);
    Mask background(144, 70);
    background.Fill(rng, 0.4);
    StampMaskIntoPlanes(&window, background.header(), -16, -5, PLANES_OBSTACLE, PLANES_OBSTACLE);
    model.Stamp(background, -16, -5, PLANES_OBSTACLE, PLANES_OBSTACLE);
    const Mask m = RandomMask(rng, 50, 30, 0.5);
    ASSERT_EQ(StampMaskIntoPlanes(&window, m.header(), 11, 13, PLANES_OBSTACLE, PLANES_OBSTACLE), 1);
    ASSERT_EQ(StampMaskIntoPlanes(&window, m.header(), 11, 13, PLANES_OBSTACLE, 0), 1);
    model.Stamp(m, 11, 13, PLANES_OBSTACLE, 0);
    ExpectSame(window, model);
    for (int v = 0; v < m.h(); ++v)
        for (int u = 0; u < m.w(); ++u)
            if (m.Get(u, v)) {
                ASSERT_EQ(TestPlanePoint(&window, 11 + u, 13 + v, PLANE_OBSTACLE), 0);
            }
}

// One plane standing for both is written once: a stamp of both planes with the obstacle value
// set sets it (the platform value does not clear it again), a write of the platform alone uses
// the platform value.
TEST_F(PlaneWindow, ASharedPlaneTakesTheObstacleValue) {
    Make(PLANES_OBSTACLE);
    Mask m(9, 4);
    m.FillAll();
    ASSERT_EQ(StampMaskIntoPlanes(&window, m.header(), 2, 2, PLANES_BOTH, PLANES_OBSTACLE), 1);
    EXPECT_EQ(TestPlanePoint(&window, 5, 3, PLANE_OBSTACLE), 1);
    EXPECT_EQ(TestPlanePoint(&window, 5, 3, PLANE_PLATFORM), 1);
    ASSERT_EQ(StampMaskIntoPlanes(&window, m.header(), 2, 2, PLANES_PLATFORM, PLANES_OBSTACLE), 1);
    EXPECT_EQ(TestPlanePoint(&window, 5, 3, PLANE_OBSTACLE), 0) << "the platform value (clear) applies";
    ASSERT_EQ(ClearPlanes(&window, PLANES_OBSTACLE), 1);
    EXPECT_EQ(TestPlaneRect(&window, -16, -5, 144, 70, PLANE_OBSTACLE), 1);
    EXPECT_EQ(TestPlanePoint(&window, -16, -5, PLANE_OBSTACLE), 1) << "all ones";
    ASSERT_EQ(FillPlaneRect(&window, 0, 0, 3, 3, PLANES_PLATFORM), 1);
    EXPECT_EQ(TestPlanePoint(&window, 1, 1, PLANE_OBSTACLE), 0) << "the obstacle value (clear) applies";
    // Stamping only the obstacle plane into a window without one does nothing.
    Make(PLANES_PLATFORM);
    EXPECT_EQ(StampMaskIntoPlanes(&window, m.header(), 2, 2, PLANES_OBSTACLE, PLANES_BOTH), 0);
    EXPECT_EQ(TestPlaneRect(&window, -16, -5, 144, 70, PLANE_PLATFORM), 0);
}

// The top edge of a mask: six rows from each column's first set pixel, copied exactly, rows above
// the clip using up the six, rows below it left alone.
TEST_F(PlaneWindow, EdgesCopySixRowsFromTheTopOfEachColumn) {
    Make(PLANES_BOTH);
    Mask m(3, 12);
    for (int v : {2, 3, 5, 6, 7, 8, 9, 10}) m.Set(0, v);  // a gap at row 4 is copied as clear
    for (int v = 0; v < 12; ++v) m.Set(1, v);
    // Column 2 is empty: nothing is written there.
    ASSERT_EQ(FillPlaneRect(&window, 0, 0, 20, 20, PLANES_PLATFORM), 1);
    ASSERT_EQ(StampMaskEdgeIntoPlatformPlane(&window, m.header(), 4, 1), 1);
    for (int y = 0; y < 20; ++y) {
        const bool inEdge0 = y >= 3 && y <= 8;
        EXPECT_EQ(TestPlanePoint(&window, 4, y, PLANE_PLATFORM), inEdge0 ? (y == 5 ? 0 : 1) : 1) << y;
        EXPECT_EQ(TestPlanePoint(&window, 5, y, PLANE_PLATFORM), 1) << y;
        EXPECT_EQ(TestPlanePoint(&window, 6, y, PLANE_PLATFORM), 1) << y;
        EXPECT_EQ(TestPlanePoint(&window, 4, y, PLANE_OBSTACLE), 0) << "only the platform plane";
    }
    ASSERT_EQ(ClearPlanes(&window, 0), 1);
    // A clip starting at row 4 (window row 3 + 1): rows 1..3 of column 1 count but are not written.
    const RECT clip = {-16, 4, 143, 5};
    ASSERT_EQ(SetPlaneClip(&window, &clip), 1);
    ASSERT_EQ(StampMaskEdgeIntoPlatformPlane(&window, m.header(), 4, 1), 1);
    for (int y = 0; y < 20; ++y)
        EXPECT_EQ(TestPlaneRect(&window, 5, y, 1, 1, PLANE_PLATFORM), y == 4 || y == 5 ? 1 : 0) << y;
    // A clip ending at plane column 120 or before reaches 16 columns further.
    ASSERT_EQ(ClearPlanes(&window, 0), 1);
    const RECT narrow = {-16, -5, 90, 64};  // plane column 106
    ASSERT_EQ(SetPlaneClip(&window, &narrow), 1);
    Mask row(60, 1);
    for (int u = 0; u < 60; ++u) row.Set(u, 0);
    ASSERT_EQ(StampMaskEdgeIntoPlatformPlane(&window, row.header(), 60, 0), 1);
    for (int x = 58; x < 122; ++x)
        EXPECT_EQ(TestPlaneRect(&window, x, 0, 1, 1, PLANE_PLATFORM), x >= 60 && x <= 106 ? 1 : 0) << x;
    // Without a platform plane, or with no usable mask, nothing happens.
    Mask empty(0, 0);
    EXPECT_EQ(StampMaskEdgeIntoPlatformPlane(&window, empty.header(), 0, 0), 0);
    EXPECT_EQ(StampMaskEdgeIntoPlatformPlane(&window, nullptr, 0, 0), 0);
    EXPECT_EQ(StampMaskIntoPlanes(&window, empty.header(), 0, 0, 3, 3), 0);
    EXPECT_EQ(StampMaskIntoPlanes(&window, nullptr, 0, 0, 3, 3), 0);
}

// Bank images stamp their full masks, placed by the top-left corner.
TEST_F(PlaneWindow, ImagesStampTheirMasks) {
    std::mt19937 rng(5);
    Make(PLANES_BOTH);
    constexpr int w = 23, h = 9;
    constexpr OrvColour key = ORV_RGB(0xF8, 0x00, 0x08);
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    Mask solid(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool on = rng() % 3 != 0;
            uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
            const uint8_t keyBytes[4] = {0x08, 0x00, 0xF8, 0x00}, paint[4] = {0x40, 0x80, 0x20, 0x00};
            memcpy(p, on ? paint : keyBytes, 4);
            if (on) solid.Set(x, y);
        }
    const int image = AddImage(&app, w, h, 4, 2, 0, 0, key, ORV_CODE_32BIT, pixels.data(), nullptr);
    ASSERT_GT(image, 0);
    ASSERT_EQ(StampImageIntoPlanes(&window, image, 10, 20, PLANES_PLATFORM), 1);
    model.Stamp(solid, 10, 20, PLANES_BOTH, PLANES_PLATFORM);
    ExpectSame(window, model);
    ASSERT_EQ(StampImageEdgeIntoPlatformPlane(&window, image, 50, 1), 1);
    model.StampEdge(solid, 50, 1);
    ExpectSame(window, model);
    EXPECT_EQ(StampImageIntoPlanes(&window, image + 1, 0, 0, 3), 0) << "no such image";
    EXPECT_EQ(StampImageEdgeIntoPlatformPlane(&window, 0, 0, 0), 0);
}

}  // namespace
