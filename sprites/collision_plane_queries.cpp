// Whether a point, a rectangle or a sprite touches set pixels of a plane.
#include "blit/rotation_geometry.h"
#include "masks/mask_bits.h"
#include "masks/mask_placement_scan.h"
#include "masks/mask_tests.h"
#include "masks/turned_mask_cache.h"
#include "orvane/banks.h"
#include "orvane/sprites.h"
#include "sprites/collision_planes.h"
#include "sprites/sprite_list.h"

namespace orv::planes {
namespace {

bool FitsInt(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// TestMaskRect of the plane with a rectangle in plane pixels, clipped first so that huge values
// stay exact.
int RectHitsPlane(const PlaneView& plane, int64_t x, int64_t y, int64_t width, int64_t height) {
    const Span columns = Intersect({x, x + width - 1}, {0, int64_t{plane.width} - 1});
    const Span rows = Intersect({y, y + height - 1}, {0, int64_t{plane.rows} - 1});
    if (width <= 0 || height <= 0 || columns.Empty() || rows.Empty()) return 0;
    return TestMaskRect(plane.bits, plane.width, plane.rows, static_cast<int>(columns.first),
                        static_cast<int>(rows.first), static_cast<int>(columns.last - columns.first + 1),
                        static_cast<int>(rows.last - rows.first + 1));
}

const ImageItem* BankImage(WindowContext* window, uint32_t image) {
    if (!window->app || image == 0 || image > INT32_MAX) return nullptr;
    return static_cast<const ImageItem*>(BankGetItem(window->app, BANK_TABLE_IMAGES, static_cast<int>(image)));
}

// The sprite as a rectangle, upright and unscaled: its displayed rectangle moved to (x, y), or the
// image's size placed by its hot spot (none for a sprite placed by its top-left corner).
int SpriteRectAgainstPlane(WindowContext* window, Sprite* sprite, uint32_t image, int x, int y, int footHeight,
                           const PlaneView& plane) {
    int64_t left, top, width, height;
    const ImageItem* item = BankImage(window, image);
    if (image == sprite->image || (sprite->flags & SPRITE_OWNER_DRAWN) || !item) {
        const RECT& r = sprite->displayed.rect;
        left = int64_t{r.left} + x - sprite->displayed.x;
        top = int64_t{r.top} + y - sprite->displayed.y;
        width = int64_t{r.right} - r.left;
        height = int64_t{r.bottom} - r.top;
    } else {
        const bool topLeft = sprite->flags & SPRITE_TOP_LEFT;
        left = int64_t{x} - (topLeft ? 0 : item->hotSpotX);
        top = int64_t{y} - (topLeft ? 0 : item->hotSpotY);
        width = item->width;
        height = item->height;
    }
    if (footHeight > 0 && footHeight < height) {
        top += height - footHeight;
        height = footHeight;
    }
    return RectHitsPlane(plane, PlaneColumn(window, 0) + left, PlaneRow(window, 0) + top, width, height);
}

// Only the mask rows that cover the lowest footHeight screen rows take part: how many rows of a
// mask of `rows` rows shown trunc(rows * scale) rows high.
int FootRows(int rows, float scale, int footHeight) {
    if (footHeight <= 0) return rows;
    const int shown = ScaledSize(rows, scale);
    const int kept = TruncToInt((footHeight < shown ? footHeight : shown) / static_cast<double>(scale));
    return kept < 0 ? 0 : (kept < rows ? kept : rows);
}

}  // namespace

int TestTurnedMask(const PlaneView& plane, const CollisionMask* mask, int hx, int hy, int px, int py, float sx,
                   float sy, float angle, int footHeight) {
    {
        masks::TurnedMaskHold hold;
        if (const masks::TurnedPicture* picture = hold.Find(mask, hx, hy, sx, sy, angle)) {
            // The same first row as the plain test: only the lowest footHeight rows of the box.
            int64_t first = INT64_MIN;
            if (footHeight > 0) {
                const masks::Placement at = {double(px), double(py), TurnOf(angle), sx, sy, footHeight};
                first = masks::FootFirstRow(at, hx, hy, mask->width, mask->height);
            }
            // Band by band, each a mask of its own for the plain word test against the plane.
            const int64_t left = int64_t{px} - picture->hotX, top = int64_t{py} - picture->hotY;
            for (int i = 0; i < picture->bandCount; ++i) {
                const masks::TurnedBand& b = picture->bands[i];
                const int64_t bandLeft = left + b.x, bandTop = top + b.y;
                const int64_t skipped = first > bandTop ? first - bandTop : 0;
                if (skipped >= b.height || !FitsInt(bandLeft) || !FitsInt(bandTop + skipped)) continue;
                const uint8_t* bits = b.bits + skipped * masks::MaskStride(b.width);
                if (masks::TestMaskMaskFast(plane.bits, bits, 0, 0, plane.width, plane.rows, static_cast<int>(bandLeft),
                                            static_cast<int>(bandTop + skipped), b.width,
                                            static_cast<int>(b.height - skipped)))
                    return 1;
            }
            return 0;
        }
    }
    return TestMaskMaskTransformed(plane.bits, COLLISION_MASK_BITS(mask), 0, 0, plane.width, plane.rows, px, py, hx, hy,
                                   mask->width, mask->height, sx, sy, angle, footHeight);
}

}  // namespace orv::planes

using namespace orv;
using namespace orv::planes;

int ORVANE_CDECL TestPlanePoint(WindowContext* window, int x, int y, int plane) {
    PlaneView p;
    if (!FindPlane(window, plane, &p)) return 0;
    const int64_t column = PlaneColumn(window, x), row = PlaneRow(window, y);
    const Span columns = ClipColumns(window, p), rows = ClipRows(window, p);
    if (column < columns.first || column > columns.last || row < rows.first || row > rows.last) return 0;
    return masks::MaskBit(p.bits, p.stride, static_cast<int>(column), static_cast<int>(row));
}

int ORVANE_CDECL TestPlaneRect(WindowContext* window, int x, int y, int width, int height, int plane) {
    PlaneView p;
    if (!FindPlane(window, plane, &p)) return 0;
    return RectHitsPlane(p, PlaneColumn(window, x), PlaneRow(window, y), width, height);
}

int ORVANE_CDECL TestSpriteAgainstPlane(WindowContext* window, Sprite* sprite, uint32_t image, int x, int y,
                                        float angle, float xScale, float yScale, int footHeight, int plane) {
    PlaneView p;
    // A freed sprite has no shape to test (its pool can tell).
    if (!sprites::IsLive(sprite) || !FindPlane(window, plane, &p)) return 0;
    if (image == 0) image = sprite->image;
    const CollisionMask* mask = nullptr;
    if (window->collisionMode != 0 && !(sprite->flags & SPRITE_COLLIDE_BOX))
        mask = GetSpriteMask(window, sprite, image, 0);
    if (!mask) return SpriteRectAgainstPlane(window, sprite, image, x, y, footHeight, p);
    if (mask->width <= 0 || mask->height <= 0) return 0;

    const bool topLeft = sprite->flags & SPRITE_TOP_LEFT;
    const int hx = topLeft ? 0 : mask->hotSpotX, hy = topLeft ? 0 : mask->hotSpotY;
    // Where the hot spot lies, in plane pixels; a placement beyond the int range misses planes
    // that are at most 524272 columns wide.
    const int64_t px = PlaneColumn(window, x), py = PlaneRow(window, y);
    if (!FitsInt(px) || !FitsInt(py)) return 0;
    const uint8_t* bits = COLLISION_MASK_BITS(mask);
    const int stride = masks::MaskStride(mask->width);
    if (angle != 0) {
        return TestTurnedMask(p, mask, hx, hy, static_cast<int>(px), static_cast<int>(py), xScale, yScale, angle,
                              footHeight);
    }

    const bool unscaled = xScale == 1 && yScale == 1;
    const int rows = FootRows(mask->height, yScale, footHeight);
    if (rows <= 0) return 0;
    const int skipped = mask->height - rows;
    // The kept rows stay where they were shown: the lowest ones.
    const int64_t left = px - (unscaled ? hx : TruncToInt(hx * static_cast<double>(xScale)));
    const int64_t top = py - (unscaled ? hy : TruncToInt(hy * static_cast<double>(yScale))) +
                        (unscaled ? skipped : ScaledSize(mask->height, yScale) - ScaledSize(rows, yScale));
    if (!FitsInt(left) || !FitsInt(top)) return 0;
    const uint8_t* kept = bits + static_cast<intptr_t>(skipped) * stride;
    if (unscaled)
        return TestMaskMask(p.bits, kept, 0, 0, p.width, p.rows, static_cast<int>(left), static_cast<int>(top),
                            mask->width, rows);
    return TestMaskMaskScaled(p.bits, kept, 0, 0, p.width, p.rows, static_cast<int>(left), static_cast<int>(top),
                              mask->width, rows, xScale, yScale);
}
