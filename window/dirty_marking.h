// Marking a window's dirty list from the window-level calls.
#pragma once

#include <stdint.h>

#include "orvane/window.h"

namespace orv {

// The list marking writes to: null without a list, or while the application draws through a
// display driver (the driver presents whole frames).
DirtyList* MarkableDirtyList(WindowContext* context);
// Marks an area given in logical coordinates of the work surface (its origin is subtracted, so
// the list holds the pixels that were touched). Edges may be any 64-bit value.
void MarkLogical(WindowContext* context, int64_t left, int64_t top, int64_t right, int64_t bottom);
// Tells the sprite passes, before a window-level call draws there, of the area it will draw on
// (logical coordinates, as MarkLogical): they repaint retained sprites only where frames change,
// and what such a call draws under a sprite must be wiped or kept as a whole repaint would.
void BeforeDrawing(WindowContext* context, int64_t left, int64_t top, int64_t right, int64_t bottom);

}  // namespace orv
