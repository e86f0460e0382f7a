/*
 * Holds constant tables of nearest-neighbour row routines, indexed by pixel format, and hands out
 * the one that fits the active processor variant. The pixel step is the same in all tables; they
 * differ in how a row finds its source pixels: by walking the accumulator, through the column map,
 * or through a prepared plan.
 */
#include "blit/kernels/stretch_row_tables.h"

#include "blit/kernels/stretch_dispatch.h"
#include "blit/kernels/stretch_rows.h"
#include "blit/kernels/stretch_rows_x86.h"

namespace orv::kernels {

namespace {

// Index order 8, 15, 16, 24, 32: the two 16-bit formats share their routines.
constexpr StretchPixelStepFn kPixelSteps[ORV_FORMAT_COUNT] = {
    StretchPixelStep<1>, StretchPixelStep<2>, StretchPixelStep<2>, StretchPixelStep<3>, StretchPixelStep<4>,
};

// Clipped rows need their own routine here, because the walk must still run from column 0 to reach
// the right accumulator state.
constinit const StretchRowTables kReference = {
    {kPixelSteps[0], kPixelSteps[1], kPixelSteps[2], kPixelSteps[3], kPixelSteps[4]},
    {StretchRowWalk<1>, StretchRowWalk<2>, StretchRowWalk<2>, StretchRowWalk<3>, StretchRowWalk<4>},
    {StretchClippedRowWalk<1>, StretchClippedRowWalk<2>, StretchClippedRowWalk<2>, StretchClippedRowWalk<3>,
     StretchClippedRowWalk<4>},
    {nullptr, nullptr},
};

// One routine serves both row entries, since it simply writes visibleCount columns from the map.
constinit const StretchRowTables kMapped = {
    {kPixelSteps[0], kPixelSteps[1], kPixelSteps[2], kPixelSteps[3], kPixelSteps[4]},
    {StretchRowMapped<1>, StretchRowMapped<2>, StretchRowMapped<2>, StretchRowMapped<3>, StretchRowMapped<4>},
    {StretchRowMapped<1>, StretchRowMapped<2>, StretchRowMapped<2>, StretchRowMapped<3>, StretchRowMapped<4>},
    {nullptr, nullptr},
};

// Differs from kMapped only in the 32-bit rows.
constinit const StretchRowTables kSse2 = {
    {kPixelSteps[0], kPixelSteps[1], kPixelSteps[2], kPixelSteps[3], kPixelSteps[4]},
    {StretchRowMapped<1>, StretchRowMapped<2>, StretchRowMapped<2>, StretchRowMapped<3>, StretchRowMapped32Sse2},
    {StretchRowMapped<1>, StretchRowMapped<2>, StretchRowMapped<2>, StretchRowMapped<3>, StretchRowMapped32Sse2},
    {nullptr, nullptr},
};

// The AVX2 variant uses these too: its hardware gather is slower than either form of four
// loads on the processors measured.
constinit const StretchRowTables kSsse3 = {
    {kPixelSteps[0], kPixelSteps[1], kPixelSteps[2], kPixelSteps[3], kPixelSteps[4]},
    {StretchRowMapped<1>, StretchRowMapped<2>, StretchRowMapped<2>, StretchRowMapped<3>, StretchRowShuffled32Ssse3},
    {StretchRowMapped<1>, StretchRowMapped<2>, StretchRowMapped<2>, StretchRowMapped<3>, StretchRowShuffled32Ssse3},
    {ShufflePlanBytes, BuildShufflePlan},
};

}  // namespace

const StretchRowTables& ReferenceStretchRows() { return kReference; }
const StretchRowTables& MappedStretchRows() { return kMapped; }
const StretchRowTables& Sse2StretchRows() { return kSse2; }
const StretchRowTables& Ssse3StretchRows() { return kSsse3; }

// A table with prepare32 set needs its plan built before the 32-bit rows run. Any variant not
// listed falls back to the reference walk; kMapped is reached only through MappedStretchRows.
const StretchRowTables& StretchRows() {
    switch (ActiveStretchVariant()) {
        case StretchVariant::kAvx2:
        case StretchVariant::kSsse3:
            return kSsse3;
        case StretchVariant::kSse2:
            return kSse2;
        default:
            return kReference;
    }
}

}  // namespace orv::kernels
