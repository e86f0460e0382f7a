// The kernels of processors with SSSE3: 128-bit rows with byte shuffles and the byte multiply-add.
#include "blit/kernels/level_kernels.h"
#include "blit/kernels/vector_ops.h"

namespace orv::kernels {
namespace ssse3 {

using Ops = Ssse3Ops;
#define ORV_VEC_TARGET ORV_TARGET_SSSE3
#include "blit/kernels/vector_blend.inc"
#include "blit/kernels/vector_inks.inc"
#include "blit/kernels/vector_convert.inc"
#include "blit/kernels/vector_copy.inc"
#include "blit/kernels/vector_alpha.inc"
#include "blit/kernels/vector_level.inc"
#include "blit/kernels/vector_resample.inc"
#undef ORV_VEC_TARGET

}  // namespace ssse3

constinit const LevelKernels kSsse3Kernels = [] {
    LevelKernels k = MakeScalarKernels();
    PutSsse3Families(k);
    ssse3::PutVectorRows(k);
    k.resampleFixedRows = &ssse3::kFixedRowFilters;
    return k;
}();

}  // namespace orv::kernels
