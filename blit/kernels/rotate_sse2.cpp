#include "blit/kernels/rotate_dispatch.h"

namespace orv::kernels {

RotateKernels Sse2RotateKernels() { return kScalarRotateKernels; }

}  // namespace orv::kernels
