// The processor variant of the stretch kernels, chosen once per process from what the processor
// offers beyond the documented feature word (SSSE3, SSE4.1, AVX2 through CPUID and XGETBV).
// ORVANE_SCALAR=1 (any value but "0" or nothing) in the environment forces the reference kernels,
// so that tests and benchmarks can compare both; the variable is read once.
#pragma once

namespace orv::kernels {

enum class StretchVariant {
    kReference = 0,  // plain scalar code, the arithmetic as defined
    kSse2 = 1,
    kSsse3 = 2,
    kAvx2 = 3,  // with FMA
};

// What the processor offers, whatever the environment says.
struct StretchProcessor {
    bool sse2;
    bool ssse3;
    bool sse41;
    bool avx2;  // with FMA, and the operating system saving the wide registers
};
const StretchProcessor& StretchProcessorFeatures();

// The variant the stretch kernels run.
StretchVariant ActiveStretchVariant();

// For tests: runs a variant (lowered to what the processor offers) until the override is
// dropped with a negative value.
void OverrideStretchVariant(int variant);

}  // namespace orv::kernels
