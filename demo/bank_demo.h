// The image bank, collision masks and a window, as a game uses them.
#pragma once

#include "demo/scene.h"

namespace demo {

// Stores the demo's images in an application's bank, finds the pixel-exact contact of the ball
// moving onto the star, and opens a sprite window. Returns false (having said why) on failure.
bool RunBankDemo(SceneAssets* assets);

}  // namespace demo
