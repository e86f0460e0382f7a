// Two sets of upright bits placed anywhere in one pixel space, tested word against word inside a
// rectangle: the test behind kept pictures of turned masks.
#include "masks/mask_bits.h"
#include "masks/turned_mask_cache.h"

namespace orv::masks {
namespace {

int64_t Larger(int64_t a, int64_t b) { return a > b ? a : b; }
int64_t Smaller(int64_t a, int64_t b) { return a < b ? a : b; }

// Limits [from, end) (counted from column `offset` of the bits) to a row's span.
inline void Narrow(const int16_t* span, int offset, int* from, int* end) {
    const int first = span[0] - offset, last = span[1] - offset;
    if (first > *from) *from = first;
    if (last < *end) *end = last;
}

}  // namespace

PlacedBits PlacedMask(const CollisionMask* mask, int64_t left, int64_t top) {
    return {COLLISION_MASK_BITS(mask), MaskStride(mask->width), left, top, mask->width, mask->height, nullptr};
}

PlacedBits PlacedPicture(const TurnedPicture& p, int64_t x, int64_t y) {
    return {p.bits, p.stride, x - p.hotX, y - p.hotY, p.width, p.height, p.spans};
}

bool PlacedBitsMeet(const PlacedBits& a, const PlacedBits& b, int64_t left, int64_t top, int64_t right,
                    int64_t bottom) {
    if (!a.bits || !b.bits || a.width <= 0 || a.height <= 0 || b.width <= 0 || b.height <= 0) return false;
    const int64_t y0 = Larger(top, Larger(a.top, b.top));
    const int64_t y1 = Smaller(bottom, Smaller(a.top + a.height, b.top + b.height));
    const int64_t x0 = Larger(left, Larger(a.left, b.left));
    const int64_t x1 = Smaller(right, Smaller(a.left + a.width, b.left + b.width));
    if (y0 >= y1 || x0 >= x1) return false;
    // From here on in ints, counted from (x0, y0): every offset lies inside both frames.
    const int columns = static_cast<int>(x1 - x0), rows = static_cast<int>(y1 - y0);
    const int ia = static_cast<int>(x0 - a.left), ib = static_cast<int>(x0 - b.left);
    const int ja = static_cast<int>(y0 - a.top), jb = static_cast<int>(y0 - b.top);
    const uint8_t* rowA = a.bits + static_cast<intptr_t>(ja) * a.stride;
    const uint8_t* rowB = b.bits + static_cast<intptr_t>(jb) * b.stride;
    for (int j = 0; j < rows; ++j, rowA += a.stride, rowB += b.stride) {
        int from = 0, end = columns;
        if (a.spans) Narrow(a.spans + 2 * (ja + j), ia, &from, &end);
        if (b.spans) Narrow(b.spans + 2 * (jb + j), ib, &from, &end);
        for (int k = from; k < end; k += kChunkBits) {
            const Chunk both = RowChunkAt(rowA, a.stride, ia + k) & RowChunkAt(rowB, b.stride, ib + k);
            if (both & LowChunkBits(end - k)) return true;
        }
    }
    return false;
}

}  // namespace orv::masks
