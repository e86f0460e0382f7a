// The kernels of processors with AVX2: 256-bit rows.
#include "blit/kernels/level_kernels.h"
#include "blit/kernels/vector_ops.h"

namespace orv::kernels {
namespace avx2 {

using Ops = Avx2Ops;
#define ORV_VEC_TARGET ORV_TARGET_AVX2
#include "blit/kernels/vector_blend.inc"
#include "blit/kernels/vector_inks.inc"
#include "blit/kernels/vector_convert.inc"
#include "blit/kernels/vector_copy.inc"
#include "blit/kernels/vector_alpha.inc"
#include "blit/kernels/vector_level.inc"
#include "blit/kernels/vector_resample.inc"
#undef ORV_VEC_TARGET

}  // namespace avx2

// Constant initialisation is enforced here, so the table is complete before any dynamic
// initialiser in another unit can read it.
constinit const LevelKernels kAvx2Kernels = [] {
    LevelKernels k = MakeScalarKernels();
    // Applies the SSSE3 and SSE2 entries first, then overwrites some; the quarter turns, for
    // example, keep their SSE2 routines.
    PutAvx2Families(k);
    avx2::PutVectorRows(k);
    k.resampleFixedRows = &avx2::kFixedRowFilters;
    return k;
}();

}  // namespace orv::kernels
