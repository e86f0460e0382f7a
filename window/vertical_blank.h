// The object presentation waits on for the vertical blank.
#pragma once

#include <stdint.h>

#include "orvane/window.h"

namespace orv {

// Made once per application, on demand; false when the system offers none.
bool MakeVerticalBlankObject(AppContext* app);

#if defined(_WIN32)
// Waits through the application's vertical-blank object until the display has drawn past the
// window's bottom edge (rules in vertical_blank_wait.h); returns the presentation time to store.
uint32_t WaitBeforePresent(AppContext* app, HWND window, uint32_t lastPresentMs);
#endif

}  // namespace orv
