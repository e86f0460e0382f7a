// The rules of repainting retained neighbours in part.
#include "sprites/sprite_frame.h"

#include "banks/image_view.h"
#include "orvane/banks.h"
#include "sprites/sprite_redraw.h"
#include "surface/surface_classes.h"

namespace orv::sprites {

namespace {

// Rectangles that do not meet give right <= left or bottom <= top, not a zeroed result, so a
// caller must test for that before using the width or height.
RECT Intersection(const RECT& a, const RECT& b) {
    return {a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
            a.bottom < b.bottom ? a.bottom : b.bottom};
}

// One of these flags is enough to send the sprite down the whole path, even when a neighbour's
// change is also marked.
constexpr uint32_t kWholeOnly = SPRITE_CHANGED | SPRITE_HIDE_PENDING | SPRITE_DELETE_PENDING | SPRITE_OWNER_DRAWN |
                                SPRITE_OWNER_ERASED | SPRITE_ERASE_FILL | SPRITE_NO_SAVE | SPRITE_HIDDEN |
                                SPRITE_FROZEN;
constexpr uint32_t kBypassesStore = SPRITE_OWNER_ERASED | SPRITE_ERASE_FILL | SPRITE_NO_SAVE;

bool HasPicture(WindowContext* window, const Sprite* s, PictureCheck& last) {
    if (s->transformCache) return true;
    AppContext* app = window->app;
    // Sprites mostly share a few images: the last one's answer is kept for the pass.
    if (last.known && app == last.app && s->image == last.image) return last.ok;
    // The handle is unsigned: one above INT32_MAX would turn negative in the cast, so it counts as
    // having no picture.
    auto* item = app && s->image <= INT32_MAX
                     ? static_cast<ImageItem*>(BankGetItem(app, BANK_TABLE_IMAGES, static_cast<int>(s->image)))
                     : nullptr;
    bool ok = false;
    if (item) {
        AppContext stored = orv::AppOfImage(app, item);
        cImageSurface image(&stored, item);
        ok = image.firstRow != nullptr;
    }
    // A failed lookup is kept too, so sprites sharing a missing image cost one lookup in a row.
    last = {app, s->image, true, ok};
    return ok;
}

}  // namespace

// With a spilling ink, a rectangle 0..10 across under a clip of 0..100 grows to -1..11 and is cut
// back to 0..11. When the result is false, *area is left unwritten.
bool SaveAreaOf(const Sprite* s, const RECT& clip, RECT* area) {
    const RECT& r = s->displayed.rect;
    const RECT inside = Intersection(r, clip);
    if (inside.right <= inside.left || inside.bottom <= inside.top || Invisible(s->ink, s->inkParameter)) return false;
    RECT a = r;
    if (Spills(s)) {
        // The edge smoothing may touch one pixel all round.
        a = {r.left > INT32_MIN ? r.left - 1 : r.left, r.top > INT32_MIN ? r.top - 1 : r.top,
             r.right < INT32_MAX ? r.right + 1 : r.right, r.bottom < INT32_MAX ? r.bottom + 1 : r.bottom};
    }
    *area = Intersection(a, clip);
    return true;
}

bool RepaintableInPart(WindowContext* window, const Sprite* s, const RECT& clip, PictureCheck& picture) {
    const uint32_t f = s->flags;
    if (!(f & SPRITE_RETAINED) || !(f & SPRITE_NEIGHBOUR_CHANGED) || (f & kWholeOnly)) return false;
    // Plain copies only: every pixel of a part is then painted as the whole would paint it.
    if (s->ink & (SPRITE_INK_EFFECT_MASK | SPRITE_INK_ANTIALIAS)) return false;
    RECT area;
    // The draw pass skips saving for a deferred sprite, so its old saved area must already be
    // exactly the one a new save would cover.
    if (!HasSavedArea(s) || !SaveAreaOf(s, clip, &area) || !SameRect(area, s->savedArea)) return false;
    // The damage map walks a sprite's tiles a row at a time, 64 at most.
    if (((area.right - 1) >> DamageMap::kTileShift) - (area.left >> DamageMap::kTileShift) >= 64) return false;
    return HasPicture(window, s, picture);
}

// A frozen sprite counts even when untouched; the flags that bypass the store count only on a
// sprite this frame touches.
bool UnusualSprite(const Sprite* s) {
    return (s->flags & SPRITE_FROZEN) || ((s->flags & kBypassesStore) && Touched(s));
}

bool UnusualFrame(SpritePoolHead* head) {
    for (const Sprite* s = head->first; s; s = s->next)
        if (UnusualSprite(s)) return true;
    return false;
}

// The remembered values are those NoteFrame stored at the end of the last draw pass. The walk over
// all sprites comes last, so a cheaper mismatch avoids it.
bool FrameRepaintsInPart(SpriteIndex* index, SpritePoolHead* head, const void* work, const void* background,
                         const RECT& clip) {
    return index && index->clean && background && work == index->lastWork && background == index->lastBackground &&
           SameRect(clip, index->lastClip) && FlagWordGeneration() == index->lastFlagWords && !UnusualFrame(head);
}

// Store and work surface share coordinates, so the area is copied onto itself. The deferred mark
// and the damage map are left to the caller; without a work surface or store nothing happens.
void EraseDeferred(WindowContext* window, Sprite* s) {
    cSurfaceImplementation* work = WorkOf(window);
    cSurfaceImplementation* background = work ? BackgroundStore(window, work, false) : nullptr;
    if (!background) return;
    const RECT& a = s->savedArea;
    background->Blit(work, a.left, a.top, a.left, a.top, a.right - a.left, a.bottom - a.top, BLIT_OPAQUE, 0, 0, 0);
}

}  // namespace orv::sprites
