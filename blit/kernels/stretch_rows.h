// The row routines of the nearest-neighbour stretch, over the stored size of a pixel.
#pragma once

#include <string.h>

#include "blit/kernels/stretch_row_tables.h"

namespace orv::kernels {

template <int B>
inline void CopyStretchPixel(uint8_t* dest, const uint8_t* src) {
    memcpy(dest, src, B);
}

// Entry 0. The pixel is read first: in a stretch within one surface it may lie in the run.
template <int B>
void StretchPixelStep(uint8_t* dest, const uint8_t* src, int count) {
    uint8_t pixel[B];
    memcpy(pixel, src, B);
    if constexpr (B == 1) {
        if (count > 0) memset(dest, pixel[0], static_cast<size_t>(count));
    } else {
        for (int i = 0; i < count; ++i) memcpy(dest + static_cast<intptr_t>(i) * B, pixel, B);
    }
}

// The accumulator walk of one row, writing only the destination columns [lo, hi); dest is
// column lo. Enlarging (step >= 1.0): each source pixel is written (accumulator >> 16) times and
// the accumulator keeps its fraction; a position left at the end takes the final pixel.
// Reducing: source pixels gather into groups; when the accumulator passes a whole unit, the
// group's first pixel is written and the group closes; an open position at the end takes the
// first pixel of the unfinished group. The walk never writes past the row.
template <int B>
void WalkStretchRow(uint8_t* dest, const uint8_t* src, const StretchRowContext* c, int lo, int hi) {
    const int64_t count = c->destCount;
    const uint64_t step = c->step;
    int64_t pos = 0;
    auto put = [&](int64_t n, const uint8_t* pixel) {
        int64_t a = pos > lo ? pos : lo, b = pos + n < hi ? pos + n : hi;
        if (a < b) StretchPixelStep<B>(dest + (a - lo) * B, pixel, static_cast<int>(b - a));
        pos += n;
    };
    uint64_t acc = step;
    if (step >= 0x10000) {
        for (int i = 0; i < c->srcCount && pos < count; ++i) {
            int64_t n = static_cast<int64_t>(acc >> 16);
            if (n > count - pos) n = count - pos;
            put(n, src + static_cast<intptr_t>(i) * B);
            acc = (acc & 0xFFFF) + step;
        }
        if (pos < count) put(count - pos, src + static_cast<intptr_t>(c->srcCount - 1) * B);
    } else {
        int group = -1;
        for (int i = 0; i < c->srcCount && pos < count; ++i) {
            if (group < 0) group = i;
            if (acc >= 0x10000) {
                put(1, src + static_cast<intptr_t>(group) * B);
                group = -1;
                acc &= 0xFFFF;
            }
            acc += step;
        }
        // Only sources wider than 65536 pixels can leave more than one position, or an empty group.
        if (pos < count) put(count - pos, src + static_cast<intptr_t>(group >= 0 ? group : c->srcCount - 1) * B);
    }
}

// Reference entries 1 and 2.
template <int B>
void StretchRowWalk(uint8_t* dest, const uint8_t* src, const StretchRowContext* c) {
    WalkStretchRow<B>(dest, src, c, 0, c->destCount);
}
template <int B>
void StretchClippedRowWalk(uint8_t* dest, const uint8_t* src, const StretchRowContext* c) {
    WalkStretchRow<B>(dest, src, c, c->visibleFirst, c->visibleFirst + c->visibleCount);
}

// Mapped entries 1 and 2: every written column reads the source column the map gives.
template <int B>
void StretchRowMapped(uint8_t* dest, const uint8_t* src, const StretchRowContext* c) {
    const int32_t* columns = c->columns;
    for (int k = 0; k < c->visibleCount; ++k)
        CopyStretchPixel<B>(dest + static_cast<intptr_t>(k) * B, src + static_cast<intptr_t>(columns[k]) * B);
}

// Index order 8, 15, 16, 24, 32: the two 16-bit formats share their routines.
constexpr StretchRowTables MakeReferenceStretchRows() {
    return {
        .pixelStep = {StretchPixelStep<1>, StretchPixelStep<2>, StretchPixelStep<2>, StretchPixelStep<3>,
                      StretchPixelStep<4>},
        .row = {StretchRowWalk<1>, StretchRowWalk<2>, StretchRowWalk<2>, StretchRowWalk<3>, StretchRowWalk<4>},
        .clippedRow = {StretchClippedRowWalk<1>, StretchClippedRowWalk<2>, StretchClippedRowWalk<2>,
                       StretchClippedRowWalk<3>, StretchClippedRowWalk<4>},
        .prepare32 = {NoStretchPlanBytes, BuildNoStretchPlan},
        .mapped = false,
    };
}

// With the map, the unclipped and the clipped row are one routine: the map holds the visible columns.
constexpr StretchRowTables MakeMappedStretchRows() {
    StretchRowTables t = MakeReferenceStretchRows();
    t.row[ORV_FORMAT_8] = t.clippedRow[ORV_FORMAT_8] = StretchRowMapped<1>;
    t.row[ORV_FORMAT_15] = t.clippedRow[ORV_FORMAT_15] = StretchRowMapped<2>;
    t.row[ORV_FORMAT_16] = t.clippedRow[ORV_FORMAT_16] = StretchRowMapped<2>;
    t.row[ORV_FORMAT_24] = t.clippedRow[ORV_FORMAT_24] = StretchRowMapped<3>;
    t.row[ORV_FORMAT_32] = t.clippedRow[ORV_FORMAT_32] = StretchRowMapped<4>;
    t.mapped = true;
    return t;
}

}  // namespace orv::kernels
