// The geometry of turned boxes: GetRotatedSize and RotateRect against hand-worked values and
// against corners mapped here with (x cos + y sin, y cos - x sin) and truncated.
#include <gtest/gtest.h>
#include <math.h>

#include <algorithm>

#include "blit/rotate_test_images.h"
#include "orvane/rotation.h"

namespace {

using rotate_test::CosSin;

struct Box {
    int width, height, hotX, hotY, actionX, actionY;
};

// The turned box of (0, 0, right, bottom) around its hot spot, from its three corners and the
// fourth completing the parallelogram.
Box ReferenceTurn(int right, int bottom, int hx, int hy, int ax, int ay, float angle) {
    float c, s;
    CosSin(angle, &c, &s);
    auto map = [&](double x, double y, int* X, int* Y) {
        *X = static_cast<int>(x * c + y * s);
        *Y = static_cast<int>(y * c - x * s);
    };
    int X[4], Y[4];
    map(-hx, -hy, &X[0], &Y[0]);
    map(right - hx, -hy, &X[1], &Y[1]);
    map(right - hx, bottom - hy, &X[2], &Y[2]);
    X[3] = X[0] + X[2] - X[1];
    Y[3] = Y[0] + Y[2] - Y[1];
    int minX = X[0], maxX = X[0], minY = Y[0], maxY = Y[0];
    for (int k = 1; k < 4; ++k) {
        minX = std::min(minX, X[k]), maxX = std::max(maxX, X[k]);
        minY = std::min(minY, Y[k]), maxY = std::max(maxY, Y[k]);
    }
    int px, py;
    map(ax - hx, ay - hy, &px, &py);
    return {maxX - minX, maxY - minY, -minX, -minY, px - minX, py - minY};
}

TEST(RotatedSize, HandWorkedAndMappedSizes) {
    struct Case {
        int w, h;
        float angle;
        int rw, rh;  // -1: from the mapped corners
    } cases[] = {
        {100, 50, 90, 50, 100},   {100, 50, 270, 50, 100},   {100, 50, 180, 100, 50}, {100, 50, 0, 100, 50},
        {100, 50, -90, 50, 100},  {100, 50, 45, 106, 105},  // corners truncated before the bounds
        {100, 100, 30, 136, 136}, {100, 50, 359.9f, -1, -1}, {37, 5, 30, -1, -1},     {1, 1, 45, -1, -1},
        {64, 3, -30, -1, -1},     {9, 200, 123.5f, -1, -1},
    };
    for (const Case& k : cases) {
        int w = k.w, h = k.h;
        cSurfaceObject::GetRotatedSize(&w, &h, k.angle);
        Box ref = ReferenceTurn(k.w, k.h, 0, 0, 0, 0, k.angle);
        EXPECT_EQ(w, k.rw >= 0 ? k.rw : ref.width) << k.w << "x" << k.h << " at " << k.angle;
        EXPECT_EQ(h, k.rh >= 0 ? k.rh : ref.height) << k.w << "x" << k.h << " at " << k.angle;
    }
    int h = 5;
    cSurfaceObject::GetRotatedSize(nullptr, &h, 30);  // nothing to do, nothing touched
    EXPECT_EQ(h, 5);
}

TEST(RotateRect, HotSpotAndActionPoint) {
    // A 10 x 10 box turned by 90 about its centre keeps its size and hot spot; the action point
    // (2, -3) from the hot spot goes to (-3, -2).
    RECT r = {0, 0, 10, 10};
    POINT hot = {5, 5}, action = {7, 2};
    EXPECT_EQ(RotateRect(&r, &hot, &action, 90), &r);
    EXPECT_EQ(r.right, 10);
    EXPECT_EQ(r.bottom, 10);
    EXPECT_EQ(hot.x, 5);
    EXPECT_EQ(hot.y, 5);
    EXPECT_EQ(action.x, 2);
    EXPECT_EQ(action.y, 3);

    struct Case {
        RECT rect;
        int hx, hy, ax, ay;
        float angle;
    } cases[] = {
        {{0, 0, 37, 5}, 3, 2, 30, 4, 30},       {{0, 0, 20, 12}, 10, 6, 0, 0, 45},
        {{3, 4, 20, 12}, 0, 0, 19, 11, 359.9f}, {{0, 0, 64, 64}, 32, 60, 5, 5, -30},
        {{0, 0, 9, 17}, 8, 16, 4, 4, 180},      {{0, 0, 9, 17}, 1, 2, 3, 4, 270},
        {{0, 0, 5, 5}, 0, 0, 0, 0, 0},          {{0, 0, 33, 7}, 40, -3, -8, 9, 77.25f},
    };
    for (const Case& k : cases) {
        RECT turned = k.rect;
        POINT h = {k.hx, k.hy}, a = {k.ax, k.ay};
        RotateRect(&turned, &h, &a, k.angle);
        // The size counts from 0, not from left and top, which stay.
        Box ref = ReferenceTurn(k.rect.right, k.rect.bottom, k.hx, k.hy, k.ax, k.ay, k.angle);
        EXPECT_EQ(turned.left, k.rect.left);
        EXPECT_EQ(turned.top, k.rect.top);
        EXPECT_EQ(turned.right, ref.width) << k.angle;
        EXPECT_EQ(turned.bottom, ref.height) << k.angle;
        EXPECT_EQ(h.x, ref.hotX) << k.angle;
        EXPECT_EQ(h.y, ref.hotY) << k.angle;
        EXPECT_EQ(a.x, ref.actionX) << k.angle;
        EXPECT_EQ(a.y, ref.actionY) << k.angle;

        // Without a hot spot the box turns about (0, 0); without an action point nothing else moves.
        RECT plain = k.rect;
        RotateRect(&plain, nullptr, nullptr, k.angle);
        Box about0 = ReferenceTurn(k.rect.right, k.rect.bottom, 0, 0, 0, 0, k.angle);
        EXPECT_EQ(plain.right, about0.width);
        EXPECT_EQ(plain.bottom, about0.height);
    }
    EXPECT_EQ(RotateRect(nullptr, nullptr, nullptr, 30), nullptr);
}

// Callers' boxes may be absurd: the result saturates instead of wrapping.
TEST(RotateRect, HugeBoxesStayInRange) {
    RECT r = {0, 0, 2000000000, 2000000000};
    POINT hot = {-2000000000, -2000000000};
    RotateRect(&r, &hot, nullptr, 45);
    EXPECT_GE(r.right, 0);
    EXPECT_GE(r.bottom, 0);
}

}  // namespace
