// The sides of a collision test: the masks sprites answer with, and what a sprite shows inside
// a part of its rectangle, put to the mask tests.
#include <string.h>

#include "blit/rotation_geometry.h"
#include "masks/mask_bits.h"
#include "masks/mask_tests.h"
#include "masks/turned_mask_cache.h"
#include "orvane/banks.h"
#include "sprites/sprite_collision.h"
#include "sprites/sprite_geometry.h"
#include "sprites/sprite_list.h"

namespace orv::sprites {
namespace {

int MaskStride(int64_t w) { return static_cast<int>(((w + 15) >> 4) * 2); }

// Eight pixels of a mask row from pixel `start` on (anywhere, also outside the row: 0 there).
uint32_t EightPixels(const uint8_t* row, int stride, int64_t start) {
    const int64_t byte = start >> 3;  // arithmetic shift: rounds toward minus infinity
    const int shift = static_cast<int>(start & 7);
    const uint32_t low = byte >= 0 && byte < stride ? row[byte] : 0;
    const uint32_t high = byte + 1 >= 0 && byte + 1 < stride ? row[byte + 1] : 0;
    return ((low | high << 8) >> shift) & 0xFF;
}

bool HotSpotOfMask(const CollisionShape& s) { return s.hx == s.mask->hotSpotX && s.hy == s.mask->hotSpotY; }

// Pixel (x, y) of the screen shows a solid pixel of the shape's mask.
bool MaskShowsAt(const CollisionShape& s, int x, int y) {
    const int dx = Difference(s.x, x), dy = Difference(s.y, y);
    if (HotSpotOfMask(s)) {
        if (Upright(s)) return TestMaskPointAtHotSpot(s.mask, dx, dy) != 0;
        return TestTransformedMaskPoint(s.mask, s.sx, s.sy, s.angle, dx, dy) != 0;
    }
    // A hot spot of the sprite's own (SPRITE_TOP_LEFT): a one-pixel mask against the placed one.
    static const uint8_t kProbe[2] = {1, 0};
    return TestMaskMaskTransformed(kProbe, COLLISION_MASK_BITS(s.mask), x, y, 1, 1, s.x, s.y, s.hx, s.hy, s.mask->width,
                                   s.mask->height, s.sx, s.sy, s.angle, 0) != 0;
}

// What the shape shows inside `area`, as the bits of an area-sized mask (zeroed by the caller).
void ShowInto(const CollisionShape& s, const RECT& area, uint8_t* bits) {
    const int w = area.right - area.left, h = area.bottom - area.top, stride = MaskStride(w);
    if (Upright(s)) {
        // The mask covers its rectangle pixel for pixel: copy the part under the area.
        const CollisionMask* m = s.mask;
        const int64_t left = int64_t{area.left} - (int64_t{s.x} - s.hx);
        const int64_t top = int64_t{area.top} - (int64_t{s.y} - s.hy);
        const uint8_t* source = COLLISION_MASK_BITS(m);
        for (int j = 0; j < h; ++j) {
            const int64_t v = top + j;
            if (v < 0 || v >= m->height) continue;
            const uint8_t* row = source + static_cast<intptr_t>(v) * m->stride;
            uint8_t* out = bits + static_cast<intptr_t>(j) * stride;
            for (int k = 0; k < (w + 7) >> 3; ++k)
                out[k] = static_cast<uint8_t>(EightPixels(row, m->stride, left + 8 * k));
            if (w & 7) out[(w - 1) >> 3] &= static_cast<uint8_t>((1u << (w & 7)) - 1);
        }
        return;
    }
    // Pixel by pixel through the placement the mask tests use, with the turn worked out once.
    const Turn turn = TurnOf(s.angle);
    const uint8_t* source = COLLISION_MASK_BITS(s.mask);
    const int sourceStride = MaskStride(s.mask->width);
    for (int j = 0; j < h; ++j) {
        uint8_t* out = bits + static_cast<intptr_t>(j) * stride;
        const double dY = static_cast<double>(int64_t{area.top} + j - s.y);
        for (int i = 0; i < w; ++i) {
            int u, v;
            if (SeenPixel(static_cast<double>(int64_t{area.left} + i - s.x), dY, turn, s.sx, s.sy, s.hx, s.hy,
                          s.mask->width, s.mask->height, &u, &v) &&
                masks::MaskBit(source, sourceStride, u, v))
                out[i >> 3] |= static_cast<uint8_t>(1u << (i & 7));
        }
    }
}

// An upright mask whose columns are exactly its rectangle's, cut to the rows of `area`: bits,
// top-left and rows, for the plain mask-against-mask test. False when it does not fit that.
struct RowsInArea {
    const uint8_t* bits;
    int left, top, rows;
};
bool UprightRows(const CollisionShape& s, const RECT& area, RowsInArea* out) {
    const int64_t left = int64_t{s.x} - s.hx, top = int64_t{s.y} - s.hy;
    if (left != s.rect.left || left + s.mask->width != s.rect.right) return false;
    const int64_t first = top > area.top ? top : area.top;
    const int64_t end = top + s.mask->height < area.bottom ? top + s.mask->height : area.bottom;
    if (first >= end) return false;
    *out = {COLLISION_MASK_BITS(s.mask) + static_cast<intptr_t>(first - top) * s.mask->stride, static_cast<int>(left),
            static_cast<int>(first), static_cast<int>(end - first)};
    return true;
}

// The shape's mask as upright bits in screen pixels: its own bits when it is upright, else the
// kept picture of its placement. False when no picture is kept for it (yet).
bool PlacedShape(masks::TurnedMaskHold& hold, const CollisionShape& s, masks::PlacedBits* out) {
    if (Upright(s)) {
        *out = masks::PlacedMask(s.mask, int64_t{s.x} - s.hx, int64_t{s.y} - s.hy);
        return true;
    }
    const masks::TurnedPicture* picture = hold.Find(s.mask, s.hx, s.hy, s.sx, s.sy, s.angle);
    if (!picture) return false;
    *out = masks::PlacedPicture(*picture, s.x, s.y);
    return true;
}

// Both shapes' masks meet inside `area`, tested word against word through kept pictures of the
// transformed ones; false in *answered when a picture is not kept.
bool PicturesMeet(const CollisionShape& a, const CollisionShape& b, const RECT& area, bool* answered) {
    masks::TurnedMaskHold hold;
    masks::PlacedBits pa, pb;
    // Both are asked for, so that a pair met for the second time has both pictures.
    const bool haveA = PlacedShape(hold, a, &pa), haveB = PlacedShape(hold, b, &pb);
    *answered = haveA && haveB;
    return *answered && masks::PlacedBitsMeet(pa, pb, area.left, area.top, area.right, area.bottom);
}

}  // namespace

uint8_t* ScratchBits::Zeroed(int w, int h) {
    const size_t need = static_cast<size_t>(MaskStride(w)) * static_cast<size_t>(h);
    if (need > size_) {
        void* grown = realloc(bits_, need);
        if (!grown) return nullptr;
        bits_ = static_cast<uint8_t*>(grown);
        size_ = need;
    }
    memset(bits_, 0, need);
    return bits_;
}

CollisionMask* SpriteMaskOf(WindowContext* window, Sprite* s, uint32_t image, uint32_t parameter) {
    if (s->flags & SPRITE_OWNER_DRAWN) {
        auto routine = reinterpret_cast<SpriteRoutine>(static_cast<uintptr_t>(s->image));
        return routine
                   ? reinterpret_cast<CollisionMask*>(static_cast<uintptr_t>(routine(s, SPRITE_MSG_MASK, parameter)))
                   : nullptr;
    }
    if (!window->app || image > INT32_MAX) return nullptr;
    return GetImageMask(window->app, static_cast<int>(image), (parameter & 1) ? IMAGE_MASK_PLATFORM : 0);
}

bool LinkedInWindow(WindowContext* window, const Sprite* s) {
    SpritePoolHead* head = PoolOf(window);
    if (!head || !IsLive(s)) return false;
    const bool before = s->previous ? s->previous->next == s : head->first == s;
    const bool after = s->next ? s->next->previous == s : head->last == s;
    return before && after;
}

bool InWindow(WindowContext* window, const Sprite* sprite) {
    SpritePoolHead* head = PoolOf(window);
    if (!head || !IsLive(sprite)) return false;
    for (const Sprite* s = head->first; s; s = s->next)
        if (s == sprite) return true;
    return false;
}

CollisionShape DisplayedShape(const Sprite* s, const CollisionMask* mask) {
    const SpriteGeometry& g = s->displayed;
    CollisionShape shape = {mask,     g.x,      g.y,      g.hotSpotX, g.hotSpotY, g.width,
                            g.height, g.xScale, g.yScale, g.angle,    g.rect};
    if (mask) {
        // The mask's own hot spot (that of the image, or the one an owner routine gives), unless
        // the position is the top-left corner.
        const bool topLeft = s->flags & SPRITE_TOP_LEFT;
        shape.hx = topLeft ? 0 : mask->hotSpotX;
        shape.hy = topLeft ? 0 : mask->hotSpotY;
        shape.w = mask->width;
        shape.h = mask->height;
    }
    return shape;
}

bool ShowsAt(const CollisionShape& s, int x, int y, ScratchBits&) {
    if (!s.mask) return true;
    return MaskShowsAt(s, x, y);
}

bool ShowsInRect(const CollisionShape& s, const RECT& area, ScratchBits& scratch) {
    if (!s.mask) return true;
    if (HotSpotOfMask(s)) return TestTransformedMaskRect(&area, s.mask, s.x, s.y, s.sx, s.sy, s.angle) != 0;
    const int w = area.right - area.left, h = area.bottom - area.top;
    uint8_t* solid = scratch.Zeroed(w, h);
    if (!solid) return true;  // no room for the test: the boxes decide
    memset(solid, 0xFF, static_cast<size_t>(MaskStride(w)) * h);
    // Rows are padded with zero bits past the width.
    if (w & 15)
        for (int j = 0; j < h; ++j) {
            uint8_t* row = solid + static_cast<intptr_t>(j) * MaskStride(w);
            for (int i = w; i < MaskStride(w) * 8; ++i) row[i >> 3] &= static_cast<uint8_t>(~(1u << (i & 7)));
        }
    return TestMaskMaskTransformed(solid, COLLISION_MASK_BITS(s.mask), area.left, area.top, w, h, s.x, s.y, s.hx, s.hy,
                                   s.mask->width, s.mask->height, s.sx, s.sy, s.angle, 0) != 0;
}

bool MasksMeet(const CollisionShape& a, const CollisionShape& b, const RECT& area, ScratchBits& scratch) {
    const int w = area.right - area.left, h = area.bottom - area.top;
    if (w <= 0 || h <= 0) return false;
    RowsInArea ra, rb;
    if (Upright(a) && Upright(b) && UprightRows(a, area, &ra) && UprightRows(b, area, &rb))
        return TestMaskMask(ra.bits, rb.bits, ra.left, ra.top, a.mask->width, ra.rows, rb.left, rb.top, b.mask->width,
                            rb.rows) != 0;
    bool answered;
    const bool met = PicturesMeet(a, b, area, &answered);
    if (answered) return met;
    // One side becomes the upright bits of the area (a copy when it is upright itself); the other
    // is placed against them. The bits end at the area, so both sides count only inside it.
    const bool bUpright = Upright(b);
    const CollisionShape& drawn = bUpright ? b : a;
    const CollisionShape& placed = bUpright ? a : b;
    uint8_t* bits = scratch.Zeroed(w, h);
    if (!bits) return true;  // no room for the test: the boxes decide
    ShowInto(drawn, area, bits);
    return TestMaskMaskTransformed(bits, COLLISION_MASK_BITS(placed.mask), area.left, area.top, w, h, placed.x,
                                   placed.y, placed.hx, placed.hy, placed.mask->width, placed.mask->height, placed.sx,
                                   placed.sy, placed.angle, 0) != 0;
}

}  // namespace orv::sprites
