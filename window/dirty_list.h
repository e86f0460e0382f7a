// The dirty-rectangle list of a window that keeps sprites: a count and room for 513 rectangles
// (right and bottom exclusive). Callers read the block through the window, so its layout is fixed
// (DirtyList in orvane/window.h). Only plain arithmetic lives here, so the host tests cover it.
#pragma once

#include <stdint.h>

#include "orvane/window.h"

namespace orv {

using DirtyList = ::DirtyList;
constexpr int kDirtyListCapacity = DIRTY_LIST_CAPACITY;

// Rectangles are left, top, right, bottom with right and bottom exclusive.
RECT NormalisedRect(RECT r);
bool IsEmptyRect(const RECT& r);
// Strict overlap: rectangles that only touch do not overlap.
bool RectsOverlap(const RECT& a, const RECT& b);
bool RectContains(const RECT& outer, const RECT& inner);
RECT RectUnion(const RECT& a, const RECT& b);
// The common part; empty (right <= left or bottom <= top) when there is none.
RECT RectIntersection(const RECT& a, const RECT& b);
// A rectangle from 64-bit edges, each limited to the int32 range, so callers may add and
// subtract offsets without overflow.
RECT ClampedRect(int64_t left, int64_t top, int64_t right, int64_t bottom);

// The count as the list may be used: a caller can write the block, so it is kept in 0..513.
int DirtyCount(const DirtyList& list);
void ClearDirty(DirtyList& list);
// The list becomes the one rectangle (0, 0, width, height).
void SetDirtyWhole(DirtyList& list, int width, int height);
// Adds a rectangle (normalised first; empty ones are ignored). Merging mode absorbs every
// overlapping entry into the union; containment mode keeps an entry that contains the new one,
// or replaces the first entry the new one contains. A full list grows its first entry instead.
void AddDirty(DirtyList& list, RECT r, bool containmentOnly);

}  // namespace orv
