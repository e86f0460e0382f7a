// The image bank, collision masks and a window, as a game uses them.
#pragma once

#include "demo/scene.h"

namespace demo {

// Stores a surface's pixels (and alpha plane) in the application's image bank as a 32-bit image
// with its hot spot in the middle; `flags` adds AddImage flags. Returns the handle, 0 on failure.
int StoreImage(AppContext* app, cSurfaceObject* surface, int flags);

// Stores the demo's images in an application's bank, finds the pixel-exact contact of the ball
// moving onto the star, and opens a sprite window. Returns false (having said why) on failure.
bool RunBankDemo(SceneAssets* assets);

}  // namespace demo
