// A sprite's geometry: the image it shows, its rectangle from position, hot spot, scales and
// angle, and the values the modifying calls accept.
#pragma once

#include <stdint.h>

#include "orvane/sprites.h"
#include "orvane/window.h"

namespace orv::sprites {

// Hot spot (0 with SPRITE_TOP_LEFT) and size of a bank image into the geometry; a missing image
// is 1 x 1 with hot spot 0.
void TakeImageShape(WindowContext* window, uint32_t image, uint32_t flags, SpriteGeometry* geometry);
// The new state's rectangle from its position, hot spot, size, scales and angle.
void ComputeNewRect(Sprite* sprite);
// Any angle brought into 0 <= angle < 360 (a value that is not finite becomes 0).
float NormaliseAngle(float angle);
// Negative scales (and NaN) become 0.
float NonNegativeScale(float scale);
// The erase colour a new sprite keeps: at 8 bits the nearest index of the application palette,
// in the true-colour formats the colour itself.
uint32_t EraseColourFor(WindowContext* window, OrvColour colour);

// to - from, kept inside the 32-bit range.
inline int32_t Difference(int32_t from, int32_t to) {
    const int64_t d = int64_t{to} - from;
    return d < INT32_MIN ? INT32_MIN : d > INT32_MAX ? INT32_MAX : static_cast<int32_t>(d);
}

inline bool DrawsThroughDriver(const WindowContext* window) {
    return window->app && (window->app->modeWord & APP_MODE_DRIVER);
}

}  // namespace orv::sprites
