// The draw pass in software mode: first the background under every sprite about to be painted
// is saved, while the work surface still shows none of them, then the sprites are painted from
// back to front.
#include <optional>

#include "banks/image_view.h"
#include "orvane/banks.h"
#include "orvane/sprites.h"
#include "sprites/sprite_frame.h"
#include "sprites/sprite_redraw.h"
#include "surface/surface_classes.h"

using namespace orv::sprites;

namespace {

// The sprite's own store, at least as large as the area; null when none can be made.
cSurfaceImplementation* SaveSurfaceFor(Sprite* s, cSurfaceImplementation* work, int w, int h) {
    cSurfaceImplementation* kept = s->saveSurface;
    if (kept && kept->width >= w && kept->height >= h && kept->depth == work->depth) return kept;
    const int grownW = kept && kept->width > w ? kept->width : w;
    const int grownH = kept && kept->height > h ? kept->height : h;
    if (kept) kept->Release();
    s->saveSurface = work->CreateSimilar(grownW, grownH);
    return s->saveSurface;
}

void SaveUnder(WindowContext* window, Sprite* s, cSurfaceImplementation* work, const RECT& clip) {
    RECT area;
    if (!SaveAreaOf(s, clip, &area)) {
        ForgetSavedArea(s);
        return;
    }
    s->savedArea = area;
    if (s->flags & SPRITE_ERASE_FILL) return;
    if (s->flags & SPRITE_OWNER_ERASED) {
        CallRoutine(s, SPRITE_MSG_SAVE);
        return;
    }
    const int w = area.right - area.left, h = area.bottom - area.top;
    if (cSurfaceImplementation* background = BackgroundStore(window, work, true)) {
        work->Blit(background, area.left, area.top, area.left, area.top, w, h, BLIT_OPAQUE, 0, 0, 0);
    } else if (cSurfaceImplementation* store = SaveSurfaceFor(s, work, w, h)) {
        work->Blit(store, 0, 0, area.left, area.top, w, h, BLIT_OPAQUE, 0, 0, 0);
    }
}

// The work surface locked once for the whole paint step; owner routines get it unlocked.
class PassLock {
public:
    explicit PassLock(cSurfaceImplementation* work) : work_(work) {}
    ~PassLock() { Release(); }
    bool Take() {
        if (!locked_) locked_ = work_->Lock() != 0;
        return locked_;
    }
    void Release() {
        if (locked_) work_->Unlock();
        locked_ = false;
    }

private:
    cSurfaceImplementation* work_;
    bool locked_ = false;
};

void BlitPicture(cSurfaceImplementation* source, const Sprite* s, cSurfaceImplementation* work, const RECT* part) {
    const InkBlit ink = InkBlitOf(s->ink, s->inkParameter);
    const RECT& r = s->displayed.rect;
    if (part) {
        source->Blit(work, part->left, part->top, part->left - r.left, part->top - r.top, part->right - part->left,
                     part->bottom - part->top, ink.mode, ink.effect, ink.param, ink.flags);
    } else {
        source->Blit(work, r.left, r.top, 0, 0, source->width, source->height, ink.mode, ink.effect, ink.param,
                     ink.flags);
    }
}

// An image surface held by value and destroyed as what it is (its table declares no virtual
// destructor).
struct BoundImage final : cImageSurface {
    using cImageSurface::cImageSurface;
};

// Where sprites' pictures come from during a pass. The image surface of the last image is kept:
// sprites mostly share a few images, and a sprite repainted in part blits each piece from it.
class Pictures {
public:
    explicit Pictures(WindowContext* window) : window_(window) {}
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    // The sprite's picture, null when it has none to show (its image is missing).
    cSurfaceImplementation* Of(const Sprite* s) {
        if (s->transformCache) return s->transformCache;
        AppContext* app = window_->app;
        auto* item = app && s->image <= INT32_MAX
                         ? static_cast<ImageItem*>(BankGetItem(app, BANK_TABLE_IMAGES, static_cast<int>(s->image)))
                         : nullptr;
        if (!item) return nullptr;
        if (!image_ || item != item_ || app != app_) {
            // Bound in place: the pass allocates nothing per sprite.
            image_.reset();
            stored_ = orv::AppOfImage(app, item);
            image_.emplace(&stored_, item);
            app_ = app;
            item_ = item;
        }
        return image_->firstRow ? &*image_ : nullptr;
    }
    // An owner routine may change the bank: nothing kept outlives its call.
    void Forget() { image_.reset(); }

private:
    WindowContext* window_;
    const AppContext* app_ = nullptr;
    const ImageItem* item_ = nullptr;
    AppContext stored_{};
    std::optional<BoundImage> image_;
};

// Draws the sprite's picture, or the part of it within `part` (on the work surface); false when
// it has none to show.
bool PaintImage(Pictures& pictures, Sprite* s, cSurfaceImplementation* work, const RECT* part = nullptr) {
    cSurfaceImplementation* picture = pictures.Of(s);
    if (!picture) return false;
    BlitPicture(picture, s, work, part);
    return true;
}

// How the frame went, for SpriteIndex::clean.
struct PaintOutcome {
    bool allWhole = true;      // every shown sprite was repainted whole
    bool unusual = false;      // a sprite is left frozen, or to be erased other than from the store
    bool ranRoutine = false;  // an owner routine ran, and may have changed any sprite
};

void PaintOne(WindowContext* window, Sprite* s, cSurfaceImplementation* work, SpriteIndex* index, bool inPart,
              PassLock& lock, Pictures& pictures, PaintOutcome& outcome) {
    if (!Touched(s) || !((s->flags & SPRITE_NO_SAVE) || HasSavedArea(s))) return;
    if (s->flags & SPRITE_OWNER_DRAWN) {
        lock.Release();
        pictures.Forget();
        outcome.ranRoutine = true;
        CallRoutine(s, SPRITE_MSG_DRAW);
    } else if (!lock.Take()) {
        return;  // tried again next frame: the change flags stay
    } else if (inPart) {
        // Its picture was checked when it was deferred.
        index->damage.ForEachRect(s->savedArea, [&](const RECT& part) { PaintImage(pictures, s, work, &part); });
    } else if (!PaintImage(pictures, s, work)) {
        return;
    }
    if (MarksDirty(s)) MarkPainted(window, s);
    s->flags &= ~(SPRITE_CHANGED | SPRITE_NEIGHBOUR_CHANGED);
}

void PaintSoftware(WindowContext* window, SpritePoolHead* head, cSurfaceImplementation* work, SpriteIndex* index,
                   PaintOutcome& outcome) {
    PassLock lock(work);
    Pictures pictures(window);
    for (Sprite* s = head->first; s; s = s->next) {
        const bool inPart = index && index->Deferred(s);
        if (!(s->flags & SPRITE_HIDDEN) && (inPart || !Touched(s))) outcome.allWhole = false;
        PaintOne(window, s, work, index, inPart, lock, pictures, outcome);
        // As the sprite is left for the next frame.
        outcome.unusual = outcome.unusual || UnusualSprite(s);
    }
}

// Before anything is saved: a deferred sprite that cannot be repainted in part after all (the
// caller changed something between the passes) is erased whole; then every tile the frame
// changes is known, and the deferred sprites are erased there.
void SettleDeferred(WindowContext* window, SpritePoolHead* head, cSurfaceImplementation* work, SpriteIndex* index,
                    bool inPart, const RECT& clip) {
    PictureCheck picture;
    for (Sprite* s = head->first; s; s = s->next) {
        if (index->Deferred(s)) {
            if (inPart && Touched(s) && RepaintableInPart(window, s, clip, picture)) continue;
            EraseDeferred(window, s);
            index->damage.Mark(s->savedArea);
            index->Defer(s, false);
        }
        RECT area;
        if (inPart && Touched(s) && SaveAreaOf(s, clip, &area)) index->damage.Mark(area);
    }
    if (!inPart) return;
    cSurfaceImplementation* background = BackgroundStore(window, work, false);
    for (Sprite* s = head->first; s; s = s->next) {
        if (!index->Deferred(s)) continue;
        index->damage.ForEachRect(s->savedArea, [&](const RECT& r) {
            background->Blit(work, r.left, r.top, r.left, r.top, r.right - r.left, r.bottom - r.top, BLIT_OPAQUE, 0, 0,
                             0);
        });
    }
}

// Whether the work surface may still be repainted in part next frame (see SpriteIndex::clean).
void NoteFrame(WindowContext* window, SpritePoolHead* head, cSurfaceImplementation* work, SpriteIndex* index,
               bool erased, const PaintOutcome& outcome, const RECT& clip) {
    const void* background = BackgroundStore(window, work, false);
    // A flag word written by a caller sends one frame down the whole path; it leaves the work
    // surface as known as before (the sprite's own area is a drawn area).
    const bool same =
        work == index->lastWork && background == index->lastBackground && SameRect(clip, index->lastClip);
    // What the paint step saw holds unless a routine it ran changed sprites it had passed.
    const bool unusual = outcome.ranRoutine ? UnusualFrame(head) : outcome.unusual;
    if (!erased || !background || unusual) {
        index->clean = false;
    } else if (outcome.allWhole) {
        index->clean = true;
    } else if (!same) {
        index->clean = false;
    }
    index->lastWork = work;
    index->lastBackground = background;
    index->lastClip = clip;
    index->lastFlagWords = FlagWordGeneration();
    index->erased = false;
    index->drawing = false;
    index->clipping = false;
}

}  // namespace

extern "C" void ORVANE_CDECL DrawSprites(WindowContext* window) {
    SpritePoolHead* head = PoolOf(window);
    cSurfaceImplementation* work = WorkOf(window);
    if (!head || !work) return;
    SpriteIndex* index = IndexOf(head);
    if (DriverMode(work)) {
        if (index) index->clean = false;
        DrawSpritesThroughDriver(window, head, work);
        return;
    }
    const RECT clip = ClipOf(work);
    const bool erased = index && index->erased;
    if (index) {
        index->drawing = true;
        const bool inPart = erased && index->clipping &&
                            FrameRepaintsInPart(index, head, work, BackgroundStore(window, work, false), clip);
        // Only an erase pass that could repaint in part left sprites to settle.
        if (index->clipping) SettleDeferred(window, head, work, index, inPart, clip);
        if (inPart) ++index->framesInPart;
    }
    for (Sprite* s = head->first; s; s = s->next) {
        if (!Touched(s) || (s->flags & (SPRITE_NO_SAVE | SPRITE_ERASE_FILL)) == SPRITE_NO_SAVE) continue;
        // A sprite repainted in part keeps its saved area, and its background is saved already:
        // outside the changed tiles the store holds what is under it, inside them the work
        // surface now shows just that.
        if (index && index->Deferred(s)) continue;
        SaveUnder(window, s, work, clip);
    }
    if (index) ForgetRepaintedAreas(head, index);
    PaintOutcome outcome;
    PaintSoftware(window, head, work, index, outcome);
    if (index) NoteFrame(window, head, work, index, erased, outcome, clip);
}
