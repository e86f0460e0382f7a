// The frame window with a menu, switched to full screen and back: the part of the demo that
// changes the display mode, which Wine can do only inside a virtual desktop.
#pragma once

#include "demo/scene.h"
#include "orvane.h"

namespace demo {

// Opens the frame window with the sprite scene on its work surface, then chooses View / Full
// screen and View / Windowed from its menu. Prints the display settings before, during and after,
// and writes a screenshot of each state read back from the screen (fullscreen_before.png: the
// window with its frame and menu bar; fullscreen_on.png: the whole screen; fullscreen_after.png)
// into the folder `out`. False (having said why) when the display offers no mode to switch to,
// the mode did not change or come back, the window did not come back to its place and style, or
// a screenshot does not show the work surface where the window shows it.
bool RunFullScreenDemo(SceneAssets* assets, CImageFilterMgr* filters, const char* out);

}  // namespace demo
