// The erase pass: what changed comes off the work surface, and pending hides and deletions end.
#include "orvane/sprites.h"
#include "sprites/sprite_frame.h"
#include "sprites/sprite_overlaps.h"
#include "sprites/sprite_redraw.h"

using namespace orv::sprites;

namespace {

RECT Union(const RECT& a, const RECT& b) {
    return {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top, a.right > b.right ? a.right : b.right,
            a.bottom > b.bottom ? a.bottom : b.bottom};
}

// Sprites repainted on every frame wipe their retained neighbours when they are erased, so those
// neighbours must be repainted too (and whatever they overlap in turn): a retained sprite not yet
// marked, on the work surface, is marked when a neighbour neither retained nor hidden overlaps
// where it was or goes. Overlap lists hold both sides of each pair, so the walk starts from the
// sprites repainted every frame, usually few, rather than from every retained sprite; marking
// floods the same sprites in either order.
void MarkNeighboursOfRepainted(SpritePoolHead* head, const cSurfaceImplementation* work) {
    for (Sprite* n = head->first; n; n = n->next) {
        if (n->flags & (SPRITE_RETAINED | SPRITE_HIDDEN)) continue;
        for (int i = 0; i < n->overlaps.count; ++i) {
            Sprite* s = static_cast<Sprite*>(n->overlaps.storage[i]);
            if (!NeedsMark(s)) continue;
            const RECT u = Union(s->displayed.rect, s->newState.rect);
            if (u.right <= 0 || u.bottom <= 0 || u.left >= work->width || u.top >= work->height) continue;
            if (RectsOverlap(n->displayed.rect, u) || RectsOverlap(n->newState.rect, u)) {
                s->flags |= SPRITE_NEIGHBOUR_CHANGED;
                MarkDependents(s);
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
    SpriteIndex* index = software ? IndexOf(head) : nullptr;
    const RECT clip = ClipOf(work);
    bool inPart = false;
    PictureCheck picture;
    if (index) {
        // A second erase pass before the draw pass adds to the first.
        if (!index->erased) {
            index->damage.Reset(work->width, work->height);
            if (++index->frame == 0) index->frame = 1;
        }
        inPart = FrameRepaintsInPart(index, head, work, background, clip);
        for (const RECT& r : index->areasMarked) index->damage.Mark(r);
        index->areasMarked.clear();
        for (const RECT& r : index->drawnAreas) index->damage.Mark(r);
    }
    for (Sprite* s = head->first; s;) {
        Sprite* next = s->next;
        if (software) {
            if (inPart && Touched(s) && RepaintableInPart(window, s, clip, picture)) {
                index->Defer(s, true);  // the draw pass erases what it repaints
            } else {
                const bool erasable = Touched(s) && HasSavedArea(s);
                if (index && index->Deferred(s)) {
                    // Left by an earlier erase pass of this frame: erased whole after all.
                    if (!erasable) EraseDeferred(window, s);
                    index->damage.Mark(s->savedArea);
                    index->Defer(s, false);
                }
                if (erasable) {
                    if (index) {
                        index->damage.Mark(s->savedArea);
                        index->damage.Mark(s->displayed.rect);
                    }
                    Restore(window, s, work, background);
                }
            }
        }
        FinishPending(window, s);
        s = next;
    }
    if (index) {
        index->erased = true;
        index->clipping = index->clipping || inPart;
    }
}
