// The processor variant of the stretch kernels, chosen once per process from the processor
// record the other kernels use (ORVANE_SCALAR=1 forces the reference here too).
#pragma once

namespace orv::kernels {

enum class StretchVariant {
    kReference = 0,  // plain scalar code, the arithmetic as defined
    kSse2 = 1,
    kSsse3 = 2,
    kAvx2 = 3,  // with FMA
};

// The widest variant this processor runs, whatever the environment says.
StretchVariant BestStretchVariant();

// The variant the stretch kernels run.
StretchVariant ActiveStretchVariant();

// For tests: runs a variant (lowered to what the processor offers) until the override is
// dropped with a negative value.
void OverrideStretchVariant(int variant);

}  // namespace orv::kernels
