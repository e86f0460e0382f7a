// Creating and destroying sprites, and the pools that hold them.
#include "sprites/sprite_lifecycle.h"

#include <stdlib.h>

#include "orvane/surface.h"
#include "sprites/sprite_frame.h"
#include "sprites/sprite_geometry.h"
#include "sprites/sprite_index.h"
#include "sprites/sprite_list.h"
#include "sprites/work_drawing.h"
#include "sprites/sprite_overlaps.h"

using namespace orv::sprites;

namespace {

// Bits a caller cannot ask for: they describe the library's own bookkeeping.
constexpr uint32_t kNotAtCreation =
    SPRITE_TRANSFORM_STALE | SPRITE_DELETE_PENDING | SPRITE_NEIGHBOUR_CHANGED | SPRITE_SMOOTH_ROTATE;

void ReleaseSurface(cSurfaceImplementation*& surface) {
    if (surface) surface->Release();
    surface = nullptr;
}

// Steps shared by both kinds of sprite once the slot holds position, size and flags.
Sprite* Place(WindowContext* window, SpritePoolHead* head, Sprite* s, int layer, int order, OrvColour eraseColour,
              uint32_t userData) {
    s->layerKey = LayerKey(layer, s->flags);
    s->order = order;
    s->ink = SPRITE_INK_TRANSPARENT;
    s->savedArea.left = s->savedArea.top = -1;
    s->userData = userData;
    s->eraseColour = (s->flags & SPRITE_ERASE_FILL) ? EraseColourFor(window, eraseColour) : 0;
    s->newState = s->displayed;
    InsertInOrder(head, s);
    if (s->flags & SPRITE_SCRATCH) ScratchMayBeSet();
    if (DrawsThroughDriver(window)) {
        s->flags |= SPRITE_DRIVER;
        // Filed all the same: a caller may clear the flag and move it among the others.
        IndexSprite(head, s);
    } else {
        UpdateOverlaps(head, s);
    }
    if ((s->flags & SPRITE_RETAINED) && !(s->flags & (SPRITE_HIDDEN | SPRITE_DRIVER))) MarkDependents(s);
    return s;
}

}  // namespace

extern "C" Sprite* ORVANE_CDECL CreateSprite(WindowContext* window, int x, int y, uint32_t image, int layer, int order,
                                             OrvColour eraseColour, uint32_t flags, uint32_t userData) {
    SpritePoolHead* head = PoolOf(window);
    Sprite* s = head ? TakeSlot(head) : nullptr;
    if (!s) return nullptr;
    s->flags = (flags & ~(kNotAtCreation | SPRITE_OWNER_DRAWN | SPRITE_OWNER_ERASED)) | SPRITE_CHANGED;
    s->displayed.x = x;
    s->displayed.y = y;
    s->displayed.xScale = s->displayed.yScale = 1.0f;
    TakeImageShape(window, image, s->flags, &s->displayed);
    s->image = s->newImage = image;
    s->newState = s->displayed;
    ComputeNewRect(s);
    s->displayed.rect = s->newState.rect;
    return Place(window, head, s, layer, order, eraseColour, userData);
}

extern "C" Sprite* ORVANE_CDECL CreateOwnerDrawnSprite(WindowContext* window, int left, int top, int right, int bottom,
                                                       int layer, int order, OrvColour eraseColour, uint32_t flags,
                                                       uint32_t userData, SpriteRoutine routine) {
    SpritePoolHead* head = PoolOf(window);
    Sprite* s = head ? TakeSlot(head) : nullptr;
    if (!s) return nullptr;
    s->flags = (flags & ~kNotAtCreation) | SPRITE_OWNER_DRAWN | SPRITE_CHANGED;
    s->displayed.x = left;
    s->displayed.y = top;
    s->displayed.xScale = s->displayed.yScale = 1.0f;
    s->displayed.width = Difference(left, right);
    s->displayed.height = Difference(top, bottom);
    s->displayed.rect = {left, top, right, bottom};
    s->image = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(routine));
    return Place(window, head, s, layer, order, eraseColour, userData);
}

extern "C" Sprite* ORVANE_CDECL DeleteSprite(WindowContext* window, Sprite* s) {
    if (!PoolOf(window) || !IsLive(s)) return nullptr;
    s->flags = (s->flags & ~SPRITE_COLLIDABLE) | SPRITE_DELETE_PENDING | SPRITE_CHANGED;
    // The neighbours repaint over the area its background comes back to.
    if ((s->flags & SPRITE_RETAINED) && !(s->flags & SPRITE_HIDDEN)) {
        s->flags &= ~SPRITE_RETAINED;
        MarkDependents(s);
    }
    return s;
}

namespace {

// A sprite with a saved background that is not hidden is on the work surface.
bool Shown(const Sprite* s) {
    return !(s->savedArea.left == -1 && s->savedArea.top == -1) && !(s->flags & SPRITE_HIDDEN);
}

}  // namespace

extern "C" void ORVANE_CDECL DestroySprite(WindowContext* window, Sprite* s) {
    SpritePoolHead* head = PoolOf(window);
    if (!head || !IsLive(s)) return;
    if (SpriteIndex* index = IndexOf(head)) {
        if (index->Deferred(s)) {
            // As the erase pass would have done; its neighbours are repainted there.
            EraseDeferred(window, s);
            index->damage.Mark(s->savedArea);
        } else if (Shown(s)) {
            LeftOnWork(window, s->savedArea);  // its picture stays where the passes no longer know of it
        }
    }
    orv::sprites::DestroyErasedSprite(window, s);
}

void orv::sprites::DestroyErasedSprite(WindowContext* window, Sprite* s) {
    SpritePoolHead* head = PoolOf(window);
    if (!head || !IsLive(s)) return;
    ReleaseSurface(s->saveSurface);
    if (s->flags & SPRITE_OWNER_DRAWN) {
        // Cleared first, so that the routine hears of the destruction once.
        auto routine = reinterpret_cast<SpriteRoutine>(static_cast<uintptr_t>(s->image));
        s->image = 0;
        if (routine) routine(s, SPRITE_MSG_DESTROY, 0);
    }
    DropOverlaps(s);
    UnindexSprite(head, s);
    ReleaseSurface(s->transformCache);
    GiveSlot(head, s);
}

extern "C" Sprite* ORVANE_CDECL DestroyAllSprites(WindowContext* window) {
    SpritePoolHead* head = PoolOf(window);
    if (!head) return nullptr;
    while (head->first) DestroySprite(window, head->first);
    return nullptr;
}

namespace orv::sprites {

int ReplaceSpritePool(WindowContext* window, int slots) {
    if (!window) return 0;
    void* pool = NewSpritePool(slots);
    if (!pool) return 0;
    // Pictures the old sprites leave on the work surface are nothing the new pool's passes know.
    bool leftBehind = false;
    if (SpritePoolHead* old = PoolOf(window)) {
        SpriteIndex* index = IndexOf(old);
        leftBehind = index && !index->clean;
        for (const Sprite* s = old->first; s; s = s->next) leftBehind = leftBehind || Shown(s);
    }
    // Sprites left in the old pool would keep their surfaces and routines forever.
    ReleaseSpritePool(window);
    window->spritePool = pool;
    if (leftBehind) WorkSurfaceTouched(PoolHead(pool));
    return 1;
}

void ReleaseSpritePool(WindowContext* window) {
    if (!window || !window->spritePool) return;
    DestroyAllSprites(window);
    ForgetIndex(PoolHead(window->spritePool));
    free(window->spritePool);
    window->spritePool = nullptr;
}

}  // namespace orv::sprites
