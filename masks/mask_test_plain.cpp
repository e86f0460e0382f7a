// The untransformed tests: a pixel, a rectangle and a second mask against a mask.
#include "masks/mask_bits.h"
#include "masks/mask_tests.h"

namespace orv::masks {
namespace {

// Clips [pos, pos + len) to [0, limit); false when nothing is left.
bool ClipSpan(int64_t pos, int64_t len, int limit, int* outPos, int* outLen) {
    // The part cut off on the left comes out of the length too, in 64 bits so that the sums cannot
    // overflow for int arguments: pos -3, len 10 and limit 5 give pos 0 and len 7, which the next
    // check cuts to 5.
    if (pos < 0) {
        len += pos;
        pos = 0;
    }
    if (pos + len > limit) len = limit - pos;
    // A span that starts at or past the limit, or ends at or before 0, has a length of zero or
    // less by now; a zero or negative `len` from the caller is turned away here as well.
    if (len <= 0) return false;
    *outPos = static_cast<int>(pos);
    *outLen = static_cast<int>(len);
    return true;
}

struct RectSpan {
    int x, y, w, h, stride;
};

// After false `out` may be partly written, so callers must not use it.
bool ClipRect(const uint8_t* bits, int width, int height, int x, int y, int w, int h, RectSpan* out) {
    if (!bits || width <= 0 || height <= 0) return false;
    out->stride = MaskStride(width);
    return ClipSpan(x, w, width, &out->x, &out->w) && ClipSpan(y, h, height, &out->y, &out->h);
}

// Two masks with A the left one: B's column 0 meets A's column dx, B's row firstB meets A's row
// firstA, for `rows` rows and `columns` columns.
struct MaskOverlap {
    const uint8_t* bitsA;
    const uint8_t* bitsB;
    int strideA, strideB;
    int dx, columns;
    int firstA, firstB, rows;
};

// Only the difference of the two positions counts, taken in 64 bits because it can exceed an int.
// `o` is written only on true, and then has at least one row and one column.
bool Overlap(const uint8_t* bitsA, const uint8_t* bitsB, int xA, int yA, int wA, int hA, int xB, int yB, int wB, int hB,
             MaskOverlap* o) {
    if (!bitsA || !bitsB || wA <= 0 || hA <= 0 || wB <= 0 || hB <= 0) return false;
    // The swap makes dx zero or more, so that only A needs a column offset; a shared pixel is the
    // same whichever mask is called A. Rows get no such order, hence the separate case for a
    // negative dy.
    if (xB < xA) {
        const uint8_t* bits = bitsA;
        bitsA = bitsB;
        bitsB = bits;
        int t;
        t = xA, xA = xB, xB = t;
        t = yA, yA = yB, yB = t;
        t = wA, wA = wB, wB = t;
        t = hA, hA = hB, hB = t;
    }
    int64_t dx = int64_t{xB} - xA;
    // With wA 20, wB 16 and dx 10, B would end at 26, so 10 columns remain. A dx of wA or more
    // leaves none; past the next check dx is below wA and fits an int.
    int64_t columns = dx + wB > wA ? wA - dx : wB;
    if (columns <= 0) return false;
    int64_t dy = int64_t{yB} - yA, rows = hB, skipB = 0;
    // B starts above A, so its first -dy rows meet nothing: dy -3 and hB 10 give 7 rows with skipB
    // 3, read against A from row 0. An hA of 5 then cuts them to 5.
    if (dy < 0) {
        rows += dy;
        if (rows <= 0) return false;
        skipB = -dy;
        dy = 0;
    }
    if (dy + rows > hA) {
        rows = hA - dy;
        if (rows <= 0) return false;
    }
    *o = {bitsA,
          bitsB,
          MaskStride(wA),
          MaskStride(wB),
          static_cast<int>(dx),
          static_cast<int>(columns),
          static_cast<int>(dy),
          static_cast<int>(skipB),
          static_cast<int>(rows)};
    return true;
}

}  // namespace

int TestMaskRectPlain(const uint8_t* bits, int width, int height, int x, int y, int w, int h) {
    RectSpan r;
    if (!ClipRect(bits, width, height, x, y, w, h, &r)) return 0;
    // A word's lowest bit is its leftmost column. For x 5 and w 20 the words are 0 and 1, with
    // first 0xFFE0 (columns 5 to 15) and last 0x01FF (columns 16 to 24).
    int firstWord = r.x >> 4, endWord = (r.x + r.w + 15) >> 4;
    uint32_t first, last;
    int endShift = 16 - ((r.x + r.w) & 15);
    if (r.w >= 16) {
        first = (0xFFFFu << (r.x & 15)) & 0xFFFFu;
        // An end on a word boundary makes endShift 16; the & 15 turns that into 0 and keeps the
        // last word whole.
        last = 0xFFFFu >> (endShift & 15);
    } else {
        // Fewer than 16 columns may start and end inside one word, so each mask is cut on both
        // sides: x 2 and w 3 give 0x1C twice, while x 13 and w 6 cross a boundary and give 0xE000
        // and 0x0007.
        first = ((0xFFFFu >> (16 - r.w)) << (r.x & 15)) & 0xFFFFu;
        last = endShift == 16 ? 0 : ((0xFFFFu << (16 - r.w)) & 0xFFFFu) >> endShift;
    }
    for (int row = r.y; row < r.y + r.h; ++row) {
        const uint8_t* p = bits + static_cast<intptr_t>(row) * r.stride;
        // In a single word the two masks are equal, or last is 0 because the rectangle ends on the
        // word boundary, so their union adds no column from outside.
        if (endWord - firstWord == 1) {
            if (MaskWord(p, firstWord) & (first | last)) return 1;
            continue;
        }
        if (MaskWord(p, firstWord) & first) return 1;
        for (int k = firstWord + 1; k < endWord - 1; ++k)
            if (MaskWord(p, k)) return 1;
        if (MaskWord(p, endWord - 1) & last) return 1;
    }
    return 0;
}

int TestMaskRectFast(const uint8_t* bits, int width, int height, int x, int y, int w, int h) {
    RectSpan r;
    if (!ClipRect(bits, width, height, x, y, w, h, &r)) return 0;
    int end = r.x + r.w;
    for (int row = r.y; row < r.y + r.h; ++row) {
        const uint8_t* p = bits + static_cast<intptr_t>(row) * r.stride;
        // Chunks start at the rectangle's own left column, so only the right end needs a mask:
        // with 64-bit chunks, x 10 and w 70 read from columns 10 and 74, and the second keeps 6
        // columns.
        for (int j = r.x; j < end; j += kChunkBits)
            if (RowChunk(p, r.stride, j) & LowChunkBits(end - j)) return 1;
    }
    return 0;
}

int TestMaskMaskPlain(const uint8_t* bitsA, const uint8_t* bitsB, int xA, int yA, int wA, int hA, int xB, int yB,
                      int wB, int hB) {
    MaskOverlap o;
    if (!Overlap(bitsA, bitsB, xA, yA, wA, hA, xB, yB, wB, hB, &o)) return 0;
    int words = (o.columns + 15) >> 4, wordsA = o.strideA / 2;
    int shift = o.dx & 15, baseA = o.dx >> 4;
    // 20 columns keep 4 bits of the second word (0x000F); 32 columns shift by 0 and keep all 16.
    uint32_t lastMask = 0xFFFFu >> ((16 - (o.columns & 15)) & 15);
    for (int i = 0; i < o.rows; ++i) {
        const uint8_t* rowA = o.bitsA + static_cast<intptr_t>(o.firstA + i) * o.strideA;
        const uint8_t* rowB = o.bitsB + static_cast<intptr_t>(o.firstB + i) * o.strideB;
        for (int k = 0; k < words; ++k) {
            // B's pixels past the overlap would meet A's padding or its next row: drop them.
            uint32_t b = MaskWord(rowB, k) & (k == words - 1 ? lastMask : 0xFFFFu);
            if (!b) continue;
            // One word of B can straddle two of A. With dx 21, baseA is 1 and shift 5: B's columns
            // 0 to 10 meet A's word 1, and columns 11 to 15 spill into word 2, read only if the
            // row has it.
            if (((b << shift) & 0xFFFFu) & MaskWord(rowA, baseA + k)) return 1;
            uint32_t spill = shift ? b >> (16 - shift) : 0;
            if (spill && baseA + k + 1 < wordsA && (spill & MaskWord(rowA, baseA + k + 1))) return 1;
        }
    }
    return 0;
}

namespace {

// Whether A's columns start on a byte boundary of its rows or `shift` bits into a byte.
enum class Alignment { kByte, kShifted };

// A's chunk c of a row (A's row pointer already at byte dx >> 3), read directly.
template <Alignment kAlignment>
Chunk DirectA(const uint8_t* rowA, int c, int shift) {
    const uint8_t* p = rowA + c * kChunkBytes;
    if (kAlignment == Alignment::kByte) return LoadChunk(p);
    // Needs a shift from 1 to 7 and one readable byte past the chunk, whose low bits fill the top
    // `shift` columns. A shift of 0 would shift by the whole width of a chunk, which is undefined,
    // hence the separate kByte form.
    return (LoadChunk(p) >> shift) | (Chunk{p[kChunkBytes]} << (kChunkBits - shift));
}

// Rows whose overlap is one chunk read directly: four rows per test of the result.
template <Alignment kAlignment>
int SingleChunkRows(const MaskOverlap& o, const uint8_t* rowA, const uint8_t* rowB, Chunk last, int shift) {
    int i = 0;
    for (; i + 4 <= o.rows; i += 4, rowA += 4 * o.strideA, rowB += 4 * o.strideB) {
        // The rows can share one test because `last` is the same for each of them; the loop below
        // takes the up to three rows left over.
        Chunk any = (DirectA<kAlignment>(rowA, 0, shift) & LoadChunk(rowB)) |
                    (DirectA<kAlignment>(rowA + o.strideA, 0, shift) & LoadChunk(rowB + o.strideB)) |
                    (DirectA<kAlignment>(rowA + 2 * o.strideA, 0, shift) & LoadChunk(rowB + 2 * o.strideB)) |
                    (DirectA<kAlignment>(rowA + 3 * o.strideA, 0, shift) & LoadChunk(rowB + 3 * o.strideB));
        if (any & last) return 1;
    }
    for (; i < o.rows; ++i, rowA += o.strideA, rowB += o.strideB)
        if (DirectA<kAlignment>(rowA, 0, shift) & LoadChunk(rowB) & last) return 1;
    return 0;
}

template <Alignment kAlignment>
int ChunkRows(const MaskOverlap& o, const uint8_t* rowA, const uint8_t* rowB, int chunks, int direct, Chunk last,
              int shift) {
    // rowA already stands `base` bytes into its row, but RowChunk is given columns counted from
    // the row's start, so the bounded reads step back by this much.
    const int base = o.dx >> 3;
    for (int i = 0; i < o.rows; ++i, rowA += o.strideA, rowB += o.strideB) {
        int c = 0;
        for (; c < direct; ++c) {
            Chunk b = LoadChunk(rowB + c * kChunkBytes) & (c == chunks - 1 ? last : ~Chunk{0});
            if (DirectA<kAlignment>(rowA, c, shift) & b) return 1;
        }
        for (; c < chunks; ++c) {
            Chunk b = RowChunk(rowB, o.strideB, c * kChunkBits) & (c == chunks - 1 ? last : ~Chunk{0});
            if (b & RowChunk(rowA - base, o.strideA, o.dx + c * kChunkBits)) return 1;
        }
    }
    return 0;
}

}  // namespace

int TestMaskMaskFast(const uint8_t* bitsA, const uint8_t* bitsB, int xA, int yA, int wA, int hA, int xB, int yB, int wB,
                     int hB) {
    MaskOverlap o;
    if (!Overlap(bitsA, bitsB, xA, yA, wA, hA, xB, yB, wB, hB, &o)) return 0;
    // Chunk c covers B's pixels from c * kChunkBits on and A's from dx on. The leading chunks whose
    // bytes (and, when shifted, one more byte of A) lie inside both rows are read directly; the
    // rest go through the bounded reads.
    const int chunks = (o.columns + kChunkBits - 1) / kChunkBits;
    const int base = o.dx >> 3, shift = o.dx & 7;
    // With 8-byte chunks, dx 21 gives base 2 and shift 5. Chunk 0 then needs 11 bytes of A's row
    // and chunk 1 needs 19, so a strideA of 12 allows one direct chunk at most.
    int direct = 0;
    while (direct < chunks && base + (direct + 1) * kChunkBytes + (shift ? 1 : 0) <= o.strideA &&
           (direct + 1) * kChunkBytes <= o.strideB)
        ++direct;
    const Chunk last = LowChunkBits(o.columns - (chunks - 1) * kChunkBits);
    const uint8_t* rowA = o.bitsA + static_cast<intptr_t>(o.firstA) * o.strideA + base;
    const uint8_t* rowB = o.bitsB + static_cast<intptr_t>(o.firstB) * o.strideB;
    if (chunks == 1 && direct == 1)
        return shift ? SingleChunkRows<Alignment::kShifted>(o, rowA, rowB, last, shift)
                     : SingleChunkRows<Alignment::kByte>(o, rowA, rowB, last, 0);
    return shift ? ChunkRows<Alignment::kShifted>(o, rowA, rowB, chunks, direct, last, shift)
                 : ChunkRows<Alignment::kByte>(o, rowA, rowB, chunks, direct, last, 0);
}

}  // namespace orv::masks

namespace orv {

int TestMaskPointAtHotSpot(const CollisionMask* mask, int dx, int dy) {
    if (!mask) return 0;
    // The sum is made in 64 bits and checked against the mask before it is narrowed, so a far
    // offset gives 0 instead of wrapping onto a pixel.
    int64_t x = int64_t{dx} + mask->hotSpotX, y = int64_t{dy} + mask->hotSpotY;
    if (x < 0 || y < 0 || x >= mask->width || y >= mask->height) return 0;
    return TestMaskPoint(COLLISION_MASK_BITS(mask), static_cast<int>(x), static_cast<int>(y), mask->width,
                         mask->height);
}

}  // namespace orv

int ORVANE_CDECL TestMaskPoint(const void* bits, int x, int y, int width, int height) {
    // No separate size check is needed: a width or height of zero or less fails against any x or y
    // that is not negative.
    if (!bits || x < 0 || y < 0 || x >= width || y >= height) return 0;
    return orv::masks::MaskBit(static_cast<const uint8_t*>(bits), orv::masks::MaskStride(width), x, y);
}

int ORVANE_CDECL TestMaskRect(const void* bits, int width, int height, int x, int y, int w, int h) {
    const uint8_t* b = static_cast<const uint8_t*>(bits);
    // The switch is read on each call, so a change applies from the next test on.
    return orv::masks::ReferencePathOnly() ? orv::masks::TestMaskRectPlain(b, width, height, x, y, w, h)
                                           : orv::masks::TestMaskRectFast(b, width, height, x, y, w, h);
}

int ORVANE_CDECL TestMaskMask(const void* bitsA, const void* bitsB, int xA, int yA, int wA, int hA, int xB, int yB,
                              int wB, int hB) {
    const uint8_t* a = static_cast<const uint8_t*>(bitsA);
    const uint8_t* b = static_cast<const uint8_t*>(bitsB);
    return orv::masks::ReferencePathOnly() ? orv::masks::TestMaskMaskPlain(a, b, xA, yA, wA, hA, xB, yB, wB, hB)
                                           : orv::masks::TestMaskMaskFast(a, b, xA, yA, wA, hA, xB, yB, wB, hB);
}
