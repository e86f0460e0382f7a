// What the three redraw passes share: which sprites a pass touches, the blit arguments of a
// sprite's ink, its areas on the work surface and the marking of the dirty list.
#pragma once

#include "orvane/sprites.h"
#include "orvane/surface.h"
#include "orvane/window.h"
#include "sprites/sprite_list.h"

namespace orv::sprites {

// Hidden and frozen sprites are left alone by every pass.
inline bool Skipped(const Sprite* s) { return (s->flags & (SPRITE_HIDDEN | SPRITE_FROZEN)) != 0; }
// A retained sprite that nothing changed stays on the work surface as it is.
inline bool Unchanged(const Sprite* s) {
    return (s->flags & SPRITE_RETAINED) && !(s->flags & (SPRITE_CHANGED | SPRITE_NEIGHBOUR_CHANGED));
}
// What the passes erase and repaint.
inline bool Touched(const Sprite* s) { return !Skipped(s) && !Unchanged(s); }
// A retained sprite redrawn only because a neighbour changed adds nothing to the dirty list: it
// is painted back exactly as it was.
inline bool MarksDirty(const Sprite* s) { return !(s->flags & SPRITE_RETAINED) || (s->flags & SPRITE_CHANGED); }

inline bool HasSavedArea(const Sprite* s) { return !(s->savedArea.left == -1 && s->savedArea.top == -1); }
inline void ForgetSavedArea(Sprite* s) { s->savedArea = {-1, -1, -1, -1}; }

inline bool Spills(const Sprite* s) { return (s->ink & SPRITE_INK_ANTIALIAS) != 0; }

inline SpriteRoutine RoutineOf(const Sprite* s) {
    return reinterpret_cast<SpriteRoutine>(static_cast<uintptr_t>(s->image));
}
inline uint32_t CallRoutine(Sprite* s, int message) {
    SpriteRoutine routine = RoutineOf(s);
    return routine ? routine(s, message, 0) : 0;
}

// The blit arguments of the sprite's ink.
struct InkBlit {
    int mode;
    uint32_t effect;
    uint32_t param;
    uint32_t flags;
};
inline InkBlit InkBlitOf(uint32_t ink, uint32_t param) {
    return {(ink & SPRITE_INK_TRANSPARENT) ? BLIT_TRANSPARENT : BLIT_OPAQUE, ink & SPRITE_INK_EFFECT_MASK, param,
            (ink & SPRITE_INK_ANTIALIAS) ? BLIT_ANTIALIAS : 0u};
}
// Effect 1 with parameter 128 draws nothing at all.
inline bool Invisible(uint32_t ink, uint32_t param) {
    return (ink & SPRITE_INK_EFFECT_MASK) == INK_SEMITRANSPARENT && param == 128;
}

// The window's work surface, null when it has none.
cSurfaceImplementation* WorkOf(WindowContext* window);
// Whether the passes run in the display driver's mode (the work surface is a driver's).
bool DriverMode(cSurfaceImplementation* work);
// The work surface's clip rectangle, right and bottom exclusive.
RECT ClipOf(const cSurfaceImplementation* work);

// Marks a rectangle of work-surface pixels dirty (nothing without a list or in driver mode).
void MarkPixels(WindowContext* window, int64_t left, int64_t top, int64_t right, int64_t bottom);
// The displayed rectangle as erasing marks it, one pixel wider on each side for a spilling ink
// (left and top not below 0).
void MarkErased(WindowContext* window, const Sprite* s);
// As painting marks it: one pixel more to the right and bottom.
void MarkPainted(WindowContext* window, const Sprite* s);

// The steps both modes take for pending hides and deletions; true when the sprite was destroyed.
bool FinishPending(WindowContext* window, Sprite* s);

// The window's background surface of the work surface's size and format, made when missing and
// allowed; null otherwise.
cSurfaceImplementation* BackgroundStore(WindowContext* window, cSurfaceImplementation* work, bool create);

// Rebuilds the sprite's scaled and turned image from its new state, or releases it when the new
// state is upright and unscaled.
void RebuildTransformCache(WindowContext* window, Sprite* s);
// Takes the sprite's cache away (its state changed), keeping the surface for the rebuild when the
// pool's index can hold it.
void SetCacheAside(SpritePoolHead* head, Sprite* s);

// Driver mode of the paint step: every visible sprite, by layers.
void DrawSpritesThroughDriver(WindowContext* window, SpritePoolHead* head, cSurfaceImplementation* work);

}  // namespace orv::sprites
