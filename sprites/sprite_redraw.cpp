// Helpers of the redraw passes: the work surface, dirty marking and the pending hides and deletions.
#include "sprites/sprite_redraw.h"

#include "sprites/sprite_lifecycle.h"
#include "window/dirty_list.h"
#include "window/dirty_marking.h"
#include "window/driver_present.h"

namespace orv::sprites {

// Null stands for a missing window, a missing work surface and an empty one alike, so callers need
// a single test.
cSurfaceImplementation* WorkOf(WindowContext* window) {
    if (!window || !window->workSurface) return nullptr;
    cSurfaceImplementation* work = cSurfaceObject::GetImplementation(window->workSurface);
    // An empty object answers through the error surface, which has no pixels to draw on.
    return work && work->depth != 0 ? work : nullptr;
}

bool DriverMode(cSurfaceImplementation* work) { return IsDriverSurface(work->GetType()); }

RECT ClipOf(const cSurfaceImplementation* work) {
    return {work->clipLeft, work->clipTop, work->clipRight, work->clipBottom};
}

// The coordinates are 64-bit so that callers can add a margin to an edge near INT32_MAX without
// overflow; they go through ClampedRect before reaching the list.
void MarkPixels(WindowContext* window, int64_t left, int64_t top, int64_t right, int64_t bottom) {
    DirtyList* list = MarkableDirtyList(window);
    if (!list) return;
    AddDirty(*list, ClampedRect(left, top, right, bottom), (window->windowFlags & WINDOW_FLAG_CONTAIN_DIRTY) != 0);
}

// With a spilling ink, 10,10,20,20 is marked as 9,9,21,21, and a negative left or top becomes 0.
// Other inks pass the rectangle on unchanged.
void MarkErased(WindowContext* window, const Sprite* s) {
    const RECT& r = s->displayed.rect;
    if (Spills(s))
        MarkPixels(window, r.left > 0 ? int64_t{r.left} - 1 : 0, r.top > 0 ? int64_t{r.top} - 1 : 0,
                   int64_t{r.right} + 1, int64_t{r.bottom} + 1);
    else
        MarkPixels(window, r.left, r.top, r.right, r.bottom);
}

// The rectangle 10,10,20,20 is marked as 10,10,21,21, or as 9,9,22,22 with a spilling ink.
void MarkPainted(WindowContext* window, const Sprite* s) {
    const RECT& r = s->displayed.rect;
    if (Spills(s))
        MarkPixels(window, r.left > 0 ? int64_t{r.left} - 1 : 0, r.top > 0 ? int64_t{r.top} - 1 : 0,
                   int64_t{r.right} + 2, int64_t{r.bottom} + 2);
    else
        MarkPixels(window, r.left, r.top, int64_t{r.right} + 1, int64_t{r.bottom} + 1);
}

// The hide is finished before the deletion, so a sprite with both flags goes through both steps.
// After a true result the caller must not touch the sprite, not even to read its next link.
bool FinishPending(WindowContext* window, Sprite* s) {
    if (s->flags & SPRITE_HIDE_PENDING) {
        if (s->saveSurface) s->saveSurface->Release();
        s->saveSurface = nullptr;
        s->flags = (s->flags & ~SPRITE_HIDE_PENDING) | SPRITE_HIDDEN;
        // The saved pixels went with the surface, so the area must no longer count as saved.
        ForgetSavedArea(s);
    }
    if (s->flags & SPRITE_DELETE_PENDING) {
        DestroyErasedSprite(window, s);
        return true;
    }
    return false;
}

cSurfaceImplementation* BackgroundStore(WindowContext* window, cSurfaceImplementation* work, bool create) {
    if (window->background) {
        cSurfaceImplementation* b = cSurfaceObject::GetImplementation(window->background);
        // Saved areas lie at the work surface's own coordinates: a store of another shape or
        // format cannot hold them.
        if (b && b->depth == work->depth && b->width >= work->width && b->height >= work->height) return b;
        // An unsuitable store is left in place and not replaced, even when `create` is set.
        return nullptr;
    }
    // Without `create` this is a pure lookup.
    if (!create || (window->displayFlags & DISPLAY_FLAG_NO_BACKGROUND)) return nullptr;
    cSurfaceImplementation* made = work->CreateSimilar(work->width, work->height);
    if (!made) return nullptr;
    cSurfaceObject* holder = cSurfaceObject::NewSurface();
    if (!holder) {
        // Nothing else refers to the new surface yet, so it has to be released here or it would
        // leak.
        made->Release();
        return nullptr;
    }
    cSurfaceObject::SetImplementation(holder, made);
    // The window is changed only after both allocations succeeded, so a failure leaves it without
    // a store and a later call can try again. Both fields lead to the same implementation and have
    // to change together.
    window->background = holder;
    window->backgroundImplementation = made;
    return made;
}

}  // namespace orv::sprites
