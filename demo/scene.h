// One frame of the demo's scene, composed on a surface by the library.
#pragma once

#include "orvane.h"

namespace demo {

struct SceneAssets {
    cSurfaceObject ball;
    cSurfaceObject star;
    cSurfaceObject tile;
};

bool MakeAssets(SceneAssets* assets);

// Draws frame `index` of `count` onto the frame surface (a DIB section, for GDI text and shapes).
// Returns a short description of what failed, or null.
const char* DrawFrame(cSurfaceObject* frame, SceneAssets* assets, int index, int count);

}  // namespace demo
