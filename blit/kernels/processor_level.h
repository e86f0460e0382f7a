// Which processor variant of the kernels a call runs. The feature word of a surface (bits 0 MMX,
// 1 SSE, 2 SSE2) says what the library may use on it; what the processor offers beyond that
// (SSSE3, SSE4.1, AVX2) is recorded here for our own dispatch only. ORVANE_SCALAR=1 in the
// environment (read once) forces the scalar reference everywhere.
#pragma once

#include <stdint.h>

namespace orv::kernels {

enum KernelLevel : int {
    KERNEL_SCALAR = 0,
    KERNEL_SSE2 = 1,
    KERNEL_SSSE3 = 2,
    KERNEL_AVX2 = 3,
    KERNEL_LEVEL_COUNT = 4,
};

// What CPUID and XGETBV report, beyond the documented feature word. Every kernel family (blits,
// stretch, rotation) chooses its variant from this one record.
struct ProcessorRecord {
    bool sse2;
    bool ssse3;
    bool sse41;
    bool avx2;  // the instructions and the operating system's saving of the 256-bit state
    bool fma;   // fused multiply-add, which only the stretch kernels use (with AVX2)
};
const ProcessorRecord& Processor();

// Whether ORVANE_SCALAR was set (to anything but "0" or nothing) when the kernels first looked.
bool ScalarForced();

// The widest level this processor runs, or scalar when forced.
KernelLevel BestLevel();

// The level for a destination's feature word: scalar without the SSE2 bit, else the best level
// (capped by LimitKernelLevel).
KernelLevel LevelFor(uint32_t flags);

// Caps the level that LevelFor gives (tests compare every level against the reference).
void LimitKernelLevel(KernelLevel highest);

}  // namespace orv::kernels
