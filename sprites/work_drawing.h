// What the window's own drawing calls tell the redraw passes. A retained sprite that only a
// neighbour's change marks is repainted only where the frame changed; what such a call draws
// under it must still be wiped or kept as repainting the sprite whole would.
#pragma once

#include <stdint.h>

#include "orvane/window.h"

namespace orv::sprites {

// Something other than the passes is about to draw on the window's work surface, over this area
// in the surface's pixels (edges in any order, right and bottom exclusive). Call it before the
// drawing: between an erase and a draw pass it erases the sprites the erase pass left there.
void DrawingOnWork(WindowContext* window, int64_t left, int64_t top, int64_t right, int64_t bottom);
// The same after the drawing, when it is only known once it is done (a caller marking what it
// drew itself): from the next frame on, the area is repainted as a whole repaint would.
void DrawnOnWork(WindowContext* window, const RECT& area);
// A sprite's picture may stay on the work surface without the passes knowing of it (the sprite
// was destroyed without being erased, or a caller rewrote its flags): its neighbours are repainted
// over it as a whole repaint would, from this frame on.
void LeftOnWork(WindowContext* window, const RECT& area);

}  // namespace orv::sprites
