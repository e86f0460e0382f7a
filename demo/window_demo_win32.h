// The frame cycle in a real window: sprites erased, committed, drawn and presented, frame after
// frame, with screenshots of what reached the window.
#pragma once

#include "demo/scene.h"
#include "orvane.h"

namespace demo {

// Runs the window scene for its frames and writes every few frames a screenshot read back from
// the window (screen_000.png upward) into the folder `out`. Prints the frame rate and the share
// of the window the presentations copied. False (having said why) when the window could not be
// made, a screenshot is blank, unchanged from the last one or unlike the work surface, or a frame
// differs from the same scene composed afresh.
bool RunWindowDemo(SceneAssets* assets, CImageFilterMgr* filters, const char* out);

// Gives window c a 32-bit DIB-section work surface of width x height: a surface with a device
// context, which presentation copies from. False (having said why, as `who`) when it cannot.
bool AttachDibWorkSurface(WindowContext* c, int width, int height, const char* who);

}  // namespace demo
