// Which rotation loops run: the scalar reference, or the vector variants this processor can run.
// ORVANE_SCALAR=1 (any value but "0" or nothing) in the environment, read once, forces the
// reference, so that tests and benchmarks can compare both.
#pragma once

#include "blit/kernels/rotate_kernels.h"

namespace orv::kernels {

enum class RotateLevel { kScalar, kSse2, kAvx2 };

// The loops of one level, by format index (8, 15, 16, 24, 32 bits), and for alpha planes.
struct RotateKernels {
    RotateFn nearest[ORV_FORMAT_COUNT];
    RotateFn smooth[ORV_FORMAT_COUNT];
    RotateFn smoothGrey;
    QuarterTurnFn quarter[ORV_FORMAT_COUNT];
};

// The best level of this processor, or kScalar when the reference is forced.
RotateLevel ActiveRotateLevel();
// Whether this processor can run a level.
bool RotateLevelSupported(RotateLevel level);
const RotateKernels& RotateKernelsOf(RotateLevel level);
inline const RotateKernels& ActiveRotateKernels() { return RotateKernelsOf(ActiveRotateLevel()); }

// The tables of each level, defined by that level's unit: each starts from the one below and
// replaces the loops it does faster.
extern const RotateKernels kScalarRotateKernels;
RotateKernels Sse2RotateKernels();
RotateKernels Avx2RotateKernels();

}  // namespace orv::kernels
