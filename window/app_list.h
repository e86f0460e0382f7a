// The calling thread's list of applications. Window look-ups search only this list, so an
// application and its windows belong to the thread that created them.
#pragma once

#include "orvane/memory.h"
#include "orvane/window.h"

namespace orv {

// The list, created on first use when asked to; null when there is none (or no memory).
IndexedList* ThreadAppList(bool create);
// Frees the list (not the applications in it); at thread detach and when it empties.
void FreeThreadAppList();
// Frees the process-wide slot at unload.
void FreeAppListSlot();

void RegisterApp(AppContext* app);
void UnregisterApp(AppContext* app);

}  // namespace orv
