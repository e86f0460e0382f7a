/*
 * Chooses between the scalar, SSE2 and AVX2 tables of rotation routines: ActiveRotateLevel names
 * the level to use, and RotateKernelsOf returns the table for a level.
 */
#include "blit/kernels/rotate_dispatch.h"

#include "blit/kernels/processor_level.h"

namespace orv::kernels {

// Entries run 8, 15, 16, 24, 32 bits. The nearest and quarter routines depend only on the pixel
// size, so 15 and 16 bits share the 2-byte one; smoothing mixes channels and needs one per format.
constinit const RotateKernels kScalarRotateKernels = {
    .nearest = {RotateNearest<1>, RotateNearest<2>, RotateNearest<2>, RotateNearest<3>, RotateNearest<4>},
    .smooth = {RotateSmooth<MixChannels<Format8>>, RotateSmooth<MixChannels<Format15>>,
               RotateSmooth<MixChannels<Format16>>, RotateSmooth<MixChannels<Format24>>,
               RotateSmooth<MixChannels<Format32>>},
    .smoothGrey = RotateSmooth<GreyChannel>,
    .quarter = {TurnQuarter<1>, TurnQuarter<2>, TurnQuarter<2>, TurnQuarter<3>, TurnQuarter<4>},
};

bool RotateLevelSupported(RotateLevel level) {
    switch (level) {
        case RotateLevel::kScalar:
        case RotateLevel::kSse2:  // the library's baseline
            return true;
        case RotateLevel::kAvx2:
            return Processor().avx2;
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
            // Asking for AVX2 on a processor without it gives the SSE2 table.
            return RotateLevelSupported(level) ? avx2 : sse2;
        default:
            return kScalarRotateKernels;
    }
}

}  // namespace orv::kernels
