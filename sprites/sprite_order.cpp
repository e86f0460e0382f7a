// Layers and the order within a layer. Moves exchange neighbours pairwise; within a layer key the
// order values stay with the places, so the list stays sorted.
#include <stdint.h>

#include "orvane/sprites.h"
#include "sprites/sprite_list.h"
#include "sprites/sprite_overlaps.h"

using namespace orv::sprites;

namespace {

// A visible sprite that moved is repainted, and the neighbours it now covers or uncovers.
void Moved(Sprite* s) {
    if (s->flags & SPRITE_HIDDEN) return;
    s->flags |= SPRITE_CHANGED;
    if (!(s->flags & SPRITE_DRIVER)) MarkDependents(s);
}

// `back` and the sprite in front of it exchange places and orders.
void ExchangeInLayer(SpritePoolHead* head, Sprite* back) {
    Sprite* front = back->next;
    const int32_t order = back->order;
    back->order = front->order;
    front->order = order;
    ExchangeWithNext(head, back);
}

// `other` lies toward the back (or the front) of the sprite within its layer key.
bool LiesInKey(const Sprite* s, const Sprite* other, bool towardBack) {
    for (const Sprite* t = towardBack ? s->previous : s->next; t && t->layerKey == s->layerKey;
         t = towardBack ? t->previous : t->next) {
        if (t == other) return true;
    }
    return false;
}

}  // namespace

extern "C" Sprite* ORVANE_CDECL SetSpriteLayer(WindowContext* window, Sprite* s, int layer) {
    SpritePoolHead* head = PoolOf(window);
    if (!head || !IsLive(s)) return nullptr;
    const uint16_t key = LayerKey(layer, s->flags);
    if (key == s->layerKey) return s;
    const bool up = key > s->layerKey;
    s->layerKey = key;
    // The others keep their orders; the sprite ends up frontmost in its new key.
    if (up) {
        while (s->next && s->next->layerKey <= key) ExchangeWithNext(head, s);
    } else {
        while (s->previous && s->previous->layerKey > key) ExchangeWithNext(head, s->previous);
    }
    const Sprite* before = s->previous;
    s->order = before && before->layerKey == key ? (before->order < INT32_MAX ? before->order + 1 : INT32_MAX) : 1;
    Moved(s);
    return s;
}

extern "C" Sprite* ORVANE_CDECL MoveSpriteToBack(WindowContext* window, Sprite* s) {
    SpritePoolHead* head = PoolOf(window);
    if (!head || !IsLive(s)) return nullptr;
    if (!s->previous || s->previous->layerKey != s->layerKey) return s;
    while (s->previous && s->previous->layerKey == s->layerKey) ExchangeInLayer(head, s->previous);
    Moved(s);
    return s;
}

extern "C" Sprite* ORVANE_CDECL MoveSpriteToFront(WindowContext* window, Sprite* s) {
    SpritePoolHead* head = PoolOf(window);
    if (!head || !IsLive(s)) return nullptr;
    if (!s->next || s->next->layerKey != s->layerKey) return s;
    while (s->next && s->next->layerKey == s->layerKey) ExchangeInLayer(head, s);
    Moved(s);
    return s;
}

extern "C" void ORVANE_CDECL SwapSprites(WindowContext* window, Sprite* a, Sprite* b) {
    SpritePoolHead* head = PoolOf(window);
    // Sprites of different keys would leave the list unsorted.
    if (!head || !IsLive(a) || !IsLive(b) || a == b || a->layerKey != b->layerKey) return;
    ExchangePlaces(head, a, b);
    const int32_t order = a->order;
    a->order = b->order;
    b->order = order;
    Moved(a);
    Moved(b);
}

extern "C" Sprite* ORVANE_CDECL MoveSpriteBehind(WindowContext* window, Sprite* s, Sprite* other) {
    SpritePoolHead* head = PoolOf(window);
    if (!head || !IsLive(s)) return nullptr;
    if (!IsLive(other) || !LiesInKey(s, other, true)) return s;
    Sprite* passed;
    do {
        passed = s->previous;
        ExchangeInLayer(head, passed);
    } while (passed != other);
    Moved(s);
    return s;
}

extern "C" Sprite* ORVANE_CDECL MoveSpriteInFront(WindowContext* window, Sprite* s, Sprite* other) {
    SpritePoolHead* head = PoolOf(window);
    if (!head || !IsLive(s)) return nullptr;
    if (!IsLive(other) || !LiesInKey(s, other, false)) return s;
    Sprite* passed;
    do {
        passed = s->next;
        ExchangeInLayer(head, s);
    } while (passed != other);
    Moved(s);
    return s;
}

extern "C" int ORVANE_CDECL IsSpriteBehind(WindowContext* window, Sprite* a, Sprite* b) {
    return window && a && b && SortsBefore(a, b) ? 1 : 0;
}

extern "C" int ORVANE_CDECL IsSpriteInFront(WindowContext* window, Sprite* a, Sprite* b) {
    return window && a && b && SortsBefore(b, a) ? 1 : 0;
}
