#include "blit/kernels/stretch_dispatch.h"

#include <stdlib.h>
#include <string.h>

#include "platform/os.h"

namespace orv::kernels {

namespace {

StretchProcessor Identify() {
    StretchProcessor r{};
    if (!os::ProcessorHasCpuid()) return r;
    const uint32_t top = os::Cpuid(0).eax;
    if (top < 1) return r;
    const os::CpuidResult one = os::Cpuid(1);
    r.sse2 = (one.edx >> 26) & 1;
    r.ssse3 = (one.ecx >> 9) & 1;
    r.sse41 = (one.ecx >> 19) & 1;
    const bool osSavesYmm = ((one.ecx >> 27) & 1) && (os::ExtendedControlRegister0() & 6) == 6;
    const bool avxFma = ((one.ecx >> 28) & 1) && ((one.ecx >> 12) & 1);
    if (top >= 7 && osSavesYmm && avxFma) r.avx2 = (os::Cpuid(7, 0).ebx >> 5) & 1;
    return r;
}

StretchVariant Best(const StretchProcessor& r) {
    if (r.avx2 && r.ssse3) return StretchVariant::kAvx2;
    if (r.ssse3 && r.sse2) return StretchVariant::kSsse3;
    if (r.sse2) return StretchVariant::kSse2;
    return StretchVariant::kReference;
}

// Any value but "0" or nothing, as for the other kernels.
bool ScalarForced() {
    const char* value = getenv("ORVANE_SCALAR");
    return value && value[0] && strcmp(value, "0") != 0;
}

int g_override = -1;

}  // namespace

const StretchProcessor& StretchProcessorFeatures() {
    static const StretchProcessor record = Identify();
    return record;
}

StretchVariant ActiveStretchVariant() {
    static const StretchVariant chosen = ScalarForced() ? StretchVariant::kReference : Best(StretchProcessorFeatures());
    if (g_override < 0) return chosen;
    const StretchVariant best = Best(StretchProcessorFeatures());
    return g_override < static_cast<int>(best) ? static_cast<StretchVariant>(g_override) : best;
}

void OverrideStretchVariant(int variant) { g_override = variant; }

}  // namespace orv::kernels
