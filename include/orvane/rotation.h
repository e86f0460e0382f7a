// Rotation and mirroring: the records of cSurfaceObject::CreateRotated and the geometry of a
// turned box. Angles are in degrees, positive counter-clockwise on a screen whose y axis points
// down; a point (x, y) relative to the hot spot goes to (x cos + y sin, y cos - x sin).
//
// Example (the destination is made at the turned size; the corners take the fill colour):
//   cSurfaceObject turned;
//   RotationRequestReal request = {&turned, 30.0, TRUE, ORV_RGB(0, 0, 0)};
//   picture.CreateRotated(&request);
#pragma once

#include <stddef.h>

#include "orvane/surface.h"

// cSurfaceObject::CreateRotated with a whole angle: makes `destination` and turns this surface into it.
struct RotationRequest {
    cSurfaceObject* destination;
    int32_t angle;
    BOOL smooth;
    OrvColour fillColour;
};

// The same with a real angle.
struct RotationRequestReal {
    cSurfaceObject* destination;
    alignas(8) double angle;
    BOOL smooth;
    OrvColour fillColour;
};

#ifdef __cplusplus
static_assert(sizeof(RotationRequest) == 16 && offsetof(RotationRequest, fillColour) == 12, "RotationRequest layout");
static_assert(sizeof(RotationRequestReal) == 24 && offsetof(RotationRequestReal, angle) == 8 &&
                  offsetof(RotationRequestReal, smooth) == 16 && offsetof(RotationRequestReal, fillColour) == 20,
              "RotationRequestReal layout");
#endif

ORVANE_EXTERN_C_BEGIN
    // Turns the box (0, 0, right, bottom) around its hot spot (0, 0 when null): right and bottom
    // become the size of the turned box's bounding rectangle (left and top are kept), the hot spot
    // and the action point (either may be null) their places in it. Corners are truncated to
    // whole pixels before the bounds are taken. Returns rect.
    ORVANE_API RECT* ORVANE_CDECL RotateRect(RECT * rect, POINT * hotSpot, POINT * actionPoint, float angle);
ORVANE_EXTERN_C_END
