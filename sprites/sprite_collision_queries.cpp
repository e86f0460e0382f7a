// The collision queries: the sprite under a point, the sprite touching a rectangle, and the
// sprites a given sprite would hit with a given image, position, scale and angle. They read the
// displayed state, so they answer for what is on screen.
#include <math.h>

#include "masks/mask_tests.h"
#include "orvane/banks.h"
#include "sprites/sprite_collision.h"
#include "sprites/sprite_geometry.h"
#include "sprites/sprite_list.h"

using namespace orv::sprites;

namespace {

// Options of the queries.
constexpr uint32_t kSkipPlatforms = COLLIDE_SKIP_PLATFORMS;
constexpr uint32_t kAllSprites = COLLIDE_ALL_SPRITES;
constexpr uint32_t kBackSprites = COLLIDE_BACK_SPRITES;
constexpr uint32_t kFoot = COLLIDE_FOOT;
constexpr uint32_t kFromList = COLLIDE_FROM_LIST;
// FindCollidingSprites passes this height when kFoot is set. FindCollidingSprite takes its height
// from the caller and does not look at kFoot.
constexpr int kFootHeight = 6;
constexpr int kAnyLayer = -1;

// The state one query carries through its walk. The collision mode is read once here, so all
// candidates of a query are judged under the same mode.
struct Query {
    WindowContext* window;
    uint32_t options;
    bool masks;  // the window's collision mode allows masks
    ScratchBits scratch;
    Query(WindowContext* w, uint32_t o) : window(w), options(o), masks(w->collisionMode != 0) {}
};

// Which layer keys a query visits: every key of one parity, or one key (the list is sorted by
// key, so the walk passes over smaller ones and ends at the first greater one).
struct Keys {
    bool anyLayer;
    uint16_t key;  // with anyLayer only its parity counts
};
// kBefore only means "pass over this one"; kAfter ends the walk.
enum class KeyMatch { kBefore, kMatch, kAfter };
KeyMatch MatchKey(const Keys& k, const Sprite* s) {
    // Keys of one parity are spread over the whole sorted list, so this case never answers kAfter
    // and the walk runs to the end.
    if (k.anyLayer) return (s->layerKey & 1) == (k.key & 1) ? KeyMatch::kMatch : KeyMatch::kBefore;
    if (s->layerKey < k.key) return KeyMatch::kBefore;
    return s->layerKey == k.key ? KeyMatch::kMatch : KeyMatch::kAfter;
}

Keys KeysOfLayer(int layer, uint32_t options) {
    const uint32_t back = (options & kBackSprites) ? SPRITE_BACK : 0;
    // For any layer, layer 0 stands in just to give a key of the right parity.
    return {layer == kAnyLayer, LayerKey(layer == kAnyLayer ? 0 : layer, back)};
}

// allowAll is true for the point and rectangle queries and false for the moving-sprite ones, where
// kAllSprites therefore does not let in a sprite that is not collidable. A null `moving` excludes
// nobody.
bool Eligible(const Sprite* c, uint32_t options, bool allowAll, const Sprite* moving) {
    if (!(c->flags & SPRITE_COLLIDABLE) && !(allowAll && (options & kAllSprites))) return false;
    return !(c->flags & SPRITE_DELETE_PENDING) && c != moving;
}

// The candidate's mask for the query (null: it behaves as its box); false leaves it out.
bool CandidateMask(Query& q, Sprite* c, const CollisionMask** mask) {
    *mask = nullptr;
    // The platform flag counts only in back-sprite queries; otherwise the sprite is an ordinary
    // candidate with its ordinary mask.
    const bool platform = (q.options & kBackSprites) && (c->flags & SPRITE_PLATFORM);
    if (platform && (q.options & kSkipPlatforms)) return false;
    // This may call an owner-drawn sprite's routine, so callers test rectangles first. If no mask
    // comes back, the candidate stays in the query and behaves as its box.
    if (q.masks && !(c->flags & SPRITE_COLLIDE_BOX))
        *mask = SpriteMaskOf(q.window, c, c->image, (platform ? IMAGE_MASK_PLATFORM : 0) | kMaskRequestFromQuery);
    return true;
}

// The box of a shape as the box tests take it: hot spot and size scaled.
TransformedBox BoxOf(const CollisionShape& s) {
    // A box 32 wide with its hot spot at 16 and a scale of 2 becomes 64 wide with the hot spot at
    // 32. The position itself is not scaled.
    return {double(s.x),        double(s.y),        s.hx * double(s.sx), s.hy * double(s.sy),
            s.w * double(s.sx), s.h * double(s.sy), double(s.angle)};
}

// The search starts behind `start`, so passing the previous result back in continues with the next
// sprite instead of finding the same one again.
Sprite* FirstAfter(WindowContext* window, Sprite* start) { return start ? start->next : PoolOf(window)->first; }

// The moving side of FindCollidingSprite(s): its shape where it would be, and the rectangle it
// would show in (raised to its lowest foot-height rows).
struct Mover {
    CollisionShape shape;
    RECT test;
    uint16_t key;
};

// Zero and negative scales fail the comparison, and so does NaN; isfinite rejects infinity.
bool UsableScale(float s) { return s > 0.0f && isfinite(s); }

// Builds the moving side without touching the sprite: size and hot spot come from its mask, its
// displayed state or the image, and ComputeNewRect then works out the rectangle on a local probe.
// False means that nothing can be hit, and *out may then be unset.
bool MakeMover(Query& q, Sprite* s, uint32_t image, int x, int y, float angle, float sx, float sy, int foot,
               bool displayedShape, Mover* out) {
    if (!UsableScale(sx) || !UsableScale(sy)) return false;
    const bool topLeft = s->flags & SPRITE_TOP_LEFT;
    const bool maskAllowed = q.masks && !(s->flags & SPRITE_COLLIDE_BOX);
    Sprite probe = {};  // the placement the sprite would have, as its rectangle is computed
    SpriteGeometry& g = probe.newState;
    const CollisionMask* mask = nullptr;
    if (s->flags & SPRITE_OWNER_DRAWN) {
        // The routine is asked even when masks are not allowed, because the mask also gives the
        // size and hot spot. The caller's `image` plays no part for an owner-drawn sprite.
        const CollisionMask* own = SpriteMaskOf(q.window, s, 0, kMaskRequestFromQuery);
        if (own) {
            g.hotSpotX = topLeft ? 0 : own->hotSpotX;
            g.hotSpotY = topLeft ? 0 : own->hotSpotY;
            g.width = own->width;
            g.height = own->height;
            if (maskAllowed) mask = own;
        } else {
            // Without a mask the displayed size is used, and the hot spot stays at the zero the
            // probe was initialised with.
            g.width = s->displayed.width;
            g.height = s->displayed.height;
        }
    } else {
        // The bank takes a signed index, so a larger number would turn negative in the cast below.
        if (!q.window->app || image > INT32_MAX) return false;
        const auto* item =
            static_cast<const ImageItem*>(BankGetItem(q.window->app, BANK_TABLE_IMAGES, static_cast<int>(image)));
        if (!item) return false;
        // Only FindCollidingSprites asks for the displayed shape, and it applies only while the
        // image is the one the sprite has now. A different image brings its own size and hot spot.
        if (displayedShape && image == s->image) {
            g.hotSpotX = s->displayed.hotSpotX;
            g.hotSpotY = s->displayed.hotSpotY;
            g.width = s->displayed.width;
            g.height = s->displayed.height;
        } else {
            g.hotSpotX = topLeft ? 0 : item->hotSpotX;
            g.hotSpotY = topLeft ? 0 : item->hotSpotY;
            g.width = item->width;
            g.height = item->height;
        }
        if (maskAllowed) mask = GetImageMask(q.window->app, static_cast<int>(image), 0);
    }
    g.x = x;
    g.y = y;
    g.xScale = sx;
    g.yScale = sy;
    // The shape below takes this normalised angle, so the comparisons with zero in Upright and
    // Hits do not see the caller's raw value.
    g.angle = NormaliseAngle(angle);
    ComputeNewRect(&probe);
    out->shape = {mask, x, y, g.hotSpotX, g.hotSpotY, g.width, g.height, sx, sy, g.angle, g.rect};
    out->test = g.rect;
    // With top 100, bottom 140 and foot 6, the top moves to 134. A foot as high as the rectangle
    // or higher leaves it whole, and the 64-bit subtraction cannot overflow.
    if (foot > 0 && int64_t{out->test.bottom} - foot > out->test.top) out->test.top = out->test.bottom - foot;
    out->shape.rect = out->test;
    const bool back = q.options & kBackSprites;
    // The sprite meets its own layer only, and the option picks the half of it: keys 6 and 7 both
    // become 6 with back sprites and 7 without.
    out->key = static_cast<uint16_t>(back ? (s->layerKey & ~1u) : (s->layerKey | 1u));
    // Without the back-sprite option only collidable sprites collide.
    return back || (s->flags & SPRITE_COLLIDABLE);
}

// The decision for one candidate of FindCollidingSprite(s).
bool Hits(Query& q, const Mover& m, Sprite* c, const Sprite* moving) {
    if (!Eligible(c, q.options, false, moving)) return false;
    RECT area;
    // The mask tests below need a common part that is not empty, which the strict overlap
    // guarantees.
    if (!RectsMeet(m.test, c->displayed.rect, &area)) return false;
    const CollisionMask* k;
    if (!CandidateMask(q, c, &k)) return false;
    const CollisionShape cs = DisplayedShape(c, k);
    // A displayed scale that is not positive and finite rules the candidate out before the box and
    // mask tests compute with it.
    if (!UsableScale(cs.sx) || !UsableScale(cs.sy)) return false;
    if (m.shape.mask && k) return MasksMeet(cs, m.shape, area, q.scratch);
    // Box behaviour on at least one side.
    if (m.shape.angle != 0.0f || cs.angle != 0.0f) {
        // The rectangle around a turned box is larger than the box, so two rectangles can overlap
        // where the boxes do not. This test settles that before either side's mask is looked at.
        const TransformedBox a = BoxOf(m.shape), b = BoxOf(cs);
        if (!TestTransformedBoxes(nullptr, nullptr, &a, &b)) return false;
    }
    // Only the mover has a mask. Against a turned box the box test above is the answer; against an
    // upright one the mover must show a solid pixel in the common part.
    if (m.shape.mask) return cs.angle != 0.0f || ShowsInRect(m.shape, area, q.scratch);
    // Two boxes hit once they get here, and so does a turned mover box against a masked candidate.
    // Only an upright mover box goes on to look at the candidate's pixels.
    if (!k || m.shape.angle != 0.0f) return true;
    return ShowsInRect(cs, area, q.scratch);
}

}  // namespace

// Mode 0 makes every sprite behave as its box, and other stored values allow masks. Only the low
// 16 bits are kept, so 0x10000 is stored as 0.
extern "C" int ORVANE_CDECL SetCollisionMode(WindowContext* window, int mode) {
    if (!window) return 0;
    const int previous = window->collisionMode;
    window->collisionMode = static_cast<uint16_t>(mode);
    return previous;
}

extern "C" Sprite* ORVANE_CDECL FindSpriteAtPoint(WindowContext* window, Sprite* start, int layer, int x, int y,
                                                  uint32_t options) {
    // The walk goes on from start->next, so a `start` from elsewhere would lead it through a
    // foreign list. That is why the full membership check is paid for here.
    if (!PoolOf(window) || (start && !InWindow(window, start))) return nullptr;
    Query q(window, options);
    const Keys keys = KeysOfLayer(layer, options);
    for (Sprite* c = FirstAfter(window, start); c; c = c->next) {
        const KeyMatch match = MatchKey(keys, c);
        if (match == KeyMatch::kAfter) break;
        if (match == KeyMatch::kBefore || !Eligible(c, options, true, nullptr)) continue;
        const RECT& r = c->displayed.rect;
        // Right and bottom edges are exclusive: a rectangle from 10 to 20 holds the points 10 to
        // 19.
        if (!(r.left <= x && x < r.right && r.top <= y && y < r.bottom)) continue;
        const CollisionMask* mask;
        if (!CandidateMask(q, c, &mask)) continue;
        const CollisionShape s = DisplayedShape(c, mask);
        if (mask) {
            // The mask alone decides: where it shows nothing, the search goes on to later sprites.
            if (ShowsAt(s, x, y, q.scratch)) return c;
            continue;
        }
        // An upright box fills its rectangle, so the test above has already answered.
        if (s.angle == 0.0f) return c;
        // This box is unscaled; hot spot, scale and angle go to the test separately, with the
        // point given relative to the hot spot.
        const RECT box = {0, 0, s.w, s.h};
        if (orv::TestTransformedBoxPoint(&box, s.hx, s.hy, s.sx, s.sy, s.angle, Difference(s.x, x), Difference(s.y, y)))
            return c;
    }
    return nullptr;
}

extern "C" Sprite* ORVANE_CDECL FindSpriteInRect(WindowContext* window, Sprite* start, int layer, int left, int top,
                                                 int width, int height, uint32_t options) {
    if (!PoolOf(window) || (start && !InWindow(window, start)) || width <= 0 || height <= 0) return nullptr;
    // The edges are added in 64 bits and cut at INT32_MAX: left 2147483000 with width 1000 would
    // give 2147484000 and is held at 2147483647.
    const int64_t right = int64_t{left} + width, bottom = int64_t{top} + height;
    const RECT query = {left, top, right > INT32_MAX ? INT32_MAX : static_cast<LONG>(right),
                        bottom > INT32_MAX ? INT32_MAX : static_cast<LONG>(bottom)};
    Query q(window, options);
    const Keys keys = KeysOfLayer(layer, options);
    for (Sprite* c = FirstAfter(window, start); c; c = c->next) {
        const KeyMatch match = MatchKey(keys, c);
        if (match == KeyMatch::kAfter) break;
        if (match == KeyMatch::kBefore || !Eligible(c, options, true, nullptr)) continue;
        RECT area;
        if (!RectsMeet(query, c->displayed.rect, &area)) continue;
        const CollisionMask* mask;
        if (!CandidateMask(q, c, &mask)) continue;
        const CollisionShape s = DisplayedShape(c, mask);
        if (mask) {
            // Only the part common to the query and the sprite's rectangle is searched for a solid
            // pixel.
            if (ShowsInRect(s, area, q.scratch)) return c;
            continue;
        }
        if (s.angle == 0.0f) return c;
        // The query as a box with its hot spot in its own top-left corner, unscaled and unturned,
        // so that it can be clipped against the turned one.
        const TransformedBox reference = {double(left), double(top), 0, 0, double(width), double(height), 0};
        const TransformedBox box = BoxOf(s);
        if (ClipTransformedBox(nullptr, nullptr, &reference, &box)) return c;
    }
    return nullptr;
}

// Answers what the sprite would hit if it were placed as given, and leaves its state as it is. The
// first hit in list order is returned; null also stands for a sprite not linked in the window or
// an unusable image or scale.
extern "C" Sprite* ORVANE_CDECL FindCollidingSprite(WindowContext* window, Sprite* sprite, uint32_t image, int x, int y,
                                                    float angle, float xScale, float yScale, int footHeight,
                                                    uint32_t options) {
    if (!LinkedInWindow(window, sprite)) return nullptr;
    Query q(window, options);
    Mover m;
    if (!MakeMover(q, sprite, image, x, y, angle, xScale, yScale, footHeight, false, &m)) return nullptr;
    const Keys keys = {false, m.key};
    for (Sprite* c = PoolOf(window)->first; c; c = c->next) {
        const KeyMatch match = MatchKey(keys, c);
        if (match == KeyMatch::kAfter) break;
        // Rectangles reject most candidates: test them before anything else.
        if (match == KeyMatch::kMatch && RectsOverlap(m.test, c->displayed.rect) && Hits(q, m, c, sprite)) return c;
    }
    return nullptr;
}

// Returns the number of hits. `list` may be null to count only; otherwise it needs room for every
// hit plus the closing entry. With kFromList it also supplies the candidates, ended by a null
// sprite.
extern "C" int ORVANE_CDECL FindCollidingSprites(WindowContext* window, Sprite* sprite, CollisionHit* list,
                                                 uint32_t image, int x, int y, float angle, float xScale, float yScale,
                                                 uint32_t options) {
    const bool fromList = options & kFromList;
    if (fromList && !list) return 0;
    int count = 0;
    // Each exit from here on closes the list, so the caller can read it even when nothing was
    // found or the sprite was refused.
    auto end = [&]() {
        if (list) list[count] = {nullptr, 0};
        return count;
    };
    if (!LinkedInWindow(window, sprite)) return end();
    Query q(window, options);
    Mover m;
    if (!MakeMover(q, sprite, image, x, y, angle, xScale, yScale, (options & kFoot) ? kFootHeight : 0, true, &m))
        return end();
    const Keys keys = {false, m.key};
    auto consider = [&](Sprite* c) {
        if (!Hits(q, m, c, sprite)) return;
        // Entries are read before the same or a later place is written, so the caller's list may
        // be the output too.
        if (list) list[count] = {c, c->userData};
        ++count;
    };
    if (fromList) {
        for (int i = 0; list[i].sprite; ++i) {
            Sprite* c = list[i].sprite;
            // An entry may name a sprite deleted since the list was filled, so this is checked
            // before its key is read.
            if (!IsLive(c)) continue;
            const KeyMatch match = MatchKey(keys, c);
            // Stopping here relies on the caller's list being in key order, as the lists written
            // by this function's own walk are.
            if (match == KeyMatch::kAfter) break;
            if (match == KeyMatch::kMatch) consider(c);
        }
    } else {
        for (Sprite* c = PoolOf(window)->first; c; c = c->next) {
            const KeyMatch match = MatchKey(keys, c);
            if (match == KeyMatch::kAfter) break;
            // The overlap test saves the call for most sprites of the layer; Hits repeats it to
            // get the common part.
            if (match == KeyMatch::kMatch && RectsOverlap(m.test, c->displayed.rect)) consider(c);
        }
    }
    return end();
}

// Image 0 asks for the mask of the sprite's current image. An owner-drawn sprite ignores the
// image, and its routine receives `flags` unchanged.
extern "C" CollisionMask* ORVANE_CDECL GetSpriteMask(WindowContext* window, Sprite* sprite, uint32_t image,
                                                     uint32_t flags) {
    if (!window || !IsLive(sprite)) return nullptr;
    return SpriteMaskOf(window, sprite, image ? image : sprite->image, flags);
}

// Uses the image the sprite is to take at its next commit; the unnamed parameter is ignored. For
// an owner-drawn sprite the routine is asked, just as in GetSpriteMask.
extern "C" CollisionMask* ORVANE_CDECL GetSpriteNewMask(WindowContext* window, Sprite* sprite, uint32_t,
                                                        uint32_t flags) {
    if (!window || !IsLive(sprite)) return nullptr;
    return SpriteMaskOf(window, sprite, sprite->newImage, flags);
}
