#include "blit/kernels/rotate_dispatch.h"

namespace orv::kernels {

RotateKernels Avx2RotateKernels() { return Sse2RotateKernels(); }

}  // namespace orv::kernels
