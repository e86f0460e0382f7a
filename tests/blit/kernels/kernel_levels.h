// The processor levels of the kernels for host tests: each test run picks its level through
// the destination's feature word and the level cap.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "blit/kernels/kernel_reference.h"
#include "blit/kernels/processor_level.h"

namespace klevels {

using orv::kernels::KernelLevel;

constexpr uint32_t kAllFeatures = SURFACE_FLAG_MMX | SURFACE_FLAG_SSE | SURFACE_FLAG_SSE2;
inline const char* const kLevelNames[] = {"scalar", "SSE2", "SSSE3", "AVX2"};

// The levels this processor runs, scalar first.
inline std::vector<KernelLevel> Levels() {
    std::vector<KernelLevel> levels;
    for (int l = orv::kernels::KERNEL_SCALAR; l <= orv::kernels::BestLevel(); ++l) levels.push_back(KernelLevel(l));
    return levels;
}

inline void UseLevel(KernelLevel level, kref::Surface& destination) {
    orv::kernels::LimitKernelLevel(level);
    destination.info.flags = level == orv::kernels::KERNEL_SCALAR ? 0 : kAllFeatures;
}

// Lifts the cap again at the end of a test.
class LevelTest : public testing::Test {
protected:
    void TearDown() override { orv::kernels::LimitKernelLevel(KernelLevel(orv::kernels::KERNEL_LEVEL_COUNT - 1)); }
};

}  // namespace klevels
