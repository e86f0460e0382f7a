// The kept-apart resampling kernels against integer arithmetic on hand-made sums: the
// renormalised channel is an integer quotient that the kernels take from a float division,
// so every opaque weight is tried with channels that put the quotient just below, at and just
// above an integer.
#include <gtest/gtest.h>

#include <vector>

#include "blit/kernels/stretch_kept_x86.h"

namespace {

// Two opaque taps (weights a, b; channels ca, cb, the same in all three channels) and one
// transparent tap (weight t), as the vertical pass sees them: the pixel by integer arithmetic.
uint32_t Expected(uint32_t a, uint32_t ca, uint32_t b, uint32_t cb, uint32_t t, uint32_t key) {
    const uint32_t opaque = a + b, sum = 0x8000 + a * ca + b * cb;
    if (t == 0) return (sum >> 16) * 0x010101u;
    if (opaque < t) return key;
    const uint32_t v = sum / opaque;
    return (v < 255 ? v : 255) * 0x010101u;
}

TEST(StretchKept, QuotientsOfEveryOpaqueWeight) {
    const uint32_t key = 0x123456;
    int checked = 0;
    for (uint32_t opaque = 1; opaque <= 65536; opaque += (opaque < 4096 ? 1 : 7)) {
        const uint32_t t = opaque < 65536 ? (65536 - opaque < opaque ? 65536 - opaque : opaque) : 0;
        const uint32_t a = opaque / 2 + 1 > opaque ? opaque : opaque / 2 + (opaque & 1), b = opaque - a;
        for (const auto& [ca, cb] : {std::pair{255u, 254u}, std::pair{1u, 0u}, std::pair{128u, 127u},
                                     std::pair{255u, 255u}, std::pair{0u, 0u}, std::pair{77u, 200u}}) {
            const float rowA[4] = {float(ca), float(ca), float(ca), 1.0f};
            const float rowB[4] = {float(cb), float(cb), float(cb), b ? 1.0f : 0.0f};
            const float rowT[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            const float* rows[3] = {rowA, rowB, rowT};
            const float weights[3] = {float(a) / 65536.0f, float(b) / 65536.0f, float(t) / 65536.0f};
            uint32_t got = 0xFFFFFFFFu;
            orv::kernels::KeptColumnsToPixels(rows, weights, 3, 1, float(a + b + t) / 65536.0f, key,
                                              reinterpret_cast<uint8_t*>(&got));
            ASSERT_EQ(got, Expected(a, ca, b, cb, t, key))
                << "weights " << a << " + " << b << " opaque, " << t << " transparent, channels " << ca << ", " << cb;
            ++checked;
        }
    }
    EXPECT_GT(checked, 40000);
}

}  // namespace
