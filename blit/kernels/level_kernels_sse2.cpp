// The kernels of processors with SSE2: 128-bit rows.
#include "blit/kernels/level_kernels.h"
#include "blit/kernels/vector_ops.h"

namespace orv::kernels {
namespace sse2 {

using Ops = Sse2Ops;
#define ORV_VEC_TARGET
#include "blit/kernels/vector_blend.inc"
#include "blit/kernels/vector_inks.inc"
#include "blit/kernels/vector_convert.inc"
#include "blit/kernels/vector_copy.inc"
#include "blit/kernels/vector_alpha.inc"
#include "blit/kernels/vector_level.inc"
#include "blit/kernels/vector_resample.inc"
#undef ORV_VEC_TARGET

}  // namespace sse2

constinit const LevelKernels kSse2Kernels = [] {
    // The steps below overwrite only some entries, so the scalar table has to come first: smooth
    // rotation at formats other than 32 bits, for instance, stays scalar.
    LevelKernels k = MakeScalarKernels();
    PutSse2Families(k);
    sse2::PutVectorRows(k);
    // Replaces the kNoFixedRowFilters pointer set by MakeScalarKernels, so it must follow that
    // call.
    k.resampleFixedRows = &sse2::kFixedRowFilters;
    return k;
}();

}  // namespace orv::kernels
