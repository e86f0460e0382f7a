// The 16-bit fixed-point horizontal resampling rows against the reference filter, byte for
// byte, at every vector level this processor runs: every destination width from half the source
// to twice it plus a few (the tables of at most four taps), source widths from the narrowest the
// rows take to a screen row, rows of random, black, white and ramp pixels, and every channel
// value at every tap position of a window.
#include <gtest/gtest.h>

#include <string.h>

#include <random>
#include <vector>

#include "blit/kernels/level_kernels.h"
#include "blit/kernels/stretch_filter.h"
#include "blit/stretch_weights.h"

namespace {

using orv::kernels::FixedRowFilters;
using orv::kernels::FixedRowPlan;
using orv::kernels::KernelLevel;

struct Plan {
    std::vector<int32_t> start;
    std::vector<int16_t> weights, keyed;
    std::vector<uint8_t> keys;
    FixedRowPlan plan{};
    bool ok = false;

    Plan(const orv::WeightTable& t, int source)
        : start(orv::kernels::FixedPlanStarts(t.count)),
          weights(orv::kernels::FixedPlanWeights(t.count)),
          keyed(orv::kernels::FixedPlanWeights(t.count)),
          keys(orv::kernels::FixedPlanKeys(t.count)) {
        ok = orv::kernels::BuildFixedRowPlan(t, source, start.data(), weights.data(), keyed.data(), keys.data());
        plan = FixedRowPlan{t.count, start.data(), weights.data(), keyed.data(), keys.data()};
    }
};

struct Level {
    KernelLevel level;
    const FixedRowFilters* filters;
};

std::vector<Level> VectorLevels() {
    std::vector<Level> out;
    for (int l = orv::kernels::KERNEL_SSE2; l <= orv::kernels::BestLevel(); ++l)
        out.push_back({KernelLevel(l), orv::kernels::KernelsAt(KernelLevel(l)).resampleFixedRows});
    return out;
}

// The reference row: channel words in, channel words out (a zero fourth byte).
std::vector<uint32_t> Reference(const std::vector<uint32_t>& row, const orv::WeightTable& t) {
    std::vector<uint32_t> in(row.size()), out(t.count);
    for (size_t i = 0; i < row.size(); ++i) in[i] = row[i] & 0xFFFFFF;
    orv::kernels::FilterRow(out.data(), in.data(), nullptr, t, orv::kernels::FilterKey{false, 0});
    return out;
}

// Runs both entries of a level on one row and compares them with the reference. The pixel
// entry writes count pixels and no more; the float entry count rounded up to even.
void Check(const Level& l, const Plan& p, const orv::WeightTable& t, const std::vector<uint32_t>& row,
           const char* what) {
    SCOPED_TRACE(testing::Message() << orv::kernels::LevelName(l.level) << ", " << row.size() << " -> " << t.count
                                    << ", " << what);
    const std::vector<uint32_t> expected = Reference(row, t);
    std::vector<uint32_t> pixels(t.count + 2, 0xA5A5A5A5u);
    l.filters->rowToPixels(reinterpret_cast<const uint8_t*>(row.data()), reinterpret_cast<uint8_t*>(pixels.data()),
                           p.plan);
    const int even = int(orv::kernels::FixedPlanStarts(t.count));
    std::vector<float> floats(size_t(even + 1) * 4, -1.0f);
    l.filters->rowToFloats(reinterpret_cast<const uint8_t*>(row.data()), floats.data(), p.plan);
    for (int j = 0; j < t.count; ++j) {
        ASSERT_EQ(pixels[j], expected[j]) << "pixel " << j;
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(floats[j * 4 + c], float((expected[j] >> (8 * c)) & 0xFF)) << "pixel " << j << " channel " << c;
    }
    ASSERT_EQ(pixels[t.count], 0xA5A5A5A5u) << "written past the row";
    ASSERT_EQ(floats[even * 4], -1.0f) << "written past the even count";
}

TEST(StretchFixedRows, EveryLevelGivesTheReferenceBytes) {
    const std::vector<Level> levels = VectorLevels();
    ASSERT_FALSE(levels.empty()) << "this processor runs no vector level (SSE2 is the least the library needs)";
    std::mt19937 random(7);
    int tables = 0;
    for (int source : {4, 5, 6, 7, 8, 9, 16, 17, 37, 64, 79, 320, 640}) {
        for (int dest = (source + 1) / 2; dest <= 2 * source + 3; ++dest) {
            if (source > 64 && dest % 7 != 0 && dest != source / 2 && dest != source * 2) continue;  // a sample
            orv::WeightTable* t = orv::BuildWeightTable(source, dest);
            ASSERT_NE(t, nullptr);
            const Plan p(*t, source);
            ASSERT_TRUE(p.ok) << source << " -> " << dest << ": at most four taps, so the plan takes it";
            ++tables;
            std::vector<uint32_t> noise(source), black(source, 0xFF000000u), white(source, 0xFFFFFFFFu), ramp(source);
            for (uint32_t& v : noise) v = random();
            for (int i = 0; i < source; ++i) ramp[i] = uint32_t(i * 0x030507) ^ (i % 3 == 0 ? 0xFFFFFF : 0);
            for (const Level& l : levels) {
                Check(l, p, *t, noise, "noise");
                Check(l, p, *t, black, "black");
                Check(l, p, *t, white, "white");
                Check(l, p, *t, ramp, "ramp");
            }
            free(t);
        }
    }
    EXPECT_GT(tables, 400);
}

// Every channel value at every position of a window, the other taps at the extremes: the
// largest and the smallest products of each weight.
TEST(StretchFixedRows, EveryChannelValueAtEveryTap) {
    const std::vector<Level> levels = VectorLevels();
    ASSERT_FALSE(levels.empty()) << "this processor runs no vector level";
    for (auto [source, dest] :
         {std::pair{8, 4}, std::pair{10, 6}, std::pair{7, 9}, std::pair{6, 12}, std::pair{9, 5}}) {
        orv::WeightTable* t = orv::BuildWeightTable(source, dest);
        ASSERT_NE(t, nullptr);
        const Plan p(*t, source);
        ASSERT_TRUE(p.ok);
        for (int at = 0; at < source; ++at) {
            for (uint32_t others : {0x00000000u, 0x00FFFFFFu}) {
                std::vector<uint32_t> row(source, others);
                for (uint32_t v = 0; v < 256; ++v) {
                    row[at] = v | (255 - v) << 8 | ((v * 7) & 0xFF) << 16;
                    for (const Level& l : levels) Check(l, p, *t, row, "sweep");
                    if (testing::Test::HasFatalFailure()) return;
                }
            }
        }
        free(t);
    }
}

TEST(StretchFixedRows, PlansRefuseWhatTheRowsCannotRead) {
    struct Case {
        int source, dest;
        bool fits;
    };
    const Case cases[] = {
        {640, 320, true}, {640, 321, true}, {640, 319, false},                 // below one half: five taps
        {3, 6, false},    {2, 1, false},    {1, 7, false},                     // narrower than a window
        {4, 4, true},     {4, 2, true},     {4, 1, true},      {5, 1, false},  // one-sided taps
    };
    for (const Case& c : cases) {
        orv::WeightTable* t = orv::BuildWeightTable(c.source, c.dest);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(Plan(*t, c.source).ok, c.fits) << c.source << " -> " << c.dest;
        free(t);
    }
}

}  // namespace
