// The rotated and scaled tests: a mask or a solid rectangle placed with a hot spot, a scale and an
// angle, against an upright mask or a rectangle, and the point tests of sprite queries.
#include <math.h>
#include <atomic>
#include <string.h>

#include "masks/mask_placement_scan.h"
#include "masks/mask_tests.h"

namespace orv::masks {
namespace {

bool UsableScale(float scale) { return (scale > 0 || scale < 0) && isfinite(scale); }

// TurnOf for angles that come back call after call (one sprite tested against many): the sine and
// cosine cost more than a small test, so the last angle's are kept. One record for every thread,
// taken with a flag rather than kept per thread: per-thread storage may allocate on first use, and
// the tests allocate nothing. A thread that finds it taken computes its own.
struct TurnMemo {
    std::atomic<bool> busy{false};
    float angle = 0;
    Turn turn = {1, 0};
};

Turn RememberedTurnOf(float angle) {
    static TurnMemo memo;  // constant-initialised: no guard, no allocation
    if (memo.busy.exchange(true, std::memory_order_acquire)) return TurnOf(angle);
    if (memcmp(&angle, &memo.angle, sizeof angle) != 0) {
        memo.turn = TurnOf(angle);
        memo.angle = angle;
    }
    const Turn turn = memo.turn;
    memo.busy.store(false, std::memory_order_release);
    return turn;
}

bool FitsInt(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// B upright at scale 1: its top-left is a whole pixel, so the plain untransformed tests answer.
int UprightUnscaled(const uint8_t* bitsA, const uint8_t* bitsB, int wA, int hA, int64_t left, int64_t top, int wB,
                    int hB, int footHeight, bool* answered) {
    int64_t bottom = top + hB;
    if (footHeight > 0 && bottom - footHeight > top) top = bottom - footHeight;
    *answered = FitsInt(left) && FitsInt(top) && FitsInt(bottom);
    if (!*answered) return 0;
    int rows = static_cast<int>(bottom - top);
    if (!bitsB) return TestMaskRectFast(bitsA, wA, hA, static_cast<int>(left), static_cast<int>(top), wB, rows);
    // Only B's rows from `top` on take part: start B there.
    int skipped = static_cast<int>(top - (bottom - hB));
    return TestMaskMaskFast(bitsA, bitsB + static_cast<intptr_t>(skipped) * MaskStride(wB), 0, 0, wA, hA,
                            static_cast<int>(left), static_cast<int>(top), wB, rows);
}

// One screen axis of a quarter-turned or upright placement: the pixel indices origin +
// trunc(d * coefficient / scale) for d from d0 to d1, as a closed range.
void AxisIndices(double d0, double d1, double coefficient, double scale, int origin, int64_t* low, int64_t* high) {
    auto at = [&](double d) {
        double q = d * coefficient / scale;
        q = q < -1e12 ? -1e12 : (q > 1e12 ? 1e12 : q);
        return int64_t{origin} + static_cast<int64_t>(q);
    };
    int64_t a = at(d0), b = at(d1);
    *low = a < b ? a : b;
    *high = a < b ? b : a;
}

// A quarter turn or none with both scales at least 1 shows every mask pixel between the ones its
// edges show, one axis per screen axis: the rectangle maps to a mask rectangle.
int SeparableMaskRect(const CollisionMask* mask, const Turn& t, double sx, double sy, double dx0, double dx1,
                      double dy0, double dy1) {
    int64_t u0, u1, v0, v1;
    if (t.sin == 0) {
        AxisIndices(dx0, dx1, t.cos, sx, mask->hotSpotX, &u0, &u1);
        AxisIndices(dy0, dy1, t.cos, sy, mask->hotSpotY, &v0, &v1);
    } else {
        AxisIndices(dy0, dy1, -t.sin, sx, mask->hotSpotX, &u0, &u1);
        AxisIndices(dx0, dx1, t.sin, sy, mask->hotSpotY, &v0, &v1);
    }
    u0 = u0 < -1 ? -1 : u0, v0 = v0 < -1 ? -1 : v0;
    u1 = u1 > mask->width ? mask->width : u1, v1 = v1 > mask->height ? mask->height : v1;
    if (u0 > u1 || v0 > v1) return 0;
    return TestMaskRectFast(COLLISION_MASK_BITS(mask), mask->width, mask->height, static_cast<int>(u0),
                            static_cast<int>(v0), static_cast<int>(u1 - u0 + 1), static_cast<int>(v1 - v0 + 1));
}

}  // namespace

int TestMaskMaskTransformedWith(bool fast, const uint8_t* bitsA, const uint8_t* bitsB, int xA, int yA, int wA, int hA,
                                int xB, int yB, int hxB, int hyB, int wB, int hB, float sx, float sy, float angle,
                                int footHeight) {
    if (!bitsA || wA <= 0 || hA <= 0 || wB <= 0 || hB <= 0) return 0;
    if (!UsableScale(sx) || !UsableScale(sy) || !isfinite(angle)) return 0;
    Placement p = {static_cast<double>(int64_t{xB} - xA),
                   static_cast<double>(int64_t{yB} - yA),
                   RememberedTurnOf(angle),
                   sx,
                   sy,
                   footHeight};
    if (fast && p.turn.cos == 1 && sx == 1 && sy == 1) {
        bool answered;
        int hit = UprightUnscaled(bitsA, bitsB, wA, hA, int64_t{xB} - xA - hxB, int64_t{yB} - yA - hyB, wB, hB,
                                  footHeight, &answered);
        if (answered) return hit;
    }
    MaskRows rows = {bitsA, MaskStride(wA), fast};
    if (bitsB) return ScanPlacement(rows, wA, hA, MaskShape{bitsB, hxB, hyB, wB, hB}, p, fast);
    return ScanPlacement(rows, wA, hA, SolidShape{hxB, hyB, wB, hB}, p, fast);
}

int TestTransformedMaskRectWith(bool fast, const RECT* rect, const CollisionMask* mask, int px, int py, float sx,
                                float sy, float angle) {
    if (!rect || !mask || mask->width <= 0 || mask->height <= 0) return 0;
    if (!UsableScale(sx) || !UsableScale(sy) || !isfinite(angle)) return 0;
    int64_t w = int64_t{rect->right} - rect->left, h = int64_t{rect->bottom} - rect->top;
    if (w <= 0 || h <= 0 || !FitsInt(w) || !FitsInt(h)) return 0;
    // The rectangle is the upright side, in its own pixels; the mask is placed in it.
    Placement p = {static_cast<double>(int64_t{px} - rect->left),
                   static_cast<double>(int64_t{py} - rect->top),
                   RememberedTurnOf(angle),
                   sx,
                   sy,
                   0};
    if (fast && (p.turn.sin == 0 || p.turn.cos == 0) && fabs(sx) >= 1 && fabs(sy) >= 1)
        return SeparableMaskRect(mask, p.turn, sx, sy, -p.ox, w - 1 - p.ox, -p.oy, h - 1 - p.oy);
    MaskShape shape = {COLLISION_MASK_BITS(mask), mask->hotSpotX, mask->hotSpotY, mask->width, mask->height};
    return ScanPlacement(SolidRows{}, static_cast<int>(w), static_cast<int>(h), shape, p, fast);
}

}  // namespace orv::masks

namespace orv {

int TestTransformedMaskPoint(const CollisionMask* mask, float sx, float sy, float angle, int dx, int dy) {
    if (!mask || !masks::UsableScale(sx) || !masks::UsableScale(sy)) return 0;
    int u, v;
    if (!SeenPixel(dx, dy, TurnOf(angle), sx, sy, mask->hotSpotX, mask->hotSpotY, mask->width, mask->height, &u, &v))
        return 0;
    return masks::MaskBit(COLLISION_MASK_BITS(mask), masks::MaskStride(mask->width), u, v);
}

int TestTransformedBoxPoint(const RECT* box, int hx, int hy, float sx, float sy, float angle, int dx, int dy) {
    if (!box || !masks::UsableScale(sx) || !masks::UsableScale(sy)) return 0;
    int64_t w = int64_t{box->right} - box->left, h = int64_t{box->bottom} - box->top;
    if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) return 0;
    int u, v;
    return SeenPixel(dx, dy, TurnOf(angle), sx, sy, hx, hy, static_cast<int>(w), static_cast<int>(h), &u, &v);
}

}  // namespace orv

int ORVANE_CDECL TestMaskMaskTransformed(const void* bitsA, const void* bitsB, int xA, int yA, int wA, int hA, int xB,
                                         int yB, int hxB, int hyB, int wB, int hB, float sx, float sy, float angle,
                                         int footHeight) {
    if (!bitsB) return 0;
    return orv::masks::TestMaskMaskTransformedWith(!orv::masks::ReferencePathOnly(), static_cast<const uint8_t*>(bitsA),
                                                   static_cast<const uint8_t*>(bitsB), xA, yA, wA, hA, xB, yB, hxB, hyB,
                                                   wB, hB, sx, sy, angle, footHeight);
}

int ORVANE_CDECL TestMaskMaskRotated(const void* bitsA, const void* bitsB, int xA, int yA, int wA, int hA, int xB,
                                     int yB, int hxB, int hyB, int wB, int hB, float angle, int footHeight) {
    return TestMaskMaskTransformed(bitsA, bitsB, xA, yA, wA, hA, xB, yB, hxB, hyB, wB, hB, 1.0f, 1.0f, angle,
                                   footHeight);
}

int ORVANE_CDECL TestMaskTransformedRect(const void* bitsA, int xA, int yA, int wA, int hA, int xB, int yB, int hxB,
                                         int hyB, int wB, int hB, float sx, float sy, float angle, int footHeight) {
    return orv::masks::TestMaskMaskTransformedWith(!orv::masks::ReferencePathOnly(), static_cast<const uint8_t*>(bitsA),
                                                   nullptr, xA, yA, wA, hA, xB, yB, hxB, hyB, wB, hB, sx, sy, angle,
                                                   footHeight);
}

int ORVANE_CDECL TestTransformedMaskRect(const RECT* rect, const CollisionMask* mask, int px, int py, float sx,
                                         float sy, float angle) {
    return orv::masks::TestTransformedMaskRectWith(!orv::masks::ReferencePathOnly(), rect, mask, px, py, sx, sy, angle);
}
