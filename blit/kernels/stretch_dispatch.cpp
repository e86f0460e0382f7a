/*
 * Picks the stretch variant from the processor record and keeps the first choice for the process;
 * a non-negative override takes precedence over it, even over a forced reference.
 */
#include "blit/kernels/stretch_dispatch.h"

#include "blit/kernels/processor_level.h"

namespace orv::kernels {

namespace {

int g_override = -1;

}  // namespace

StretchVariant BestStretchVariant() {
    const ProcessorRecord& p = Processor();
    if (p.avx2 && p.fma) return StretchVariant::kAvx2;
    if (p.ssse3) return StretchVariant::kSsse3;
    if (p.sse2) return StretchVariant::kSse2;
    return StretchVariant::kReference;
}

StretchVariant ActiveStretchVariant() {
    static const StretchVariant chosen = ScalarForced() ? StretchVariant::kReference : BestStretchVariant();
    if (g_override < 0) return chosen;
    const StretchVariant best = BestStretchVariant();
    // Relies on enum values rising with capability: with best 2, override 3 gives 2.
    return g_override < static_cast<int>(best) ? static_cast<StretchVariant>(g_override) : best;
}

void OverrideStretchVariant(int variant) { g_override = variant; }

}  // namespace orv::kernels
