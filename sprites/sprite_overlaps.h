// Which sprites overlap which: each sprite keeps the list of its neighbours, so that a change
// repaints exactly the retained sprites it touches.
#pragma once

#include "orvane/sprites.h"
#include "sprites/sprite_pool.h"

namespace orv::sprites {

// Strict overlap: rectangles that only touch do not overlap.
inline bool RectsOverlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// After the sprite's new rectangle changed: its neighbours become the other sprites whose
// displayed or new rectangle overlaps the union of its displayed and new rectangles, and the
// neighbours' lists follow. Sprites drawn through a display driver keep no lists.
void UpdateOverlaps(SpritePoolHead* head, Sprite* sprite);
// Takes the sprite out of its neighbours' lists and frees its own.
void DropOverlaps(Sprite* sprite);
// A retained sprite not yet marked: none of changed, hidden, frozen, neighbour changed.
inline bool NeedsMark(const Sprite* s) {
    return (s->flags & SPRITE_RETAINED) &&
           !(s->flags & (SPRITE_CHANGED | SPRITE_HIDDEN | SPRITE_FROZEN | SPRITE_NEIGHBOUR_CHANGED));
}

// Every retained neighbour not yet marked (none of changed, hidden, frozen, neighbour changed)
// gets SPRITE_NEIGHBOUR_CHANGED, and so on through its own neighbours.
void MarkDependents(Sprite* sprite);

}  // namespace orv::sprites
