// cSurfaceObject: rotation and mirroring. Angles are reduced to [0, 360) first; the exact quarter
// and half turns move whole pixels, any other angle goes to the implementation's Rotate.
#include <math.h>
#include <string.h>

#include "orvane/rotation.h"
#include "platform/diag.h"
#include "surface/pixel_blocks.h"

namespace {

inline int Translate(int value, int origin) {
    return static_cast<int>(static_cast<uint32_t>(value) - static_cast<uint32_t>(origin));
}

int Reduced(int angle) {
    int r = angle % 360;
    return r < 0 ? r + 360 : r;
}
double Reduced(double angle) {
    double r = fmod(angle, 360.0);
    return r < 0 ? r + 360.0 : r;
}

// The whole surface with its alpha plane at the destination's logical (0, 0), then mirrored both ways.
BOOL HalfTurn(cSurfaceObject* source, cSurfaceObject* destination) {
    if (!source->Blit(destination)) return 0;
    destination->FlipHorizontal();
    destination->FlipVertical();
    return 1;
}

// Both forms of RotateInto, with the angle already reduced.
template <class Angle>
BOOL TurnInto(cSurfaceObject* source, cSurfaceObject* destination, Angle angle, BOOL smooth, OrvColour fillColour,
              BOOL keepTransparent) {
    if (!destination) return ORV_REFUSE(kRotate, "RotateInto: destination is null");
    if (angle == 90) return source->Rotate90(destination, 0);
    if (angle == 270) return source->Rotate90(destination, 1);
    if (angle == 180) return HalfTurn(source, destination);
    return source->implementation->Rotate(destination->implementation, static_cast<float>(angle), smooth, fillColour,
                                          keepTransparent);
}

// Creates the destination from the source as prototype. Every pixel of it is about to be turned
// into or filled, so its pixels may be those of a block just let go, uncleared; *reused tells.
bool MakeDestination(cSurfaceObject* source, cSurfaceObject* destination, int w, int h, bool* reused) {
    orv::UnclearedPixelBlocks uncleared;
    const bool made = destination->Create(w, h, source) != nullptr;
    *reused = uncleared.Reused();
    return made;
}

// A turn that failed leaves the destination as a fresh one is: zeroed.
BOOL Cleared(cSurfaceObject* destination) {
    cSurfaceImplementation* d = destination->implementation;
    for (int y = 0; y < d->height; ++y) memset(d->firstRow + static_cast<intptr_t>(y) * d->rowStep, 0, d->pitch);
    return 0;
}

// Both forms of CreateRotated: makes the destination from this surface as prototype, then turns.
template <class Angle>
BOOL MakeTurned(cSurfaceObject* source, cSurfaceObject* destination, Angle angle, BOOL smooth, OrvColour fillColour) {
    // Creating the destination would release the very pixels to be turned.
    if (!destination) return ORV_REFUSE(kRotate, "CreateRotated: destination is null");
    if (destination == source) return ORV_REFUSE(kRotate, "CreateRotated: destination is the source itself");
    int w = source->implementation->width, h = source->implementation->height;
    bool reused = false;
    if (angle == 90 || angle == 270) {
        if (!MakeDestination(source, destination, h, w, &reused))
            return ORV_REFUSE(kRotate, "CreateRotated: cannot create a %dx%d destination", h, w);
        if (source->Rotate90(destination, angle == 270)) return 1;
        return reused ? Cleared(destination) : 0;
    }
    if (angle == 180) {
        if (!MakeDestination(source, destination, w, h, &reused))
            return ORV_REFUSE(kRotate, "CreateRotated: cannot create a %dx%d destination", w, h);
        if (HalfTurn(source, destination)) return 1;
        return reused ? Cleared(destination) : 0;
    }
    cSurfaceObject::GetRotatedSize(&w, &h, static_cast<float>(angle));
    if (w <= 0 || h <= 0 || !MakeDestination(source, destination, w, h, &reused))
        return ORV_REFUSE(kRotate, "CreateRotated: cannot create a %dx%d destination (angle %g)", w, h,
                          static_cast<double>(angle));
    // The destination starts as the fill colour. A turn that succeeds writes every one of its
    // pixels and one that fails writes none, so filling only after a failure leaves the same.
    if (TurnInto(source, destination, angle, smooth, fillColour, 1)) return 1;
    if (reused) Cleared(destination);  // the fill keeps the fourth byte of 32-bit pixels
    destination->implementation->FillRect(0, 0, w, h, fillColour);
    return 0;
}

}  // namespace

BOOL cSurfaceObject::FlipHorizontal(int x, int y, int width, int height) {
    return implementation->FlipHorizontal(Translate(x, originX), Translate(y, originY), width, height);
}
BOOL cSurfaceObject::FlipHorizontal() {
    return implementation->FlipHorizontal(0, 0, implementation->width, implementation->height);
}
BOOL cSurfaceObject::FlipVertical(int x, int y, int width, int height) {
    return implementation->FlipVertical(Translate(x, originX), Translate(y, originY), width, height);
}
BOOL cSurfaceObject::FlipVertical() {
    return implementation->FlipVertical(0, 0, implementation->width, implementation->height);
}

BOOL cSurfaceObject::Rotate90(cSurfaceObject* destination, BOOL clockwise) {
    if (!destination) return ORV_REFUSE(kRotate, "Rotate90: destination is null");
    return implementation->Rotate90(destination->implementation, clockwise);
}

BOOL cSurfaceObject::RotateInto(cSurfaceObject* destination, int angle, BOOL smooth, OrvColour fillColour,
                                BOOL keepTransparent) {
    return TurnInto(this, destination, Reduced(angle), smooth, fillColour, keepTransparent);
}
BOOL cSurfaceObject::RotateInto(cSurfaceObject* destination, double angle, BOOL smooth, OrvColour fillColour,
                                BOOL keepTransparent) {
    return TurnInto(this, destination, Reduced(angle), smooth, fillColour, keepTransparent);
}

BOOL cSurfaceObject::CreateRotated(const RotationRequest* request) {
    if (!request) return ORV_REFUSE(kRotate, "CreateRotated: request is null");
    return MakeTurned(this, request->destination, Reduced(request->angle), request->smooth, request->fillColour);
}
BOOL cSurfaceObject::CreateRotated(const RotationRequestReal* request) {
    if (!request) return ORV_REFUSE(kRotate, "CreateRotated: request is null");

    return MakeTurned(this, request->destination, Reduced(request->angle), request->smooth, request->fillColour);
}
