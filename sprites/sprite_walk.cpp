// Walking a window's sprites from back to front, by layer and back flag.
#include "orvane/sprites.h"
#include "sprites/sprite_list.h"

using namespace orv::sprites;

namespace {

// With this value EndOfLayer returns the list's end at once, without looking at the back flag.
constexpr int kAnyLayer = -1;

// Both sides are reduced to bool, so the option picks one group and excludes the other: without
// SPRITE_WALK_BACK, sprites flagged SPRITE_BACK are passed over.
bool BackMatches(const Sprite* s, int options) {
    return ((s->flags & SPRITE_BACK) != 0) == ((options & SPRITE_WALK_BACK) != 0);
}

Sprite* Step(Sprite* s, bool forward) { return forward ? s->next : s->previous; }

Sprite* Walk(WindowContext* window, Sprite* s, int options, bool forward) {
    if (!PoolOf(window) || !IsLive(s)) return nullptr;
    // Only the direct neighbour is tried here. A neighbour with another key or the wrong back flag
    // ends the walk, even if a matching sprite follows further on.
    if (options & SPRITE_WALK_SAME_KEY) {
        Sprite* n = Step(s, forward);
        return n && BackMatches(n, options) && n->layerKey == s->layerKey ? n : nullptr;
    }
    for (Sprite* n = Step(s, forward); n; n = Step(n, forward)) {
        if (BackMatches(n, options)) return n;
    }
    return nullptr;
}

Sprite* EndOfLayer(WindowContext* window, int layer, BOOL back, bool fromBack) {
    SpritePoolHead* head = PoolOf(window);
    if (!head) return nullptr;
    // The search starts at the end asked for and steps towards the other one, so the first sprite
    // whose key matches is the outermost of its layer.
    Sprite* s = fromBack ? head->first : head->last;
    if (layer == kAnyLayer) return s;
    const uint16_t key = LayerKey(layer, back ? SPRITE_BACK : 0);
    for (; s; s = Step(s, fromBack)) {
        if (s->layerKey == key) return s;
    }
    return nullptr;
}

}  // namespace

extern "C" Sprite* ORVANE_CDECL FirstSpriteOfLayer(WindowContext* window, int layer, BOOL back) {
    return EndOfLayer(window, layer, back, true);
}

extern "C" Sprite* ORVANE_CDECL LastSpriteOfLayer(WindowContext* window, int layer, BOOL back) {
    return EndOfLayer(window, layer, back, false);
}

extern "C" Sprite* ORVANE_CDECL NextSprite(WindowContext* window, Sprite* s, int options) {
    return Walk(window, s, options, true);
}

extern "C" Sprite* ORVANE_CDECL PreviousSprite(WindowContext* window, Sprite* s, int options) {
    return Walk(window, s, options, false);
}
