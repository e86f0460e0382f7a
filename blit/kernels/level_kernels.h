// The kernels of one processor level: everything a copy, effect or conversion looks up once per
// call. The scalar level is the reference; the others replace some rows by vector code and
// keep the scalar routines for the rest, so every level gives the same results.
#pragma once

#include "blit/kernels/compressed_copy.h"
#include "blit/kernels/format_convert.h"
#include "blit/kernels/ink_effects.h"
#include "blit/kernels/opaque_copy.h"
#include "blit/kernels/processor_level.h"
#include "blit/kernels/transparent_copy.h"

namespace orv::kernels {

struct LevelKernels {
    RowMoveFn moveRow;
    BlockMoveFn moveBlock;
    TransparentRowKernels transparentRows[ORV_FORMAT_COUNT];
    CompressedRowFn compressedKeyedRows[ORV_FORMAT_COUNT];
    InkEffectTable inks[ORV_FORMAT_COUNT];
    ConvertRowFn convertRows[ORV_FORMAT_COUNT][ORV_FORMAT_COUNT];  // [source][destination]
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
    return k;
}

extern const LevelKernels kScalarKernels;
extern const LevelKernels kSse2Kernels;
extern const LevelKernels kSsse3Kernels;
extern const LevelKernels kAvx2Kernels;

const LevelKernels& KernelsAt(KernelLevel level);
inline const LevelKernels& KernelsFor(uint32_t flags) { return KernelsAt(LevelFor(flags)); }

}  // namespace orv::kernels
