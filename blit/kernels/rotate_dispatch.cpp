#include "blit/kernels/rotate_dispatch.h"

#include <stdlib.h>
#include <string.h>

#include "platform/os.h"

namespace orv::kernels {

constinit const RotateKernels kScalarRotateKernels = {
    .nearest = {RotateNearest<1>, RotateNearest<2>, RotateNearest<2>, RotateNearest<3>, RotateNearest<4>},
    .smooth = {RotateSmooth<MixChannels<Format8>>, RotateSmooth<MixChannels<Format15>>,
               RotateSmooth<MixChannels<Format16>>, RotateSmooth<MixChannels<Format24>>,
               RotateSmooth<MixChannels<Format32>>},
    .smoothGrey = RotateSmooth<GreyChannel>,
    .quarter = {TurnQuarter<1>, TurnQuarter<2>, TurnQuarter<2>, TurnQuarter<3>, TurnQuarter<4>},
};

namespace {

bool ScalarForced() {
    static const bool forced = [] {
        const char* v = getenv("ORVANE_SCALAR");
        return v && v[0] && strcmp(v, "0") != 0;
    }();
    return forced;
}

// AVX2 needs the instructions and an operating system that saves the 256-bit registers.
bool ProcessorHasAvx2() {
    if (!os::ProcessorHasCpuid() || os::Cpuid(0).eax < 7) return false;
    const uint32_t ecx1 = os::Cpuid(1).ecx;
    if (!(ecx1 & (1u << 27)) || !(ecx1 & (1u << 28))) return false;  // OSXSAVE, AVX
    if ((os::ExtendedControlRegister0() & 6) != 6) return false;     // XMM and YMM state
    return (os::Cpuid(7, 0).ebx & (1u << 5)) != 0;
}

}  // namespace

bool RotateLevelSupported(RotateLevel level) {
    switch (level) {
        case RotateLevel::kScalar:
        case RotateLevel::kSse2:  // the library's baseline
            return true;
        case RotateLevel::kAvx2: {
            static const bool has = ProcessorHasAvx2();
            return has;
        }
    }
    return false;
}

RotateLevel ActiveRotateLevel() {
    if (ScalarForced()) return RotateLevel::kScalar;
    return RotateLevelSupported(RotateLevel::kAvx2) ? RotateLevel::kAvx2 : RotateLevel::kSse2;
}

const RotateKernels& RotateKernelsOf(RotateLevel level) {
    static const RotateKernels sse2 = Sse2RotateKernels();
    static const RotateKernels avx2 = Avx2RotateKernels();
    switch (level) {
        case RotateLevel::kSse2:
            return sse2;
        case RotateLevel::kAvx2:
            return RotateLevelSupported(level) ? avx2 : sse2;
        default:
            return kScalarRotateKernels;
    }
}

}  // namespace orv::kernels
