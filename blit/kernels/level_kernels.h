// The kernels of one processor level: everything a copy, effect, conversion, stretch or rotation
// looks up once per call. The scalar level is the reference; each level above starts from the
// one below and replaces what it does faster, so every level gives the same results.
#pragma once

#include "blit/kernels/compressed_copy.h"
#include "blit/kernels/format_convert.h"
#include "blit/kernels/ink_effects.h"
#include "blit/kernels/opaque_copy.h"
#include "blit/kernels/placed_copy.h"
#include "blit/kernels/processor_level.h"
#include "blit/kernels/rotate_kernels.h"
#include "blit/kernels/stretch_filter_x86.h"
#include "blit/kernels/stretch_fixed_rows.h"
#include "blit/kernels/stretch_rows.h"
#include "blit/kernels/stretch_rows_x86.h"
#include "blit/kernels/transparent_copy.h"

namespace orv::kernels {

struct LevelKernels {
    RowMoveFn moveRow;
    BlockMoveFn moveBlock;
    TransparentRowKernels transparentRows[ORV_FORMAT_COUNT];
    CompressedRowFn compressedKeyedRows[ORV_FORMAT_COUNT];
    InkEffectTable inks[ORV_FORMAT_COUNT];
    ConvertRowFn convertRows[ORV_FORMAT_COUNT][ORV_FORMAT_COUNT];  // [source][destination]
    StretchRowTables stretchRows;                                  // the nearest-neighbour stretch
    const VectorFilters* resampleFilters;                          // kNoVectorFilters: the reference passes
    const FixedRowFilters* resampleFixedRows;                      // the 16-bit horizontal rows
    RotateKernels rotate;
    PlacedCopyKernels placed;  // the turn by the collision masks' mapping
};

template <class F>
constexpr void PutScalarFormat(LevelKernels& k) {
    k.transparentRows[F::kIndex] = kScalarTransparentRows<F>;
    k.compressedKeyedRows[F::kIndex] = CompressedKeyedRow<F>;
    k.inks[F::kIndex] = MakeInkTable<F>();
    for (int to = 0; to < ORV_FORMAT_COUNT; ++to) k.convertRows[F::kIndex][to] = kConvertRows<F>[to];
}

constexpr LevelKernels MakeScalarKernels() {
    LevelKernels k = {};
    k.moveRow = MoveRow;
    k.moveBlock = MoveBlock;
    PutScalarFormat<Format8>(k);
    PutScalarFormat<Format15>(k);
    PutScalarFormat<Format16>(k);
    PutScalarFormat<Format24>(k);
    PutScalarFormat<Format32>(k);
    k.stretchRows = MakeReferenceStretchRows();
    k.resampleFilters = &kNoVectorFilters;
    k.resampleFixedRows = &kNoFixedRowFilters;
    k.rotate = MakeScalarRotateKernels();
    k.placed = MakeScalarPlacedCopies();
    return k;
}

// The stretch and rotation entries of the vector levels, whose loops are written for one level
// each (stretch_rows_x86.cpp, stretch_filter_x86.cpp, rotate_sse2.cpp, rotate_avx2.cpp). The
// blit rows (vector_level.inc) are one set of templates compiled at each level instead.
constexpr void PutSse2Families(LevelKernels& k) {
    k.stretchRows = MakeMappedStretchRows();
    k.stretchRows.row[ORV_FORMAT_32] = k.stretchRows.clippedRow[ORV_FORMAT_32] = StretchRowMapped32Sse2;
    k.resampleFilters = &kSse2StretchFilters;
    RotateKernels& r = k.rotate;
    r.nearest[ORV_FORMAT_8] = sse2::RotateNearestLanes<1>;
    r.nearest[ORV_FORMAT_15] = r.nearest[ORV_FORMAT_16] = sse2::RotateNearestLanes<2>;
    r.nearest[ORV_FORMAT_24] = sse2::RotateNearestLanes<3>;
    r.nearest[ORV_FORMAT_32] = sse2::RotateNearestLanes<4>;
    r.smooth[ORV_FORMAT_32] = sse2::RotateSmooth32;
    r.quarter[ORV_FORMAT_8] = sse2::TurnQuarterTiled<1>;
    r.quarter[ORV_FORMAT_15] = r.quarter[ORV_FORMAT_16] = sse2::TurnQuarterTiled<2>;
    r.quarter[ORV_FORMAT_24] = sse2::TurnQuarterTiled<3>;
    r.quarter[ORV_FORMAT_32] = sse2::TurnQuarter32;
    k.placed = {{sse2::CopyPlacedLanes<1>, sse2::CopyPlacedLanes<2>, sse2::CopyPlacedLanes<3>, sse2::CopyPlacedLanes<4>}};
}

// The resampling filters stay SSE2's: byte shuffles add nothing they use.
constexpr void PutSsse3Families(LevelKernels& k) {
    PutSse2Families(k);
    k.stretchRows.row[ORV_FORMAT_32] = k.stretchRows.clippedRow[ORV_FORMAT_32] = StretchRowShuffled32Ssse3;
    k.stretchRows.prepare32 = {ShufflePlanBytes, BuildShufflePlan};
}

// The stretch rows stay SSSE3's: the hardware gather is slower than either form of four loads
// on the processors measured.
constexpr void PutAvx2Families(LevelKernels& k) {
    PutSsse3Families(k);
    k.resampleFilters = &kAvx2StretchFilters;
    RotateKernels& r = k.rotate;
    r.nearest[ORV_FORMAT_8] = avx2::RotateNearestLanes<1>;
    r.nearest[ORV_FORMAT_15] = r.nearest[ORV_FORMAT_16] = avx2::RotateNearestLanes<2>;
    r.nearest[ORV_FORMAT_24] = avx2::RotateNearestLanes<3>;
    r.nearest[ORV_FORMAT_32] = avx2::RotateNearest32;
    r.smooth[ORV_FORMAT_32] = avx2::RotateSmooth32;
    k.placed = {{avx2::CopyPlacedLanes<1>, avx2::CopyPlacedLanes<2>, avx2::CopyPlacedLanes<3>, avx2::CopyPlacedLanes<4>}};
}

extern const LevelKernels kScalarKernels;
extern const LevelKernels kSse2Kernels;
extern const LevelKernels kSsse3Kernels;
extern const LevelKernels kAvx2Kernels;

const LevelKernels& KernelsAt(KernelLevel level);
// The kernels for a destination's feature word (blits), and those of the active level (stretch
// and rotation, which every surface may use).
inline const LevelKernels& KernelsFor(uint32_t flags) { return KernelsAt(LevelFor(flags)); }
inline const LevelKernels& ActiveKernels() { return KernelsAt(ActiveLevel()); }

}  // namespace orv::kernels
