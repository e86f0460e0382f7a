// What is seen is what collides: an image drawn turned and scaled about its hot spot by the
// placed rotation shows a solid pixel at exactly the points where the transformed mask tests
// find its mask, at several angles, scales, hot spots and depths. The mask tests' truncating
// mapping also reaches a little past the turned box (blit/rotation_geometry.h); no drawing into
// that box can show those points, so they are pinned to lie within one scaled pixel and one more
// of it.
#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <random>
#include <vector>

#include "blit/rotate_placed.h"
#include "orvane/masks.h"
#include "orvane/rotation.h"
#include "masks/mask_tests.h"

namespace {

constexpr OrvColour kTransparent = ORV_RGB(0xF0, 0x08, 0xF0);

cSurfaceObject* Prototype(int depth) {
    cSurfaceObject* p = nullptr;
    cSurfaceObject::GetSurfacePrototype(&p, depth, 0, 0);
    return p;
}

struct Image {
    cSurfaceObject s;
    int bytes;
    Image(int depth, int w, int h) : bytes((depth + 7) / 8) {
        EXPECT_NE(s.Create(w, h, Prototype(depth)), nullptr);
        s.SetTransparentColour(kTransparent);
    }
    uint8_t* At(int x, int y) { return s.implementation->firstRow + y * s.implementation->rowStep + x * bytes; }
    uint32_t Get(int x, int y) {
        uint32_t v = 0;
        memcpy(&v, At(x, y), bytes);
        return v;
    }
    void Set(int x, int y, uint32_t v) { memcpy(At(x, y), &v, bytes); }
};

// A mask block built from a surface, with its hot spot.
std::vector<uint8_t> MaskOf(cSurfaceObject& s, int hx, int hy) {
    std::vector<uint8_t> block(static_cast<size_t>(s.BuildCollisionMask(nullptr, 0)));
    EXPECT_GT(s.BuildCollisionMask(reinterpret_cast<CollisionMask*>(block.data()), 0), 0);
    CollisionMask* m = reinterpret_cast<CollisionMask*>(block.data());
    m->hotSpotX = hx;
    m->hotSpotY = hy;
    return block;
}

TEST(SeenEqualsCollides, TurnedAndScaledImagesShowTheirMasks) {
    const float angles[] = {30, 45, 90, 180, 270, -90, 359.9f, 12.5f, 200};
    struct Scale {
        float x, y;
    } scales[] = {{1, 1}, {2, 2}, {0.5f, 0.5f}, {1.5f, 0.75f}};
    struct Shape {
        int w, h, hx, hy;
    } shapes[] = {{13, 7, 6, 3}, {20, 11, 0, 0}, {9, 16, 8, 15}};
    const uint8_t probe[2] = {1, 0};  // a 1 x 1 mask with its pixel set
    std::mt19937 rng(51);
    for (int depth : {8, 16, 32})
        for (Shape shape : shapes) {
            Image src(depth, shape.w, shape.h);
            const uint32_t clear = src.s.GetTransparentPixel();
            // A third of the pixels transparent; the others anything else (the mask compares
            // whole stored values, as the seen test below does).
            const uint32_t valueMask = depth == 32 ? 0xFFFFFFFFu : (1u << depth / 8 * 8) - 1;
            for (int y = 0; y < shape.h; ++y)
                for (int x = 0; x < shape.w; ++x) {
                    uint32_t v = static_cast<uint32_t>(rng()) & valueMask;
                    if (v == clear) v ^= 1;
                    src.Set(x, y, rng() % 3 == 0 ? clear : v);
                }
            std::vector<uint8_t> block = MaskOf(src.s, shape.hx, shape.hy);
            const CollisionMask* mask = reinterpret_cast<const CollisionMask*>(block.data());
            for (float angle : angles)
                for (Scale sc : scales) {
                    // The sprite's box: the scaled size and hot spot, turned.
                    RECT box = {0, 0, static_cast<int>(shape.w * sc.x), static_cast<int>(shape.h * sc.y)};
                    POINT hot = {static_cast<int>(shape.hx * sc.x), static_cast<int>(shape.hy * sc.y)};
                    RotateRect(&box, &hot, nullptr, angle);
                    if (box.right <= 0 || box.bottom <= 0) continue;
                    Image cache(depth, box.right, box.bottom);
                    for (int y = 0; y < box.bottom; ++y)
                        for (int x = 0; x < box.right; ++x) cache.Set(x, y, clear);
                    const orv::PlacedTurn turn = {shape.hx, shape.hy, sc.x, sc.y, angle, hot.x, hot.y};
                    ASSERT_TRUE(orv::RotatePlaced(src.s.implementation, cache.s.implementation, turn));

                    // The hot spot placed at (px, py) on a screen: the cache's top-left lies at
                    // (px - hot.x, py - hot.y).
                    const int px = 40, py = 30, left = px - hot.x, top = py - hot.y;
                    SCOPED_TRACE(testing::Message() << "depth " << depth << " " << shape.w << "x" << shape.h
                                                    << " angle " << angle << " scale " << sc.x << "," << sc.y);
                    // Beyond the box the mapping reaches at most one scaled source pixel, and one
                    // more for the truncated box.
                    const int reach = static_cast<int>(ceilf(sc.x > sc.y ? sc.x : sc.y)) + 1;
                    int shown = 0;
                    for (int Y = top - reach - 1; Y < top + box.bottom + reach + 1; ++Y)
                        for (int X = left - reach - 1; X < left + box.right + reach + 1; ++X) {
                            const bool inBox = X >= left && Y >= top && X < left + box.right && Y < top + box.bottom;
                            const bool seen = inBox && cache.Get(X - left, Y - top) != clear;
                            const bool hit =
                                TestMaskMaskTransformed(probe, COLLISION_MASK_BITS(mask), X, Y, 1, 1, px, py, shape.hx,
                                                        shape.hy, shape.w, shape.h, sc.x, sc.y, angle, 0) != 0;
                            ASSERT_EQ(orv::TestTransformedMaskPoint(mask, sc.x, sc.y, angle, X - px, Y - py) != 0, hit)
                                << X << "," << Y;
                            if (inBox) {
                                ASSERT_EQ(seen, hit) << "screen point " << X << "," << Y;
                            } else if (hit) {
                                const bool nearBox = X >= left - reach && Y >= top - reach &&
                                                     X < left + box.right + reach && Y < top + box.bottom + reach;
                                ASSERT_TRUE(nearBox) << "screen point " << X << "," << Y;
                            }
                            shown += seen;
                        }
                    EXPECT_GT(shown, 0);
                }
        }
}

}  // namespace
