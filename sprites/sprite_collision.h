// What the collision queries share: a sprite as one side of a test (its mask, placement and the
// rectangle it shows in), the masks sprites answer with, and the pair tests.
//
// A sprite shows its mask's pixels only inside its rectangle: the masks' truncating placement
// reaches a pixel past a scaled or turned box, where nothing is drawn. Every test is therefore
// limited to the rectangles of both sides, so that what collides is exactly what is seen.
#pragma once

#include <stdint.h>
#include <stdlib.h>

#include "orvane/masks.h"
#include "orvane/sprites.h"
#include "orvane/window.h"

namespace orv::sprites {

// Parameter bit of SPRITE_MSG_MASK: the request comes from a collision query.
constexpr uint32_t kMaskRequestFromQuery = 0x1000;

// One side of a test as it shows on screen.
struct CollisionShape {
    const CollisionMask* mask;  // null: the side behaves as its box
    int32_t x, y;               // where the hot spot lies
    int32_t hx, hy;             // the unscaled hot spot the mask and box are placed by
    int32_t w, h;               // the unscaled size of the box
    float sx, sy, angle;
    RECT rect;  // nothing shows outside it
};

inline bool Upright(const CollisionShape& s) { return s.angle == 0.0f && s.sx == 1.0f && s.sy == 1.0f; }

// Bits of a mask-sized scratch area, reused through one query and freed at its end.
class ScratchBits {
public:
    ScratchBits() = default;
    ScratchBits(const ScratchBits&) = delete;
    ScratchBits& operator=(const ScratchBits&) = delete;
    ~ScratchBits() { free(bits_); }
    // Zeroed bits for a w x h mask, or null when memory runs out.
    uint8_t* Zeroed(int w, int h);

private:
    uint8_t* bits_ = nullptr;
    size_t size_ = 0;
};

// The sprite's mask (SPRITE_MSG_MASK through an owner-drawn sprite's routine, with `parameter`;
// otherwise the bank mask of `image`, the platform one with bit 0). Null when there is none.
CollisionMask* SpriteMaskOf(WindowContext* window, Sprite* sprite, uint32_t image, uint32_t parameter);

// The sprite is live and lies in the window's list (a walk along the list).
bool InWindow(WindowContext* window, const Sprite* sprite);
// The same told at once from the sprite's links: a live sprite of another window is caught only
// at an end of its list. Queries that would otherwise walk the whole list for one sprite use it;
// they only read the sprite.
bool LinkedInWindow(WindowContext* window, const Sprite* sprite);

// The candidate's shape from its displayed state, with `mask` (may be null).
CollisionShape DisplayedShape(const Sprite* sprite, const CollisionMask* mask);

// a strictly overlaps b (touching edges do not count).
inline bool RectsOverlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
// The same, and *both receives the common part.
inline bool RectsMeet(const RECT& a, const RECT& b, RECT* both) {
    if (!RectsOverlap(a, b)) return false;
    *both = {a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
             a.bottom < b.bottom ? a.bottom : b.bottom};
    return true;
}

// The shape shows a solid pixel at the screen point (the point lies in its rectangle).
bool ShowsAt(const CollisionShape& s, int x, int y, ScratchBits& scratch);
// The shape shows a solid pixel inside `area` (which lies in its rectangle).
bool ShowsInRect(const CollisionShape& s, const RECT& area, ScratchBits& scratch);
// Both shapes (with masks) show a solid pixel at one point of `area`, their rectangles' common part.
bool MasksMeet(const CollisionShape& a, const CollisionShape& b, const RECT& area, ScratchBits& scratch);

}  // namespace orv::sprites
