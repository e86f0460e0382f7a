// Which processor level of the kernels a call runs: one level for every kernel family (blits,
// conversions, inks, stretch, rotation). The feature word of a surface (bits 0 MMX, 1 SSE, 2 SSE2)
// says what the library may use on it; what the processor offers beyond that (SSSE3, SSE4.1,
// AVX2, FMA) is recorded here for our own dispatch only.
//
// ORVANE_LEVEL=scalar|sse2|ssse3|avx2 in the environment (read once) caps the level of every
// family, so that a difference between levels can be narrowed down one level at a time;
// ORVANE_SCALAR=1 is the same as ORVANE_LEVEL=scalar.
#pragma once

#include <stdint.h>

namespace orv::kernels {

enum KernelLevel : int {
    KERNEL_SCALAR = 0,  // the reference arithmetic
    KERNEL_SSE2 = 1,    // the library's baseline
    KERNEL_SSSE3 = 2,
    KERNEL_AVX2 = 3,  // with FMA, which the stretch filters fuse into their sums
    KERNEL_LEVEL_COUNT = 4,
};

// What CPUID and XGETBV report, beyond the feature word of the interface, read once.
struct ProcessorRecord {
    bool sse2;
    bool ssse3;
    bool sse41;
    bool avx2;  // the instructions and the operating system's saving of the 256-bit state
    bool fma;   // fused multiply-add
};
const ProcessorRecord& Processor();

// The widest level a processor record runs.
KernelLevel ProcessorLevel(const ProcessorRecord& p);

// The cap that the environment's two variables give (either may be null: not set).
KernelLevel LevelCapFrom(const char* level, const char* scalar);

// The widest level this processor runs, capped by the environment (both read once).
KernelLevel BestLevel();

// The level stretch and rotation run: the best level, capped by LimitKernelLevel.
KernelLevel ActiveLevel();

// The level for a destination's feature word: scalar without the SSE2 bit, else the active level.
KernelLevel LevelFor(uint32_t flags);

// Caps the active level further (tests compare every level against the reference).
void LimitKernelLevel(KernelLevel highest);

// "scalar", "sse2", "ssse3", "avx2": the names ORVANE_LEVEL takes.
const char* LevelName(KernelLevel level);

}  // namespace orv::kernels
