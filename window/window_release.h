// Releasing window contexts: what a context owns, freed when its window goes away.
#pragma once

#include "orvane/window.h"

namespace orv {

// Frees what the context owns, unregisters it from its application and frees the record. The
// window procedure calls it on WM_DESTROY; the window itself is not touched.
void ReleaseWindowContext(WindowContext* context);
bool IsRegisteredWindow(AppContext* app, WindowContext* context);
// Destroys every window of the application.
void DestroyAppWindows(AppContext* app);

}  // namespace orv
