// The object presentation waits on for the vertical blank.
#pragma once

#include "orvane/window.h"

namespace orv {

// Made once per application, on demand; false when the system offers none.
bool MakeVerticalBlankObject(AppContext* app);

}  // namespace orv
