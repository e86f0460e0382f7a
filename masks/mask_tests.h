// The collision tests inside the library: the point tests that sprite queries use, and the fast
// and plain forms of every exported test (the exported entries choose between them).
#pragma once

#include "orvane/masks.h"

namespace orv {

// TestMaskPoint at an offset from the mask's hot spot.
int TestMaskPointAtHotSpot(const CollisionMask* mask, int dx, int dy);
// The mask placed with its hot spot at the origin, scaled and rotated, shows a set pixel at (dx, dy).
int TestTransformedMaskPoint(const CollisionMask* mask, float sx, float sy, float angle, int dx, int dy);
// The same against a solid box of box's width and height (right - left, bottom - top) with hot
// spot (hx, hy).
int TestTransformedBoxPoint(const RECT* box, int hx, int hy, float sx, float sy, float angle, int dx, int dy);
// The four corners of a placed box (right and bottom one past its last pixel), truncated.
void GetBoxCorners(POINT out[4], const TransformedBox* box);

namespace masks {

// Whether the exported tests run their plain forms only: set by ORVANE_REFERENCE=1 in the
// environment (read once), or by tests.
bool ReferencePathOnly();
void SetReferencePathOnly(bool on);

// The plain forms walk whole 16-bit words (or bytes, in the transformed tests); the fast forms
// read 64 bits at a time and narrow each row to where the other shape can lie. Both give the
// same answer for every input.
int TestMaskRectPlain(const uint8_t* bits, int width, int height, int x, int y, int w, int h);
int TestMaskRectFast(const uint8_t* bits, int width, int height, int x, int y, int w, int h);
int TestMaskMaskPlain(const uint8_t* bitsA, const uint8_t* bitsB, int xA, int yA, int wA, int hA, int xB, int yB,
                      int wB, int hB);
int TestMaskMaskFast(const uint8_t* bitsA, const uint8_t* bitsB, int xA, int yA, int wA, int hA, int xB, int yB, int wB,
                     int hB);
int TestMaskMaskScaledWith(bool fast, const uint8_t* bitsA, const uint8_t* bitsB, int xA, int yA, int wA, int hA,
                           int xB, int yB, int wB, int hB, float sx, float sy);
// bitsB null: B is a solid rectangle (TestMaskTransformedRect).
int TestMaskMaskTransformedWith(bool fast, const uint8_t* bitsA, const uint8_t* bitsB, int xA, int yA, int wA, int hA,
                                int xB, int yB, int hxB, int hyB, int wB, int hB, float sx, float sy, float angle,
                                int footHeight);
int TestTransformedMaskRectWith(bool fast, const RECT* rect, const CollisionMask* mask, int px, int py, float sx,
                                float sy, float angle);

}  // namespace masks
}  // namespace orv
