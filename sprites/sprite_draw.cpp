// The draw pass in software mode: first the background under every sprite about to be painted
// is saved, while the work surface still shows none of them, then the sprites are painted from
// back to front.
#include "banks/image_view.h"
#include "orvane/banks.h"
#include "orvane/sprites.h"
#include "sprites/sprite_redraw.h"
#include "surface/surface_classes.h"

using namespace orv::sprites;

namespace {

RECT Intersection(const RECT& a, const RECT& b) {
    return {a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
            a.bottom < b.bottom ? a.bottom : b.bottom};
}
bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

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
    const RECT& r = s->displayed.rect;
    if (IsEmpty(Intersection(r, clip)) || Invisible(s->ink, s->inkParameter)) {
        ForgetSavedArea(s);
        return;
    }
    RECT area = r;
    if (Spills(s)) {
        // The edge smoothing may touch one pixel all round.
        area = {r.left > INT32_MIN ? r.left - 1 : r.left, r.top > INT32_MIN ? r.top - 1 : r.top,
                r.right < INT32_MAX ? r.right + 1 : r.right, r.bottom < INT32_MAX ? r.bottom + 1 : r.bottom};
    }
    area = Intersection(area, clip);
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

// Draws the sprite's picture; false when it has none to show (its image is missing).
bool PaintImage(WindowContext* window, Sprite* s, cSurfaceImplementation* work) {
    const InkBlit ink = InkBlitOf(s->ink, s->inkParameter);
    const RECT& r = s->displayed.rect;
    if (cSurfaceImplementation* cache = s->transformCache) {
        cache->Blit(work, r.left, r.top, 0, 0, cache->width, cache->height, ink.mode, ink.effect, ink.param, ink.flags);
        return true;
    }
    AppContext* app = window->app;
    auto* item = app && s->image <= INT32_MAX
                     ? static_cast<ImageItem*>(BankGetItem(app, BANK_TABLE_IMAGES, static_cast<int>(s->image)))
                     : nullptr;
    if (!item) return false;
    // Bound in place on the stack: the pass allocates nothing per sprite.
    AppContext stored = orv::AppOfImage(app, item);
    cImageSurface image(&stored, item);
    if (!image.firstRow) return false;
    image.Blit(work, r.left, r.top, 0, 0, image.width, image.height, ink.mode, ink.effect, ink.param, ink.flags);
    return true;
}

void PaintSoftware(WindowContext* window, SpritePoolHead* head, cSurfaceImplementation* work) {
    PassLock lock(work);
    for (Sprite* s = head->first; s; s = s->next) {
        if (!Touched(s) || !((s->flags & SPRITE_NO_SAVE) || HasSavedArea(s))) continue;
        if (s->flags & SPRITE_OWNER_DRAWN) {
            lock.Release();
            CallRoutine(s, SPRITE_MSG_DRAW);
        } else if (!lock.Take() || !PaintImage(window, s, work)) {
            continue;  // tried again next frame: the change flags stay
        }
        if (MarksDirty(s)) MarkPainted(window, s);
        s->flags &= ~(SPRITE_CHANGED | SPRITE_NEIGHBOUR_CHANGED);
    }
}

}  // namespace

extern "C" void ORVANE_CDECL DrawSprites(WindowContext* window) {
    SpritePoolHead* head = PoolOf(window);
    cSurfaceImplementation* work = WorkOf(window);
    if (!head || !work) return;
    if (DriverMode(work)) {
        DrawSpritesThroughDriver(window, head, work);
        return;
    }
    const RECT clip = ClipOf(work);
    for (Sprite* s = head->first; s; s = s->next) {
        if (!Touched(s) || (s->flags & (SPRITE_NO_SAVE | SPRITE_ERASE_FILL)) == SPRITE_NO_SAVE) continue;
        SaveUnder(window, s, work, clip);
    }
    PaintSoftware(window, head, work);
}
