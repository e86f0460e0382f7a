// Stamping masks into the planes: the whole mask into either plane, or only its top edge into the
// platform plane.
#include <string.h>

#include "masks/mask_bits.h"
#include "orvane/banks.h"
#include "sprites/collision_planes.h"

namespace orv::planes {
namespace {

using masks::MaskBit;
using masks::MaskStride;
using masks::RowBits;

bool UsableMask(const CollisionMask* mask) { return mask && mask->width > 0 && mask->height > 0; }

// Plane pixels [first, last] of a row take the source row's pixels from `from` on: set where the
// source is set (or cleared, with `set` false); the others stay. The row is walked in 16-bit
// words, each fed by the source bits that land in it.
void StampRow(uint8_t* row, int first, int last, const uint8_t* source, int sourceBytes, int from, bool set) {
    for (int word = first >> 4; word <= last >> 4; ++word) {
        const int lo = first > word * 16 ? first : word * 16, hi = last < word * 16 + 15 ? last : word * 16 + 15;
        const uint32_t count = static_cast<uint32_t>(hi - lo + 1);
        const uint32_t piece = RowBits<uint32_t>(source, sourceBytes, from + (lo - first)) & ((1u << count) - 1);
        if (!piece) continue;
        const uint16_t bits = static_cast<uint16_t>(piece << (lo & 15));
        uint16_t value;
        memcpy(&value, row + 2 * word, 2);
        value = set ? static_cast<uint16_t>(value | bits) : static_cast<uint16_t>(value & ~bits);
        memcpy(row + 2 * word, &value, 2);
    }
}

}  // namespace
}  // namespace orv::planes

using namespace orv::planes;

int ORVANE_CDECL StampMaskIntoPlanes(WindowContext* window, const CollisionMask* mask, int x, int y, int planes,
                                     int values) {
    PlaneWrite writes[2];
    const int n = PlanesToWrite(window, planes, values, writes);
    if (n == 0 || !UsableMask(mask)) return 0;
    const PlaneView g = PlaneGeometry(window);
    const int64_t left = PlaneColumn(window, x), top = PlaneRow(window, y);
    const Span columns = Intersect({left, left + mask->width - 1}, ClipColumns(window, g));
    const Span rows = Intersect({top, top + mask->height - 1}, ClipRows(window, g));
    if (columns.Empty() || rows.Empty()) return 0;
    const uint8_t* bits = COLLISION_MASK_BITS(mask);
    const int maskStride = MaskStride(mask->width);
    for (int i = 0; i < n; ++i) {
        for (int64_t row = rows.first; row <= rows.last; ++row) {
            StampRow(writes[i].bits + row * g.stride, static_cast<int>(columns.first), static_cast<int>(columns.last),
                     bits + (row - top) * maskStride, maskStride, static_cast<int>(columns.first - left),
                     writes[i].set);
        }
    }
    return 1;
}

int ORVANE_CDECL StampMaskEdgeIntoPlatformPlane(WindowContext* window, const CollisionMask* mask, int x, int y) {
    PlaneView plane;
    if (!FindPlane(window, PLANE_PLATFORM, &plane) || !UsableMask(mask)) return 0;
    Span columns = ClipColumns(window, plane);
    // A clip that ends within the first 121 columns reaches 16 columns further.
    if (columns.last <= 120) columns.last = columns.last + 16 < plane.width - 1 ? columns.last + 16 : plane.width - 1;
    const Span rows = ClipRows(window, plane);
    const int64_t left = PlaneColumn(window, x), top = PlaneRow(window, y);
    const uint8_t* bits = COLLISION_MASK_BITS(mask);
    const int maskStride = MaskStride(mask->width);
    const Span maskColumns = Intersect({columns.first - left, columns.last - left}, {0, mask->width - 1});
    for (int64_t u = maskColumns.first; u <= maskColumns.last; ++u) {
        const int column = static_cast<int>(u);
        int v = 0;
        while (v < mask->height && !MaskBit(bits, maskStride, column, v)) ++v;
        const int end =
            v + COLLISION_MASK_PLATFORM_DEPTH < mask->height ? v + COLLISION_MASK_PLATFORM_DEPTH : mask->height;
        for (; v < end; ++v) {
            const int64_t row = top + v;
            if (row < rows.first) continue;  // counts toward the six rows, unwritten
            if (row > rows.last) break;
            uint8_t& byte = plane.bits[row * plane.stride + ((left + u) >> 3)];
            const uint8_t bit = static_cast<uint8_t>(1 << ((left + u) & 7));
            byte = MaskBit(bits, maskStride, column, v) ? (byte | bit) : (byte & ~bit);
        }
    }
    return 1;
}

int ORVANE_CDECL StampImageIntoPlanes(WindowContext* window, int image, int x, int y, int values) {
    if (!window || !window->planeBuffer) return 0;
    return StampMaskIntoPlanes(window, GetImageMask(window->app, image, 0), x, y, PLANES_BOTH, values);
}

int ORVANE_CDECL StampImageEdgeIntoPlatformPlane(WindowContext* window, int image, int x, int y) {
    if (!window || !window->planeBuffer) return 0;
    return StampMaskEdgeIntoPlatformPlane(window, GetImageMask(window->app, image, 0), x, y);
}
