// Collision masks: the 1-bit mask record that surfaces build, and the pure tests on masks, on
// rectangles and points, and on rotated and scaled placements.
//
// Ownership: a mask is one block, header and bits; GetImageMask's belong to the bank, and a mask
// you build with cSurfaceObject::BuildCollisionMask lives in memory you give it (call it with a
// null mask first for the size). The tests take the bits (COLLISION_MASK_BITS(mask)), never own
// them, allocate nothing and return 1 or 0.
//
// Rectangles: the tests take a position and a width and height; RECTs here have right and bottom
// exclusive.
//
// Example:
//   if (TestMaskMask(COLLISION_MASK_BITS(a), COLLISION_MASK_BITS(b), xA, yA, a->width, a->height,
//                    xB, yB, b->width, b->height)) { /* the pixels touch */ }
#pragma once

#include <stddef.h>

#include "orvane/types.h"

// One contiguous block: this 44-byte header, then the bits at once. Bits run row after row from
// the top, `stride` bytes each, every row padded with zero bits to a multiple of 16 pixels; inside
// a byte the leftmost pixel is bit 0. Pixel (x, y) is bit (x & 7) of byte y * stride + (x >> 3).
struct CollisionMask {
    int32_t bitsOffset;  // always COLLISION_MASK_HEADER_SIZE
    int32_t width;
    int32_t height;
    int32_t stride;  // ((width + 15) >> 4) * 2
    int32_t hotSpotX;
    int32_t hotSpotY;
    int32_t reserved[5];  // written as 0
};

#define COLLISION_MASK_HEADER_SIZE 44
// BuildCollisionMask options: keep only the first six solid pixels of every column, from the top.
#define COLLISION_MASK_PLATFORM 0x1u
#define COLLISION_MASK_PLATFORM_DEPTH 6

// Where a box lies in the shared space: (x, y) is where its hot spot lies; hot spot and size are
// already multiplied by the scale; the angle is in degrees, counter-clockwise on screen.
struct TransformedBox {
    double x;
    double y;
    double hotSpotX;
    double hotSpotY;
    double width;
    double height;
    double angle;
};

// The overlap outline of two boxes has at most this many vertices.
#define TRANSFORMED_BOX_MAX_POINTS 8

#ifdef __cplusplus
static_assert(sizeof(CollisionMask) == COLLISION_MASK_HEADER_SIZE, "CollisionMask layout");
static_assert(offsetof(CollisionMask, stride) == 12 && offsetof(CollisionMask, hotSpotX) == 16, "CollisionMask layout");
static_assert(offsetof(CollisionMask, reserved) == 24, "CollisionMask layout");
static_assert(sizeof(TransformedBox) == 56 && offsetof(TransformedBox, angle) == 48, "TransformedBox layout");
#endif

// The first bit row of a mask.
#define COLLISION_MASK_BITS(mask) ((uint8_t*)(mask) + COLLISION_MASK_HEADER_SIZE)

// Every test allocates nothing and returns 1 or 0. A bits argument points to the first bit row,
// not to the header. Null bits, empty sizes and zero scales give 0.
//
// Placement of a transformed mask with hot spot (hx, hy), scales (sx, sy) and angle a placed at
// (px, py): the screen point (X, Y) shows mask pixel
//   u = hx + trunc(((X - px) * cos a - (Y - py) * sin a) / sx)
//   v = hy + trunc(((X - px) * sin a + (Y - py) * cos a) / sy)
// when 0 <= u < width and 0 <= v < height; a is turned into radians as a * 3.141592653589 / 180,
// and whole quarter turns use the exact sines and cosines.
ORVANE_EXTERN_C_BEGIN
    // Pixel (x, y) is set (0 <= x < width, 0 <= y < height).
    ORVANE_API int ORVANE_CDECL TestMaskPoint(const void* bits, int x, int y, int width, int height);
    // Some set pixel lies in [x, x + w) x [y, y + h), the rectangle clipped to the mask.
    ORVANE_API int ORVANE_CDECL TestMaskRect(const void* bits, int width, int height, int x, int y, int w, int h);
    // A with its top-left at (xA, yA) and B at (xB, yB) share a set pixel.
    ORVANE_API int ORVANE_CDECL TestMaskMask(const void* bitsA, const void* bitsB, int xA, int yA, int wA, int hA,
                                             int xB, int yB, int wB, int hB);
    // B (native size wB x hB, top-left at (xB, yB)) scaled by (sx, sy) to trunc(wB * sx) x trunc(hB * sy)
    // against A unscaled.
    ORVANE_API int ORVANE_CDECL TestMaskMaskScaled(const void* bitsA, const void* bitsB, int xA, int yA, int wA, int hA,
                                                   int xB, int yB, int wB, int hB, float sx, float sy);
    // As TestMaskMaskTransformed with both scales 1.
    ORVANE_API int ORVANE_CDECL TestMaskMaskRotated(const void* bitsA, const void* bitsB, int xA, int yA, int wA,
                                                    int hA, int xB, int yB, int hxB, int hyB, int wB, int hB,
                                                    float angle, int footHeight);
    // A (top-left at (xA, yA), upright) against B placed with its hot spot (hxB, hyB) at (xB, yB),
    // scaled and rotated. A foot height f > 0 lets only the lowest f rows of B's box collide.
    ORVANE_API int ORVANE_CDECL TestMaskMaskTransformed(const void* bitsA, const void* bitsB, int xA, int yA, int wA,
                                                        int hA, int xB, int yB, int hxB, int hyB, int wB, int hB,
                                                        float sx, float sy, float angle, int footHeight);
    // As TestMaskMaskTransformed with B a solid wB x hB rectangle. Callers may also pass A's header
    // in the object-pointer register; it is not read.
    ORVANE_API int ORVANE_CDECL TestMaskTransformedRect(const void* bitsA, int xA, int yA, int wA, int hA, int xB,
                                                        int yB, int hxB, int hyB, int wB, int hB, float sx, float sy,
                                                        float angle, int footHeight);
    // The mask placed with its hot spot at (px, py), scaled and rotated, shows a set pixel inside
    // rect (right and bottom exclusive).
    ORVANE_API int ORVANE_CDECL TestTransformedMaskRect(const RECT* rect, const CollisionMask* mask, int px, int py,
                                                        float sx, float sy, float angle);
    // The overlap of two boxes: returns the number of vertices of its outline (0 when disjoint),
    // writes its bounding rectangle (right and bottom exclusive) in the reference box's frame and
    // up to TRANSFORMED_BOX_MAX_POINTS vertices. Either output may be null. A box covers the
    // local pixel positions from -hot spot to size - 1 - hot spot.
    ORVANE_API int ORVANE_CDECL ClipTransformedBox(RECT* outRect, POINT* outPoints, const TransformedBox* reference,
                                                   const TransformedBox* moving);
    // The same for two boxes at any angles, computed in A's rotated frame.
    ORVANE_API int ORVANE_CDECL TestTransformedBoxes(RECT* outRect, POINT* outPoints, const TransformedBox* a,
                                                     const TransformedBox* b);
ORVANE_EXTERN_C_END
