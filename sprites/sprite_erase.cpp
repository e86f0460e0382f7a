// The erase pass: what changed comes off the work surface, and pending hides and deletions end.
#include "orvane/sprites.h"
#include "sprites/sprite_overlaps.h"
#include "sprites/sprite_redraw.h"

using namespace orv::sprites;

namespace {

RECT Union(const RECT& a, const RECT& b) {
    return {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top, a.right > b.right ? a.right : b.right,
            a.bottom > b.bottom ? a.bottom : b.bottom};
}

// Sprites repainted on every frame wipe their retained neighbours when they are erased, so those
// neighbours must be repainted too (and whatever they overlap in turn).
void MarkNeighboursOfRepainted(SpritePoolHead* head, const cSurfaceImplementation* work) {
    for (Sprite* s = head->first; s; s = s->next) {
        if (!NeedsMark(s)) continue;
        const RECT u = Union(s->displayed.rect, s->newState.rect);
        if (u.right <= 0 || u.bottom <= 0 || u.left >= work->width || u.top >= work->height) continue;
        for (int i = 0; i < s->overlaps.count; ++i) {
            const Sprite* n = static_cast<const Sprite*>(s->overlaps.storage[i]);
            if (n->flags & (SPRITE_RETAINED | SPRITE_HIDDEN)) continue;
            if (RectsOverlap(n->displayed.rect, u) || RectsOverlap(n->newState.rect, u)) {
                s->flags |= SPRITE_NEIGHBOUR_CHANGED;
                MarkDependents(s);
                break;
            }
        }
    }
}

void Restore(WindowContext* window, Sprite* s, cSurfaceImplementation* work, cSurfaceImplementation* background) {
    const RECT& a = s->savedArea;
    const int w = a.right - a.left, h = a.bottom - a.top;
    if (s->flags & SPRITE_ERASE_FILL) {
        const RECT& r = s->displayed.rect;
        if (work->depth == 8)
            work->FillRectIndex(r.left, r.top, r.right - r.left, r.bottom - r.top, s->eraseColour);
        else
            work->FillRect(r.left, r.top, r.right - r.left, r.bottom - r.top, s->eraseColour);
    } else if (s->flags & SPRITE_OWNER_ERASED) {
        // The routine puts back what it saved; what it touched is its own business to mark.
        CallRoutine(s, SPRITE_MSG_RESTORE);
        return;
    } else if (background) {
        background->Blit(work, a.left, a.top, a.left, a.top, w, h, BLIT_OPAQUE, 0, 0, 0);
    } else if (s->saveSurface) {
        s->saveSurface->Blit(work, a.left, a.top, 0, 0, w, h, BLIT_OPAQUE, 0, 0, 0);
    }
    if (MarksDirty(s)) MarkErased(window, s);
}

}  // namespace

extern "C" void ORVANE_CDECL EraseSprites(WindowContext* window) {
    SpritePoolHead* head = PoolOf(window);
    cSurfaceImplementation* work = WorkOf(window);
    if (!head || !work) return;
    const bool software = !DriverMode(work);
    cSurfaceImplementation* background = software ? BackgroundStore(window, work, false) : nullptr;
    if (software) MarkNeighboursOfRepainted(head, work);
    for (Sprite* s = head->first; s;) {
        Sprite* next = s->next;
        if (software && Touched(s) && HasSavedArea(s)) Restore(window, s, work, background);
        FinishPending(window, s);
        s = next;
    }
}
