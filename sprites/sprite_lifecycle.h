// What windows do with their sprite pools: replace one, or destroy its sprites and free it.
#pragma once

#include "orvane/sprites.h"
#include "orvane/window.h"

namespace orv::sprites {

// Destroys the window's sprites and puts a new empty pool for `slots` slots in place of the old
// one. 1, or 0 (nothing changed) when the count is negative or too large or no memory is left.
int ReplaceSpritePool(WindowContext* window, int slots);
// Destroys every sprite and frees the pool; the window is left without one.
void ReleaseSpritePool(WindowContext* window);
// DestroySprite for a sprite the erase pass has just taken off the work surface.
void DestroyErasedSprite(WindowContext* window, Sprite* sprite);

}  // namespace orv::sprites
