// Overlap lists and dependency marking.
#include "sprites/sprite_overlaps.h"

#include <new>
#include <vector>

#include "sprites/sprite_index.h"

namespace orv::sprites {

namespace {

Sprite* At(const PointerArray& list, int i) { return static_cast<Sprite*>(list.storage[i]); }

// Removal moves the last value into the freed place.
void RemoveAt(PointerArray& list, int i) {
    list.storage[i] = list.storage[list.count - 1];
    // Shrinking may reallocate; if that fails, drop the last slot in place.
    if (!list.PointerArraySetSize(list.count - 1)) list.PointerArrayRemove(list.count - 1, 1);
}

void RemoveValue(PointerArray& list, Sprite* value) {
    const int i = list.PointerArrayFind(value);
    if (i >= 0) RemoveAt(list, i);
}

// Both lists or neither: a neighbour that cannot be recorded on both sides is left out.
void AddPair(Sprite* a, Sprite* b) {
    const int i = a->overlaps.PointerArrayAdd(b);
    if (i < 0) return;
    if (b->overlaps.PointerArrayAdd(a) < 0) RemoveAt(a->overlaps, i);
}

RECT Union(const RECT& a, const RECT& b) {
    return {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top, a.right > b.right ? a.right : b.right,
            a.bottom > b.bottom ? a.bottom : b.bottom};
}

}  // namespace

void UpdateOverlaps(SpritePoolHead* head, Sprite* sprite) {
    SpriteIndex* index = IndexOf(head);
    if (index) index->File(sprite);
    if (sprite->flags & SPRITE_DRIVER) return;
    const RECT area = Union(sprite->displayed.rect, sprite->newState.rect);
    // The scratch mark tells the current neighbours; a mark a caller left in a flag word must not
    // pass for one. Only a caller's flag word can hold one, so only then are all cleared.
    if (!index || ScratchNeedsClearing(index)) {
        for (Sprite* s = head->first; s; s = s->next) s->flags &= ~SPRITE_SCRATCH;
    }
    for (int i = 0; i < sprite->overlaps.count; ++i) At(sprite->overlaps, i)->flags |= SPRITE_SCRATCH;

    auto overlapping = [&](const Sprite* s) {
        return s != sprite && !(s->flags & SPRITE_DRIVER) &&
               (RectsOverlap(area, s->displayed.rect) || RectsOverlap(area, s->newState.rect));
    };
    if (index && index->Near(area, index->found)) {
        // Only the sprites near the area can overlap it; new neighbours are recorded in list
        // order, as a walk of the list would record them.
        std::vector<Sprite*>& found = index->found;
        size_t kept = 0;
        for (Sprite* s : found) {
            if (!overlapping(s)) continue;
            if (s->flags & SPRITE_SCRATCH) {
                s->flags &= ~SPRITE_SCRATCH;  // still a neighbour
            } else {
                found[kept++] = s;
            }
        }
        found.resize(kept);
        index->SortInListOrder(found);
        for (Sprite* s : found) AddPair(sprite, s);
    } else {
        for (Sprite* s = head->first; s; s = s->next) {
            if (!overlapping(s)) continue;
            if (s->flags & SPRITE_SCRATCH) {
                s->flags &= ~SPRITE_SCRATCH;  // still a neighbour
            } else {
                AddPair(sprite, s);
            }
        }
    }
    // Whoever is still marked no longer overlaps. Walking down, the value moved into a freed
    // place has already been looked at.
    for (int i = sprite->overlaps.count - 1; i >= 0; --i) {
        Sprite* s = At(sprite->overlaps, i);
        if (!(s->flags & SPRITE_SCRATCH)) continue;
        s->flags &= ~SPRITE_SCRATCH;
        RemoveAt(sprite->overlaps, i);
        RemoveValue(s->overlaps, sprite);
    }
}

void DropOverlaps(Sprite* sprite) {
    for (int i = 0; i < sprite->overlaps.count; ++i) RemoveValue(At(sprite->overlaps, i)->overlaps, sprite);
    sprite->overlaps.PointerArrayFree();
}

void MarkDependents(Sprite* sprite) {
    // Chains of overlapping sprites can be as long as the pool, so the walk keeps its own stack
    // rather than recursing (kept between calls: nothing is allocated once it has grown); only
    // when that stack cannot grow does it recurse.
    thread_local std::vector<Sprite*> pending;
    const size_t base = pending.size();  // a recursive call keeps its caller's entries below
    for (Sprite* current = sprite; current;) {
        for (int i = 0; i < current->overlaps.count; ++i) {
            Sprite* s = At(current->overlaps, i);
            if (!NeedsMark(s)) continue;
            s->flags |= SPRITE_NEIGHBOUR_CHANGED;
            try {
                pending.push_back(s);
            } catch (const std::bad_alloc&) {
                MarkDependents(s);
            }
        }
        current = nullptr;
        if (pending.size() > base) {
            current = pending.back();
            pending.pop_back();
        }
    }
}

}  // namespace orv::sprites
