// Reading and setting single fields of a sprite; the window is not needed for any of them.
#include "orvane/sprites.h"
#include "sprites/sprite_index.h"
#include "sprites/sprite_list.h"
#include "sprites/work_drawing.h"

namespace {

// Shared by the displayed and the new state, which differ only in g. Each output may be null;
// without a sprite the scales read 1.0 and smooth reads 0.
void ReadScales(const Sprite* s, const SpriteGeometry* g, float* xScale, float* yScale, int* smooth) {
    if (xScale) *xScale = g ? g->xScale : 1.0f;
    if (yScale) *yScale = g ? g->yScale : 1.0f;
    if (smooth) *smooth = s && (s->flags & SPRITE_SMOOTH_SCALE) ? 1 : 0;
}

// The angle comes from the given geometry, but the smooth bit comes from the sprite's one flag
// word, which serves both states.
float ReadAngle(const Sprite* s, const SpriteGeometry* g, int* smooth) {
    if (smooth) *smooth = s && (s->flags & SPRITE_SMOOTH_ROTATE) ? 1 : 0;
    return g ? g->angle : 0.0f;
}

// Returns the caller's own rectangle once filled, or null with nothing written when the sprite or
// the rectangle is missing.
RECT* ReadRect(const SpriteGeometry* g, RECT* rect) {
    if (!g || !rect) return nullptr;
    *rect = g->rect;
    return rect;
}

}  // namespace

extern "C" uint32_t ORVANE_CDECL GetSpriteUserData(WindowContext*, Sprite* s) { return s ? s->userData : 0; }

extern "C" uint32_t ORVANE_CDECL GetSpriteFlags(WindowContext*, Sprite* s) { return s ? s->flags : 0; }

// Replaces the whole flag word and returns the old one. To change one bit, callers must pass the
// other bits back as they were.
extern "C" uint32_t ORVANE_CDECL SetSpriteFlags(WindowContext* window, Sprite* s, uint32_t flags) {
    if (!s) return 0;
    const uint32_t old = s->flags;
    s->flags = flags;
    if (flags & SPRITE_SCRATCH) orv::sprites::ScratchMayBeSet();
    // Any flag may change: the next frame repaints as the flags say, and the sprite's picture,
    // which it may no longer erase, is repainted over as a whole repaint would.
    orv::sprites::FlagWordWritten();
    // Without a window, or for a sprite that is not live, the flags are still stored but no area
    // is reported as left on the work surface.
    if (window && orv::sprites::PoolOf(window) && orv::sprites::IsLive(s)) {
        // A saved area with left and top both -1 means nothing is saved, so there is no such area
        // to report.
        if (!(s->savedArea.left == -1 && s->savedArea.top == -1)) orv::sprites::LeftOnWork(window, s->savedArea);
        orv::sprites::LeftOnWork(window, s->displayed.rect);
    }
    return old;
}

// Changes this one bit, with any nonzero value setting it, and returns the old setting as 0 or 1.
// Unlike SetSpriteFlags it does not call FlagWordWritten or report any area.
extern "C" int ORVANE_CDECL SetSpriteCollidable(WindowContext*, Sprite* s, int value) {
    if (!s) return 0;
    const int old = (s->flags & SPRITE_COLLIDABLE) ? 1 : 0;
    s->flags = (s->flags & ~SPRITE_COLLIDABLE) | (value ? SPRITE_COLLIDABLE : 0);
    return old;
}

// Reads the displayed state, whereas RotateSprite writes the new state, which GetSpriteNewAngle
// reads. RotateSprite changes the smooth bit in the flag word at once, so that bit can belong to a
// newer request than the angle.
extern "C" float ORVANE_CDECL GetSpriteAngle(WindowContext*, Sprite* s, int* smooth) {
    return ReadAngle(s, s ? &s->displayed : nullptr, smooth);
}

extern "C" void ORVANE_CDECL GetSpriteScale(WindowContext*, Sprite* s, float* xScale, float* yScale, int* smooth) {
    ReadScales(s, s ? &s->displayed : nullptr, xScale, yScale, smooth);
}

extern "C" float ORVANE_CDECL GetSpriteNewAngle(WindowContext*, Sprite* s, int* smooth) {
    return ReadAngle(s, s ? &s->newState : nullptr, smooth);
}

extern "C" void ORVANE_CDECL GetSpriteNewScale(WindowContext*, Sprite* s, float* xScale, float* yScale, int* smooth) {
    ReadScales(s, s ? &s->newState : nullptr, xScale, yScale, smooth);
}

// The key is halved with the remainder dropped, so keys 6 and 7 both report layer 3. A null sprite
// reports 0.
extern "C" int ORVANE_CDECL GetSpriteLayer(WindowContext*, Sprite* s) { return s ? s->layerKey / 2 : 0; }

extern "C" RECT* ORVANE_CDECL GetSpriteRect(WindowContext*, Sprite* s, RECT* rect) {
    return ReadRect(s ? &s->displayed : nullptr, rect);
}

extern "C" RECT* ORVANE_CDECL GetSpriteNewRect(WindowContext*, Sprite* s, RECT* rect) {
    return ReadRect(s ? &s->newState : nullptr, rect);
}
