// Making and freeing collision planes, their clip and origin, and every call on a window without
// planes.
#include "sprites/collision_plane_model.h"

namespace {

using namespace planetest;

TEST_F(PlaneWindow, CreatePlanesCoversTheWorkAreaAndItsMargins) {
    struct Case {
        int W, H, mx, my, planes;
    };
    const Case cases[] = {{640, 480, 0, 0, 3}, {100, 60, 7, 5, 1}, {100, 60, 16, 0, 2}, {100, 60, 17, 3, 3},
                          {1, 1, 0, 0, 1},     {0, 0, 0, 0, 3},    {33, 9, -5, -2, 3},  {100, 60, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " margins " << c.mx << "," << c.my << " planes "
                                        << c.planes);
        window.workWidth = c.W;
        window.workHeight = c.H;
        ASSERT_EQ(CreatePlanes(&window, c.mx, c.my, c.planes), 1);
        model.MakeForWindow(c.W, c.H, c.mx, c.my, c.planes);
        if (c.planes == 0) {
            EXPECT_EQ(+window.planeBuffer, nullptr) << "no planes asked for, none made";
            EXPECT_EQ(+window.obstacleOffset, -1);
            EXPECT_EQ(+window.platformOffset, -1);
            EXPECT_EQ(TestPlanePoint(&window, 0, 0, PLANE_OBSTACLE), 0);
            continue;
        }
        ASSERT_NE(+window.planeBuffer, nullptr);
        ExpectSame(window, model);
    }
    // The 640 x 480 window without margins, worked by hand.
    window.workWidth = 640;
    window.workHeight = 480;
    ASSERT_EQ(CreatePlanes(&window, 0, 0, 3), 1);
    EXPECT_EQ(+window.planeLeft, 0);
    EXPECT_EQ(+window.planeRight, 655);
    EXPECT_EQ(+window.planeTop, 0);
    EXPECT_EQ(+window.planeBottom, 479);
    EXPECT_EQ(+window.planeStride, 82);
    EXPECT_EQ(+window.planeSize, 82 * 480);
    EXPECT_EQ(+window.platformOffset, 82 * 480);
}

TEST_F(PlaneWindow, CreatePlanesRectRoundsTheLeftEdgeAndTakesTheLargerEnd) {
    struct Case {
        int l, t, r, b;
        int64_t left, right, bottom;
    };
    // A positive left edge rounds inward (up), a negative one outward; the end is at least the
    // work area's and rounds up to a whole 16 columns.
    const Case cases[] = {{0, 0, 10, 10, 0, 111, 59},       {1, 0, 10, 10, 16, 111, 59},
                          {15, 0, 10, 10, 16, 111, 59},     {16, 0, 10, 10, 16, 111, 59},
                          {17, 0, 10, 10, 32, 111, 59},     {-1, 0, 10, 10, -16, 111, 59},
                          {-15, 0, 10, 10, -32, 111, 59},   {-16, 0, 10, 10, -32, 111, 59},
                          {-17, -4, 200, 90, -32, 207, 89}, {5, 3, 101, 61, 16, 111, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.l << "," << c.t << "," << c.r << "," << c.b);
        ASSERT_EQ(CreatePlanesRect(&window, c.l, c.t, c.r, c.b, 3), 1);
        EXPECT_EQ(+window.planeLeft, c.left);
        EXPECT_EQ(+window.planeRight, c.right);
        EXPECT_EQ(+window.planeTop, c.t);
        EXPECT_EQ(+window.planeBottom, c.bottom);
        model.MakeForRect(kWorkWidth, kWorkHeight, c.l, c.t, c.r, c.b, 3);
        ExpectSame(window, model);
    }
    // Columns left of a rounded-up edge are not covered: what lands there is clipped away.
    ASSERT_EQ(CreatePlanesRect(&window, 5, 0, 10, 10, 1), 1);
    EXPECT_EQ(FillPlaneRect(&window, 5, 0, 20, 0, 1), 1);
    for (int x = 5; x <= 20; ++x) EXPECT_EQ(TestPlanePoint(&window, x, 0, PLANE_OBSTACLE), x >= 16 ? 1 : 0) << x;
    EXPECT_EQ(TestPlaneRect(&window, 5, 0, 11, 1, PLANE_OBSTACLE), 0);
}

TEST_F(PlaneWindow, OnlyTheObstaclePlaneStandsForBoth) {
    Make(PLANES_OBSTACLE);
    EXPECT_EQ(+window.obstacleOffset, 0);
    EXPECT_EQ(+window.platformOffset, 0);
    ASSERT_EQ(FillPlaneRect(&window, 3, 4, 3, 4, PLANES_OBSTACLE), 1);
    EXPECT_EQ(TestPlanePoint(&window, 3, 4, PLANE_PLATFORM), 1) << "platform tests read the obstacle plane";
    EXPECT_EQ(TestPlaneRect(&window, 0, 0, 10, 10, PLANE_PLATFORM), 1);
    // Only the platform plane: obstacle tests find no plane.
    Make(PLANES_PLATFORM);
    EXPECT_EQ(+window.obstacleOffset, -1);
    EXPECT_EQ(+window.platformOffset, 0);
    ASSERT_EQ(ClearPlanes(&window, PLANES_BOTH), 1);
    EXPECT_EQ(TestPlanePoint(&window, 3, 4, PLANE_PLATFORM), 1);
    EXPECT_EQ(TestPlanePoint(&window, 3, 4, PLANE_OBSTACLE), 0);
    EXPECT_EQ(TestPlaneRect(&window, 0, 0, 10, 10, PLANE_OBSTACLE), 0);
}

TEST_F(PlaneWindow, RefusedCreationsLeaveNoPlanes) {
    struct Case {
        const char* what;
        bool rect;
        int a, b, c, d;
    };
    const Case cases[] = {
        {"rows end above their start", true, 0, 70, 10, 10},
        {"columns end before their start", true, 300, 0, 10, 10},
        {"margins that leave no column", false, -80, 0, 0, 0},
        {"margins past the int range", false, INT32_MAX, INT32_MAX, 0, 0},
        {"more than 524272 columns", false, 300000, 0, 0, 0},
        // 65534 bytes a row: two planes of 20000 rows pass two gigabytes.
        {"two planes past the int range", true, -262128, 0, 262128, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make(PLANES_BOTH);
        const int made = c.rect ? CreatePlanesRect(&window, c.a, c.b, c.c, c.d, PLANES_BOTH)
                                : CreatePlanes(&window, c.a, c.b, PLANES_BOTH);
        EXPECT_EQ(made, 0);
        EXPECT_EQ(+window.planeBuffer, nullptr) << "the old planes are gone too";
        EXPECT_EQ(+window.obstacleOffset, -1);
        EXPECT_EQ(+window.platformOffset, -1);
        EXPECT_EQ(ClearPlanes(&window, 3), 0);
    }
    EXPECT_EQ(CreatePlanes(nullptr, 0, 0, 3), 0);
    EXPECT_EQ(CreatePlanesRect(nullptr, 0, 0, 10, 10, 3), 0);
    // The widest planes that fit: 524272 columns, one row.
    ASSERT_EQ(CreatePlanesRect(&window, -262128, 0, 262128, 1, PLANES_OBSTACLE), 1);
    EXPECT_EQ(+window.planeStride, 65534);
    ASSERT_EQ(FillPlaneRect(&window, 262127, 0, 262127, 0, 1), 1);
    EXPECT_EQ(TestPlanePoint(&window, 262127, 0, PLANE_OBSTACLE), 1);
    EXPECT_EQ(TestPlanePoint(&window, 262128, 0, PLANE_OBSTACLE), 0);
}

TEST_F(PlaneWindow, FreeingAndMakingAgainStartsClear) {
    Make(PLANES_BOTH);
    ASSERT_EQ(ClearPlanes(&window, PLANES_BOTH), 1);
    ASSERT_EQ(SetPlaneOrigin(&window, 3, -2), 1);
    Make(PLANES_BOTH);  // frees the old buffer first; the new one is clear, origins 0
    ExpectSame(window, model);
    FreePlanes(&window);
    EXPECT_EQ(+window.planeBuffer, nullptr);
    EXPECT_EQ(+window.obstacleOffset, -1);
    EXPECT_EQ(+window.platformOffset, -1);
    FreePlanes(&window);  // twice is harmless
    FreePlanes(nullptr);
}

// A clip wider than the planes is kept to the planes: nothing may write or read outside them.
TEST_F(PlaneWindow, TheClipIsKeptInsideThePlanes) {
    Make(PLANES_BOTH);
    const RECT wide = {-1000, -1000, 1000, 1000};
    ASSERT_EQ(SetPlaneClip(&window, &wide), 1);
    model.SetClip(&wide);
    ExpectSame(window, model);
    EXPECT_EQ(+window.planeClipLeft, +window.planeLeft);
    EXPECT_EQ(+window.planeClipBottom, +window.planeBottom);
    // Writes and reads past every edge, with an origin that pushes them further out.
    ASSERT_EQ(SetPlaneOrigin(&window, -9, 13), 1);
    model.originX = -9, model.originY = 13;
    EXPECT_EQ(FillPlaneRect(&window, -500, -500, 500, 500, 3), 1);
    model.Fill(-500, -500, 500, 500, 3);
    Mask big(400, 300);
    big.FillAll();
    EXPECT_EQ(StampMaskIntoPlanes(&window, big.header(), -150, -120, 3, 0), 1);
    model.Stamp(big, -150, -120, 3, 0);
    EXPECT_EQ(StampMaskEdgeIntoPlatformPlane(&window, big.header(), -150, -2), 1);
    model.StampEdge(big, -150, -2);
    ExpectSame(window, model);
    for (int y = -60; y < 120; y += 7)
        for (int x = -80; x < 200; x += 3)
            ASSERT_EQ(TestPlanePoint(&window, x, y, PLANE_PLATFORM),
                      model.InClip(x + model.originX, y + model.originY)
                          ? model.Get(1, static_cast<int>(x + model.originX - model.left),
                                      static_cast<int>(y + model.originY - model.top))
                          : 0)
                << x << "," << y;

    // A clip beside the planes keeps nothing: fills and stamps do nothing.
    const RECT beside = {2000, 0, 2100, 10};
    ASSERT_EQ(SetPlaneClip(&window, &beside), 1);
    model.SetClip(&beside);
    EXPECT_EQ(FillPlaneRect(&window, -500, -500, 500, 500, 0), 0);
    EXPECT_EQ(StampMaskIntoPlanes(&window, big.header(), -150, -120, 3, 3), 0);
    EXPECT_EQ(TestPlanePoint(&window, 2000, 5, PLANE_OBSTACLE), 0);
    ExpectSame(window, model);
    // Null brings back the whole planes.
    ASSERT_EQ(SetPlaneClip(&window, nullptr), 1);
    model.SetClip(nullptr);
    ExpectSame(window, model);
}

// Every call on a null window and on a window without a plane buffer does nothing and gives 0.
TEST_F(PlaneWindow, WithoutPlanesEveryCallDoesNothing) {
    Mask m(5, 5);
    m.FillAll();
    const uint32_t image = AddTestImage(4, 4, 1, 1);
    Sprite* sprite = CreateSprite(&window, 10, 10, image, 0, 0, 0, SPRITE_COLLIDABLE, 0);
    ASSERT_NE(sprite, nullptr);
    RECT h = {1, 2, 3, 4}, v = h;
    const RECT clip = {0, 0, 5, 5};
    for (WindowContext* w : {static_cast<WindowContext*>(nullptr), &window}) {
        SCOPED_TRACE(w ? "no buffer" : "null window");
        EXPECT_EQ(ClearPlanes(w, 3), 0);
        EXPECT_EQ(FillPlaneRect(w, 0, 0, 10, 10, 3), 0);
        EXPECT_EQ(StampMaskIntoPlanes(w, m.header(), 0, 0, 3, 3), 0);
        EXPECT_EQ(StampMaskEdgeIntoPlatformPlane(w, m.header(), 0, 0), 0);
        EXPECT_EQ(StampImageIntoPlanes(w, static_cast<int>(image), 0, 0, 3), 0);
        EXPECT_EQ(StampImageEdgeIntoPlatformPlane(w, static_cast<int>(image), 0, 0), 0);
        EXPECT_EQ(TestPlanePoint(w, 0, 0, PLANE_OBSTACLE), 0);
        EXPECT_EQ(TestPlaneRect(w, 0, 0, 10, 10, PLANE_PLATFORM), 0);
        EXPECT_EQ(TestSpriteAgainstPlane(w, sprite, 0, 10, 10, 0, 1, 1, 0, PLANE_OBSTACLE), 0);
        EXPECT_EQ(ScrollPlanes(w, 8, 8, &h, &v), 0);
        EXPECT_EQ(ScrollPlanes(w, 8, 8, nullptr, nullptr), 0);
        EXPECT_EQ(SetPlaneClip(w, &clip), 0);
        EXPECT_EQ(SetPlaneOrigin(w, 1, 1), 0);
        FreePlanes(w);
    }
    EXPECT_EQ(h.left, 1) << "strips are not written";
    EXPECT_EQ(+window.planeOriginX, 0);
    EXPECT_EQ(+window.planeClipRight, 0);
    // Planes that were made with no plane asked for have bounds but no buffer.
    ASSERT_EQ(CreatePlanes(&window, 0, 0, 0), 1);
    EXPECT_EQ(SetPlaneOrigin(&window, 1, 1), 0);
    EXPECT_EQ(FillPlaneRect(&window, 0, 0, 10, 10, 3), 0);
}

}  // namespace
