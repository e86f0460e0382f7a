// The calls that change a sprite: they write its new state and record what must be repainted.
#include "orvane/sprites.h"
#include "orvane/surface.h"
#include "sprites/sprite_geometry.h"
#include "sprites/sprite_list.h"
#include "sprites/sprite_index.h"
#include "sprites/sprite_overlaps.h"
#include "sprites/sprite_redraw.h"

using namespace orv::sprites;

namespace {

// Sprites whose neighbours a change does not disturb.
constexpr uint32_t kQuiet = SPRITE_HIDDEN | SPRITE_DRIVER;
// The same for changes of area and ink, which a frozen sprite does not show either.
constexpr uint32_t kQuietArea = SPRITE_HIDDEN | SPRITE_FROZEN | SPRITE_DRIVER;

// The comparisons are exact: only scales of exactly 1 and an angle of exactly 0 count as
// untransformed.
bool Transformed(const SpriteGeometry& g) { return g.xScale != 1.0f || g.yScale != 1.0f || g.angle != 0.0f; }

// Sets the turned or scaled picture aside and flags it stale. Callers use it when the scale, the
// angle or the image under a transform changes.
void DiscardCache(SpritePoolHead* head, Sprite* s) {
    SetCacheAside(head, s);
    s->flags |= SPRITE_TRANSFORM_STALE;
}

// A new image brings its hot spot and size. Owner-drawn sprites keep their routine and area.
bool TakeNewImage(WindowContext* window, Sprite* s, uint32_t image) {
    // False means that nothing was written, which lets MoveSprite tell a real image change from a
    // repeated number.
    if ((s->flags & SPRITE_OWNER_DRAWN) || image == s->newImage) return false;
    s->newImage = image;
    TakeImageShape(window, image, s->flags, &s->newState);
    return true;
}

// The bit is given only when there is scaling to smooth. At scale 1, 1 a smooth request yields 0,
// so it does not look like a change to a sprite without the bit.
uint32_t ScaleBit(BOOL smooth, float xScale, float yScale) {
    return smooth && (xScale != 1.0f || yScale != 1.0f) ? SPRITE_SMOOTH_SCALE : 0;
}
uint32_t RotateBit(BOOL smooth, float angle) { return smooth && angle != 0.0f ? SPRITE_SMOOTH_ROTATE : 0; }

// The common end of the changing calls. The new rectangle is computed first, then the overlaps are
// updated, and only then are dependents marked. A sprite with any of the quiet flags still gets
// its own change flag and overlaps, but its dependents are left alone.
Sprite* Changed(SpritePoolHead* head, Sprite* s, bool newRect, uint32_t quiet) {
    if (newRect) ComputeNewRect(s);
    s->flags |= SPRITE_CHANGED;
    UpdateOverlaps(head, s);
    if (!(s->flags & quiet)) MarkDependents(s);
    return s;
}

// Marked changed and the neighbours after it, but only in a driver-less window.
void Repaint(Sprite* s) {
    s->flags |= SPRITE_CHANGED;
    if (!(s->flags & SPRITE_DRIVER)) MarkDependents(s);
}

// Swaps edges given the wrong way round: 50, 10, 20, 40 becomes 20, 10, 50, 40.
RECT Ordered(const RECT& r) {
    return {r.left < r.right ? r.left : r.right, r.top < r.bottom ? r.top : r.bottom,
            r.left < r.right ? r.right : r.left, r.top < r.bottom ? r.bottom : r.top};
}

}  // namespace

// Returns null without a pool or for a sprite that is not live, otherwise the sprite. Repeating
// the present position and image sets no flag and causes no repaint.
extern "C" Sprite* ORVANE_CDECL MoveSprite(WindowContext* window, Sprite* s, int x, int y, uint32_t image) {
    SpritePoolHead* head = PoolOf(window);
    if (!head || !IsLive(s)) return nullptr;
    // Compared before x and y are overwritten below.
    const bool moved = x != s->newState.x || y != s->newState.y;
    const bool newImage = TakeNewImage(window, s, image);
    if (!moved && !newImage) return s;
    s->newState.x = x;
    s->newState.y = y;
    // A move alone keeps the transformed picture; a new image makes it out of date, but only if
    // the sprite is scaled or turned at all.
    if (newImage && Transformed(s->newState)) DiscardCache(head, s);
    return Changed(head, s, true, kQuiet);
}

extern "C" Sprite* ORVANE_CDECL TransformSprite(WindowContext* window, Sprite* s, int x, int y, uint32_t image,
                                                float xScale, float yScale, BOOL smoothScale, float angle,
                                                BOOL smoothRotate) {
    SpritePoolHead* head = PoolOf(window);
    if (!head || !IsLive(s)) return nullptr;
    // The values are brought into stored form first, because the comparison with newState below is
    // exact.
    xScale = NonNegativeScale(xScale);
    yScale = NonNegativeScale(yScale);
    angle = NormaliseAngle(angle);
    const uint32_t scaleBit = ScaleBit(smoothScale, xScale, yScale), rotateBit = RotateBit(smoothRotate, angle);
    SpriteGeometry& g = s->newState;
    // With the transform unchanged this is just a move, and MoveSprite keeps the cached picture.
    // At angle 0 the smooth rotate bit is not compared, since there is no rotation to smooth.
    if (xScale == g.xScale && yScale == g.yScale && angle == g.angle && scaleBit == (s->flags & SPRITE_SMOOTH_SCALE) &&
        (angle == 0.0f || rotateBit == (s->flags & SPRITE_SMOOTH_ROTATE))) {
        return MoveSprite(window, s, x, y, image);
    }
    g.x = x;
    g.y = y;
    g.xScale = xScale;
    g.yScale = yScale;
    g.angle = angle;
    // The result is not needed: the transform has changed, so the cached picture is discarded
    // whether or not the image did.
    TakeNewImage(window, s, image);
    DiscardCache(head, s);
    // Both smooth bits are cleared before the new ones go in, so a bit from the previous transform
    // cannot linger. The stale flag just set by DiscardCache survives the mask.
    s->flags = (s->flags & ~(SPRITE_SMOOTH_SCALE | SPRITE_SMOOTH_ROTATE)) | scaleBit | rotateBit;
    return Changed(head, s, true, kQuiet);
}

extern "C" Sprite* ORVANE_CDECL ScaleSprite(WindowContext* window, Sprite* s, float xScale, float yScale, BOOL smooth) {
    SpritePoolHead* head = PoolOf(window);
    if (!head || !IsLive(s)) return nullptr;
    xScale = NonNegativeScale(xScale);
    yScale = NonNegativeScale(yScale);
    const uint32_t bit = ScaleBit(smooth, xScale, yScale);
    // The smooth bit is part of the test: the same scales with a different smoothing still need a
    // new picture.
    if (xScale == s->newState.xScale && yScale == s->newState.yScale && bit == (s->flags & SPRITE_SMOOTH_SCALE)) {
        return s;
    }
    s->newState.xScale = xScale;
    s->newState.yScale = yScale;
    DiscardCache(head, s);
    s->flags = (s->flags & ~SPRITE_SMOOTH_SCALE) | bit;
    return Changed(head, s, true, kQuiet);
}

extern "C" Sprite* ORVANE_CDECL RotateSprite(WindowContext* window, Sprite* s, float angle, BOOL smooth) {
    SpritePoolHead* head = PoolOf(window);
    if (!head || !IsLive(s)) return nullptr;
    angle = NormaliseAngle(angle);
    const uint32_t bit = RotateBit(smooth, angle);
    // As in ScaleSprite, the same angle with different smoothing counts as a change.
    if (angle == s->newState.angle && bit == (s->flags & SPRITE_SMOOTH_ROTATE)) return s;
    s->newState.angle = angle;
    DiscardCache(head, s);
    s->flags = (s->flags & ~SPRITE_SMOOTH_ROTATE) | bit;
    return Changed(head, s, true, kQuiet);
}

// There is no test for an unchanged rectangle, so each call marks the sprite changed. Scale and
// angle are not touched, and ComputeNewRect works out the new rectangle from the values stored
// here.
extern "C" Sprite* ORVANE_CDECL SetSpriteRect(WindowContext* window, Sprite* s, int left, int top, int right,
                                              int bottom) {
    SpritePoolHead* head = PoolOf(window);
    if (!head || !IsLive(s)) return nullptr;
    s->newState.x = left;
    s->newState.y = top;
    s->newState.width = Difference(left, right);
    s->newState.height = Difference(top, bottom);
    return Changed(head, s, true, kQuietArea);
}

// Ink does not alter the geometry, so the rectangle is not recomputed. Setting the same ink again
// still marks the sprite changed.
extern "C" Sprite* ORVANE_CDECL SetSpriteInk(WindowContext* window, Sprite* s, uint32_t ink, uint32_t parameter) {
    SpritePoolHead* head = PoolOf(window);
    if (!head || !IsLive(s)) return nullptr;
    s->ink = ink;
    s->inkParameter = parameter;
    return Changed(head, s, false, kQuietArea);
}

// Hiding takes one of two ways: a sprite with nothing saved is hidden at once, one with a saved
// area only gets the pending flag, as its picture still has to be taken off.
extern "C" Sprite* ORVANE_CDECL ShowSprite(WindowContext* window, Sprite* s, BOOL show) {
    if (!PoolOf(window) || !IsLive(s)) return nullptr;
    if (show) {
        // Both bits go, so showing a sprite also cancels a hide that is still pending.
        s->flags &= ~(SPRITE_HIDE_PENDING | SPRITE_HIDDEN);
    } else {
        if (s->flags & SPRITE_HIDDEN) return s;
        // Never drawn, or nothing saved: nothing to take off the screen.
        if (s->savedArea.left == -1 && s->savedArea.top == -1) {
            s->flags |= SPRITE_HIDDEN;
            return s;
        }
        s->flags |= SPRITE_HIDE_PENDING;
    }
    // The early returns above skip this: a sprite already hidden, or hidden at once, causes no
    // repaint.
    if (s->flags & SPRITE_RETAINED) Repaint(s);
    return s;
}

// Works in three ways: on an area, on one sprite, or with a null target on the whole list. The
// first two return the target; the list form returns null even when it worked, so null is not
// always a failure.
extern "C" Sprite* ORVANE_CDECL SetSpriteState(WindowContext* window, Sprite* target, int operation) {
    SpritePoolHead* head = PoolOf(window);
    if (!head) return nullptr;
    if (target && operation == SPRITE_STATE_AREA) {
        // For this operation target is really a pointer to a RECT and must not be used as a
        // sprite, which is why this branch comes before the IsLive test.
        const RECT area = Ordered(*reinterpret_cast<const RECT*>(target));
        // What changed there is repainted there, also by the sprites marked through these.
        if (SpriteIndex* index = IndexOf(head)) {
            // Many areas between two frames are repainted as one that holds them all.
            if (index->areasMarked.size() < 64) {
                index->areasMarked.push_back(area);
            } else {
                // From the 65th area on, entry 0 grows to take in each new one and the list stays
                // at 64. For example 0, 0, 10, 10 joined with 50, 5, 60, 20 gives 0, 0, 60, 20.
                RECT& all = index->areasMarked[0];
                all = {all.left < area.left ? all.left : area.left, all.top < area.top ? all.top : area.top,
                       all.right > area.right ? all.right : area.right,
                       all.bottom > area.bottom ? all.bottom : area.bottom};
            }
        }
        for (Sprite* s = head->first; s; s = s->next) {
            // Both rectangles are tested, so a sprite that is leaving the area counts as well as
            // one that is entering it.
            if (!NeedsMark(s) || !(RectsOverlap(area, s->displayed.rect) || RectsOverlap(area, s->newState.rect))) {
                continue;
            }
            // These sprites did not change themselves, so they get the neighbour flag instead of
            // SPRITE_CHANGED.
            s->flags |= SPRITE_NEIGHBOUR_CHANGED;
            MarkDependents(s);
        }
        return target;
    }
    if (target) {
        if (!IsLive(target)) return nullptr;
        switch (operation) {
            // Retaining also repaints the sprite, while unretaining, freezing and thawing below
            // only switch their flag.
            case SPRITE_STATE_RETAIN:
                target->flags |= SPRITE_RETAINED;
                Repaint(target);
                break;
            case SPRITE_STATE_CHANGED:
                Repaint(target);
                break;
            case SPRITE_STATE_UNRETAIN:
                target->flags &= ~SPRITE_RETAINED;
                break;
            case SPRITE_STATE_THAW:
                target->flags &= ~SPRITE_FROZEN;
                break;
            case SPRITE_STATE_FREEZE:
                target->flags |= SPRITE_FROZEN;
                break;
            // For a single sprite an unknown operation does nothing, unlike the list form below.
            // SPRITE_STATE_CHANGED_FRONT has no case here either, so it acts only on the list.
            default:
                break;
        }
        return target;
    }
    // The list form sets flags directly and does not call MarkDependents or update overlaps.
    for (Sprite* s = head->first; s; s = s->next) {
        const bool hidden = s->flags & SPRITE_HIDDEN;
        switch (operation) {
            case SPRITE_STATE_RETAIN:
                s->flags |= SPRITE_RETAINED;
                // A hidden sprite is retained as well, but is not marked changed.
                if (!hidden) s->flags |= SPRITE_CHANGED;
                break;
            case SPRITE_STATE_CHANGED:
                if (!hidden) s->flags |= SPRITE_CHANGED;
                break;
            case SPRITE_STATE_THAW:
                s->flags &= ~SPRITE_FROZEN;
                break;
            case SPRITE_STATE_FREEZE:
                s->flags |= SPRITE_FROZEN;
                break;
            case SPRITE_STATE_CHANGED_FRONT:
                // Leaves out sprites flagged SPRITE_BACK as well as hidden ones.
                if (!hidden && !(s->flags & SPRITE_BACK)) s->flags |= SPRITE_CHANGED;
                break;
            default:  // SPRITE_STATE_UNRETAIN and every unknown operation
                s->flags &= ~SPRITE_RETAINED;
                break;
        }
    }
    return nullptr;
}
