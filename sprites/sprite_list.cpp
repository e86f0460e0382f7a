// Reordering the sprite list by relinking its neighbours.
#include "sprites/sprite_list.h"

#include "sprites/sprite_index.h"

namespace orv::sprites {

// Relinks sprites in place within a pool's doubly linked list, so pointers to them stay good. Any
// path that changes links first marks the index's ranks stale, and a null neighbour means
// head->first or head->last takes the new link instead.
void InsertInOrder(SpritePoolHead* head, Sprite* sprite) {
    Sprite* after = sprite->previous;
    // Strict comparisons stop at an equal: with one key and orders 1, 3, 5, a new 3 passes only
    // the 5 and lands behind the existing 3.
    while (after && (after->layerKey > sprite->layerKey ||
                     (after->layerKey == sprite->layerKey && after->order > sprite->order))) {
        after = after->previous;
    }
    if (after == sprite->previous) return;
    ListReordered(head);
    // Unlink from the end, relink just in front of `after` (or at the back of the list).
    (sprite->previous ? sprite->previous->next : head->first) = sprite->next;
    (sprite->next ? sprite->next->previous : head->last) = sprite->previous;
    // Only after the unlink, which still needs the sprite's old links.
    sprite->previous = after;
    sprite->next = after ? after->next : head->first;
    (sprite->next ? sprite->next->previous : head->last) = sprite;
    (after ? after->next : head->first) = sprite;
}

void ExchangeWithNext(SpritePoolHead* head, Sprite* a) {
    Sprite* b = a->next;
    if (!b) return;
    ListReordered(head);
    Sprite* before = a->previous;
    Sprite* beyond = b->next;
    (before ? before->next : head->first) = b;
    b->previous = before;
    b->next = a;
    a->previous = b;
    a->next = beyond;
    (beyond ? beyond->previous : head->last) = a;
}

void ExchangePlaces(SpritePoolHead* head, Sprite* a, Sprite* b) {
    if (a == b) return;
    // Adjacent sprites need their own path: the general exchange below would set a->previous to a
    // itself.
    if (a->next == b) return ExchangeWithNext(head, a);
    if (b->next == a) return ExchangeWithNext(head, b);
    ListReordered(head);
    Sprite* aPrevious = a->previous;
    Sprite* aNext = a->next;
    Sprite* bPrevious = b->previous;
    Sprite* bNext = b->next;
    a->previous = bPrevious;
    a->next = bNext;
    b->previous = aPrevious;
    b->next = aNext;
    (bPrevious ? bPrevious->next : head->first) = a;
    (bNext ? bNext->previous : head->last) = a;
    (aPrevious ? aPrevious->next : head->first) = b;
    (aNext ? aNext->previous : head->last) = b;
}

}  // namespace orv::sprites
