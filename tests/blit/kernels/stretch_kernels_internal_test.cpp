// The stretch kernels against the model of stretch_reference.h and against each other: the
// direct axis mapping, every entry of the stretch row tables at every processor level, the
// weight tables, and whole stretches run at each level on random images (odd widths, bottom-up
// rows) with identical results, bit for bit.
#include <gtest/gtest.h>

#include <string.h>

#include <random>
#include <vector>

#include "blit/kernels/level_kernels.h"
#include "blit/stretch_steps.h"
#include "blit/stretch_weights.h"
#include "orvane/stretch.h"
#include "blit/stretch_reference.h"

namespace {

using orv::kernels::KernelLevel;
using orv::kernels::StretchRowTables;

// Tests stretching from its parts upwards: axis maps and weight tables against the model in sref,
// row entries against mapped source pixels, then single passes and whole stretches. The later
// tests build surfaces from fixed seeds, cap the kernel level, run, and flatten the destination
// with Bytes. There the scalar result becomes the expected one, so these comparisons show that the
// levels agree, not that the picture is right. The cap is state of the library, so it has to be in
// place before the stretch and lifted after it.
struct Axis {
    int src, dest;
};
// Enlargements, reductions, equal sizes, 1 at either end, and sizes past 65536 on both sides.
const Axis kAxes[] = {
    {1, 1},     {1, 7},     {7, 1},     {2, 4},     {4, 2},     {3, 1},           {1, 3},          {5, 5},
    {37, 79},   {79, 37},   {10, 6},    {6, 10},    {13, 64},   {64, 13},         {100, 99},       {99, 100},
    {3, 70000}, {70000, 3}, {2, 65536}, {65536, 2}, {65537, 5}, {200000, 199999}, {131071, 65536},
};

TEST(StretchKernels, DirectMappingMatchesTheWalk) {
    std::mt19937 random(3);
    for (const Axis& a : kAxes) {
        const std::vector<int> rows = sref::Rows(a.src, a.dest), columns = sref::Columns(a.src, a.dest);
        // StretchStep takes the destination size first, while MapAxis takes the source size first.
        const uint64_t step = orv::StretchStep(a.dest, a.src);
        for (int trial = 0; trial < 12; ++trial) {
            // Trial 0 maps the whole axis; the others map a window that is neither empty nor past
            // the end. With a.dest 7 and first 5, count is 1 or 2.
            const int first = trial == 0 ? 0 : int(random() % a.dest);
            const int count = trial == 0 ? a.dest : 1 + int(random() % (a.dest - first));
            std::vector<int32_t> got(count);
            SCOPED_TRACE(testing::Message() << a.src << " -> " << a.dest << " from " << first << " x " << count);
            orv::MapAxis(step, a.src, a.dest, orv::AxisRule::kRows, first, count, got.data());
            // Entry k of a window must equal entry first + k of the full axis, so a map begun in
            // the middle may not drift from one begun at 0.
            for (int k = 0; k < count; ++k) ASSERT_EQ(got[k], rows[first + k]) << "row " << first + k;
            orv::MapAxis(step, a.src, a.dest, orv::AxisRule::kColumns, first, count, got.data());
            for (int k = 0; k < count; ++k) ASSERT_EQ(got[k], columns[first + k]) << "column " << first + k;
        }
    }
}

// The levels this processor runs (under the environment's cap), scalar first.
std::vector<KernelLevel> EveryLevel() {
    std::vector<KernelLevel> all;
    // Scalar has to stay first, because the tests below store its output as the expected bytes
    // before any other level runs. Their loops call this once, before the first CappedLevel
    // exists, so a cap cannot shorten the list halfway.
    for (int l = orv::kernels::KERNEL_SCALAR; l <= orv::kernels::BestLevel(); ++l) all.push_back(KernelLevel(l));
    return all;
}

// The reference, the map read without vector code, and the rows of every level above scalar.
std::vector<const StretchRowTables*> EveryRowVariant() {
    // These two are present whatever the processor runs, so the list is never empty. It holds
    // pointers to the library's tables, not copies.
    std::vector<const StretchRowTables*> tables = {&orv::kernels::ReferenceStretchRows(),
                                                   &orv::kernels::MappedStretchRows()};
    for (KernelLevel l : EveryLevel())
        if (l != orv::kernels::KERNEL_SCALAR) tables.push_back(&orv::kernels::KernelsAt(l).stretchRows);
    return tables;
}

// Each entry writes exactly the columns it is given, from the mapped source pixels.
TEST(StretchKernels, RowTablesOfEveryVariant) {
    // Bytes per pixel, by format index. Two formats share the size 2 but have entries of their
    // own, so both are run.
    const int bytes[ORV_FORMAT_COUNT] = {1, 2, 2, 3, 4};
    std::mt19937 random(5);
    for (const StretchRowTables* tables : EveryRowVariant()) {
        for (int f = 0; f < ORV_FORMAT_COUNT; ++f) {
            const int b = bytes[f];
            {
                // Nine pixels with one guard byte on either side. Starting at offset 1 also hands
                // the entry an address that is not aligned to the pixel size, and nine is no
                // multiple of 2, 4 or 8, so a vector loop is left with a remainder.
                std::vector<uint8_t> pixel(b), run(9 * b + 2, 0xEE);
                for (int i = 0; i < b; ++i) pixel[i] = uint8_t(random());
                tables->pixelStep[f](run.data() + 1, pixel.data(), 9);
                // The single source pixel is repeated: with 3 bytes per pixel, run[4] is the first
                // byte of the second pixel and must equal pixel[0].
                for (int i = 0; i < 9 * b; ++i) ASSERT_EQ(run[1 + i], pixel[i % b]);
                ASSERT_EQ(run[0], 0xEE);
                ASSERT_EQ(run[9 * b + 1], 0xEE);
            }
            for (const Axis& a : kAxes) {
                if (a.src > 5000 || a.dest > 5000) continue;  // the wide ones: DirectMappingMatchesTheWalk
                std::vector<uint8_t> src(size_t(a.src) * b);
                for (uint8_t& v : src) v = uint8_t(random());
                const std::vector<int> columns = sref::Columns(a.src, a.dest);
                // The row entries get the whole destination from column 0, the clippedRow entries
                // a random window of it.
                for (bool clipped : {false, true}) {
                    const int first = clipped ? int(random() % a.dest) : 0;
                    const int count = clipped ? 1 + int(random() % (a.dest - first)) : a.dest;
                    std::vector<int32_t> map(count);
                    const uint64_t step = orv::StretchStep(a.dest, a.src);
                    // map[k] is the source column for destination column first + k, so first and
                    // count here must be the ones given to the context below.
                    orv::MapAxis(step, a.src, a.dest, orv::AxisRule::kColumns, first, count, map.data());
                    std::vector<uint8_t> plan;
                    const orv::kernels::StretchRowPlan& prepare = tables->prepare32;
                    // Only the 32-bit entries are given a plan, and only if the table asks for one
                    // by a size other than 0. Otherwise the vector stays empty and the context
                    // gets a null plan.
                    if (f == ORV_FORMAT_32 && prepare.planBytes(count) != 0) {
                        plan.resize(prepare.planBytes(count) + 1);
                        prepare.build(map.data(), count, a.src, plan.data());
                    }
                    // Describes the mapping twice, by sizes and step and by the finished map. It
                    // keeps bare pointers into map and plan, so both vectors must outlive the
                    // call.
                    const orv::kernels::StretchRowContext context{
                        a.src, a.dest, step, first, count, map.data(), plan.empty() ? nullptr : plan.data()};
                    // One guard pixel stands before and one after the row. For count 7 and 3 bytes
                    // per pixel that is 27 bytes, with the row in bytes 3 to 23.
                    std::vector<uint8_t> dest(size_t(count + 2) * b, 0xEE);
                    (clipped ? tables->clippedRow[f] : tables->row[f])(dest.data() + b, src.data(), &context);
                    SCOPED_TRACE(testing::Message()
                                 << "format " << f << ", " << a.src << " -> " << a.dest << (clipped ? " clipped" : ""));
                    for (int k = 0; k < count; ++k)
                        for (int i = 0; i < b; ++i)
                            ASSERT_EQ(dest[size_t(k + 1) * b + i], src[size_t(columns[first + k]) * b + i])
                                << "column " << first + k;
                    for (int i = 0; i < b; ++i) {
                        ASSERT_EQ(dest[i], 0xEE) << "before the row";
                        ASSERT_EQ(dest[size_t(count + 1) * b + i], 0xEE) << "after the row";
                    }
                }
            }
        }
    }
}

TEST(StretchKernels, WeightTablesAreTheDefinedOnes) {
    for (const Axis& a : kAxes) {
        // The ratio drops {70000, 3}, {65536, 2} and {65537, 5}; the size drops {200000, 199999}
        // and {131071, 65536}. The enlargements to 65536 and 70000 stay in.
        if (a.src / a.dest > 1000 || a.src > 70000) continue;  // right, but slow to model
        orv::WeightTable* table = orv::BuildWeightTable(a.src, a.dest);
        ASSERT_NE(table, nullptr);
        const std::vector<sref::Taps> model = sref::Weights(a.src, a.dest);
        ASSERT_EQ(table->count, a.dest);
        // b is the reduction ratio, but at least 1. For 79 -> 37 it is about 2.14, rounded up to
        // 3, which gives 7 taps; an enlargement has 3. This is the room per record, of which first
        // to last is in use.
        const double b = a.dest < a.src ? double(a.src) / a.dest : 1.0;
        EXPECT_EQ(table->taps, int(2 * ceil(b) + 1));
        for (int j = 0; j < a.dest; ++j) {
            const orv::WeightRecord& r = table->records[j];
            ASSERT_EQ(r.first, model[j].first) << a.src << " -> " << a.dest << " at " << j;
            ASSERT_EQ(r.last, model[j].Last()) << a.src << " -> " << a.dest << " at " << j;
            // Weights are stored from the start of the window: weights[0] belongs to source pixel
            // r.first, not to pixel 0.
            for (int k = r.first; k <= r.last; ++k) ASSERT_EQ(r.weights[k - r.first], model[j].w[k - r.first]);
        }
        // The table comes from the C allocator and belongs to the caller, so it is released with
        // free and not with delete.
        free(table);
    }
    // Sizes that cannot be served give null instead of a table. In the last case the tap count
    // would be 2 * 2147483647 + 1, which no int holds.
    EXPECT_EQ(orv::BuildWeightTable(0, 5), nullptr);
    EXPECT_EQ(orv::BuildWeightTable(5, 0), nullptr);
    EXPECT_EQ(orv::BuildWeightTable(INT32_MAX, 1), nullptr) << "taps beyond any allocation";
}

// A surface of random pixels; bottomUp turns its rows over in place (row 0 last in memory).
struct Random {
    cSurfaceObject s;
    // Equal arguments give equal bytes, which lets the tests build fresh surfaces for each level
    // and still compare the results.
    Random(int depth, int width, int height, uint32_t seed, bool bottomUp = false, bool alpha = false) {
        cSurfaceObject* prototype = nullptr;
        cSurfaceObject::GetSurfacePrototype(&prototype, depth, 0, 0);
        EXPECT_NE(s.Create(width, height, prototype), nullptr);
        cSurfaceImplementation* i = s.implementation;
        std::mt19937 random(seed);
        // Fills whole rows, padding included. This must come before the turn below, since it steps
        // upwards by pitch from firstRow, which would leave the buffer once firstRow is the last
        // row in memory.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < i->pitch; ++x) i->firstRow[y * i->pitch + x] = uint8_t(random());
        if (bottomUp) {
            // With height 9 and pitch 20, row 0 moves to byte 160 and rowStep becomes -20, so row
            // 8 lies at byte 0. The bytes stay where they are; only the order in which they are
            // read changes.
            i->firstRow = i->pixelBase + static_cast<intptr_t>(height - 1) * i->pitch;
            i->rowStep = -i->pitch;
            i->bottomUp = 1;
        }
        // The plane is drawn after the pixels, so one seed gives the same pixels with and without
        // it. A good quarter of its values are 0, so fully transparent pixels are sure to be
        // common.
        if (alpha) {
            EXPECT_NE(s.CreateAlphaChannel(), nullptr);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    s.GetAlphaChannel()[y * s.GetAlphaRowStep() + x] = random() % 4 == 0 ? 0 : uint8_t(random());
        }
    }
    // Collects rows from top to bottom by rowStep, so the memory order does not matter, and leaves
    // out the padding: 37 pixels of 24 bits give 111 bytes a row. Pixels outside the stretched
    // area are included, so a stray write there shows up as a difference.
    std::vector<uint8_t> Bytes() {
        cSurfaceImplementation* i = s.implementation;
        std::vector<uint8_t> out;
        for (int y = 0; y < i->height; ++y)
            out.insert(out.end(), i->firstRow + y * i->rowStep,
                       i->firstRow + y * i->rowStep + i->width * i->bytesPerPixel);
        // The alpha plane has its own first row and step, and is added only where the surface has
        // one.
        if (i->alphaBase)
            for (int y = 0; y < i->height; ++y)
                out.insert(out.end(), i->alphaFirstRow + y * i->alphaRowStep,
                           i->alphaFirstRow + y * i->alphaRowStep + i->width);
        return out;
    }
};

// Caps the level the stretch runs for as long as it lives.
class CappedLevel {
public:
    explicit CappedLevel(KernelLevel l) { orv::kernels::LimitKernelLevel(l); }
    // Lifts the cap to the highest level instead of restoring the former one, so two of these must
    // not be nested. As a destructor it also runs when a failed ASSERT leaves the test early.
    ~CappedLevel() { orv::kernels::LimitKernelLevel(KernelLevel(orv::kernels::KERNEL_LEVEL_COUNT - 1)); }
};

struct Job {
    // destX and destY may be negative, which puts the start of the image outside the destination.
    int srcW, srcH, destW, destH, destX, destY;
    uint32_t flags;
    int mode;
};

// Every level gives the destination the reference's bytes: every depth for the nearest rows and
// the resampling (the vector passes take 15 to 32 bits, with an alpha plane its bytes), odd
// widths, both row orders, with and without an alpha plane.
TEST(StretchKernels, EveryLevelGivesTheReferenceBytes) {
    // Besides general sizes there are jobs that leave one axis unchanged (33 to 33 wide, 21 to 21
    // high), exact halves and doubles (64 x 48 to 32 x 24, 31 x 16 to 62 x 32) and strong
    // reductions (301 to 7 wide, 300 to 9 high).
    const Job jobs[] = {
        {37, 5, 79, 11, 0, 0, 0, 0},
        {79, 9, 37, 5, 1, 2, 0, 0},
        {5, 3, 61, 17, -3, -2, 0, 0},
        {38, 7, 23, 7, 0, 0, 0, 0},
        {17, 13, 17, 40, 2, 0, 0, 0},
        {37, 5, 79, 11, 0, 0, STRETCH_RESAMPLE, 0},
        {79, 9, 37, 5, 1, 1, STRETCH_RESAMPLE, 0},
        {31, 16, 62, 32, 0, 0, STRETCH_RESAMPLE, 0},
        {64, 48, 32, 24, 0, 0, STRETCH_RESAMPLE, 0},
        {40, 30, 24, 18, 0, 0, STRETCH_RESAMPLE, 0},
        {33, 7, 33, 21, 0, 0, STRETCH_RESAMPLE, 0},
        {9, 21, 30, 21, 0, 0, STRETCH_RESAMPLE, 0},
        {301, 3, 7, 2, 0, 0, STRETCH_RESAMPLE, 0},
        {70, 29, 21, 9, 0, 0, STRETCH_RESAMPLE, 0},
        {64, 48, 37, 29, 0, 0, STRETCH_RESAMPLE, 0},
        {41, 23, 70, 40, 0, 0, STRETCH_RESAMPLE, 0},
        {5, 9, 3, 5, 0, 0, STRETCH_RESAMPLE, 0},
        {7, 300, 2, 9, 0, 0, STRETCH_RESAMPLE, 0},
        {37, 5, 79, 11, -5, 3, STRETCH_RESAMPLE, 0},
        {19, 8, 41, 17, 0, 0, STRETCH_RESAMPLE | STRETCH_COPYALPHA, 0},
        {19, 8, 41, 17, 0, 0, STRETCH_RESAMPLE, 1},
        {23, 9, 11, 30, 0, 0, 0, 1},
    };
    for (int depth : {8, 15, 16, 24, 32}) {
        for (const Job& job : jobs) {
            for (bool bottomUp : {false, true}) {
                for (bool alpha : {false, true}) {
                    SCOPED_TRACE(testing::Message()
                                 << "depth " << depth << ", " << job.srcW << " x " << job.srcH << " to " << job.destW
                                 << " x " << job.destH << ", flags " << job.flags << ", mode " << job.mode
                                 << (bottomUp ? ", bottom-up" : "") << (alpha ? ", alpha" : ""));
                    std::vector<uint8_t> expected;
                    for (KernelLevel v : EveryLevel()) {
                        CappedLevel capped(v);
                        // Both surfaces are made anew for each level, because the stretch
                        // overwrites the destination and every level must start from the same
                        // background.
                        Random source(depth, job.srcW, job.srcH, 11, bottomUp, alpha);
                        // The destination has the opposite row order to the source, so each run
                        // reads in one direction and writes in the other. It is 4 columns and 3
                        // rows larger than the image, to leave a margin.
                        Random destination(depth, job.destW + 4, job.destH + 3, 12, !bottomUp);
                        // Clipping begins at column 1, so a job at destX 0 loses its first column
                        // and the rows have to start inside the map.
                        destination.s.SetClipRect(1, 0, job.destW + 2, job.destH + 3);
                        ASSERT_EQ(source.s.Stretch(&destination.s, job.destX, job.destY, job.destW, job.destH, 0, 0,
                                                   job.srcW, job.srcH, job.mode, 0, 0, job.flags),
                                  1);
                        const std::vector<uint8_t> got = destination.Bytes();
                        if (v == orv::kernels::KERNEL_SCALAR)
                            expected = got;
                        else
                            ASSERT_EQ(got, expected) << orv::kernels::LevelName(v);
                    }
                }
            }
        }
    }
}

// The horizontal and vertical passes alone, every level, straight into the destination, between
// formats too (a source of 15 or 16 bits keeps its format between the passes).
TEST(StretchKernels, ResamplingFunctionsAtEveryLevel) {
    const std::pair<int, int> depths[] = {{32, 32}, {24, 24}, {16, 16}, {15, 15}, {16, 32},
                                          {32, 15}, {15, 24}, {24, 16}, {8, 32},  {32, 8}};
    for (auto [from, to] : depths) {
        // The three functions share one signature, so the same sizes can be run through each of
        // them.
        for (auto* fn : {&StretchResample, &ResampleRows, &ResampleColumns}) {
            // From an area of 15 x 8 these enlarge both axes, widen and flatten, narrow and
            // heighten, and reduce both.
            for (const auto& size : {std::pair{21, 13}, std::pair{45, 3}, std::pair{2, 40}, std::pair{9, 5}}) {
                SCOPED_TRACE(testing::Message()
                             << from << " to " << to << " bits, to " << size.first << " x " << size.second);
                std::vector<uint8_t> expected;
                for (KernelLevel v : EveryLevel()) {
                    CappedLevel capped(v);
                    // Only the size 45 x 3 uses a bottom-up source, which brings in that row order
                    // without another loop.
                    Random source(from, 17, 9, 4, size.first == 45);
                    // These functions are called on the implementations directly, so the
                    // destination must hold the largest sizes itself: 45 wide and 40 high fit into
                    // 50 x 45.
                    Random destination(to, 50, 45, 5);
                    fn(source.s.implementation, 1, 1, 15, 8, destination.s.implementation, size.first, size.second, 0,
                       0);
                    if (v == orv::kernels::KERNEL_SCALAR)
                        expected = destination.Bytes();
                    else
                        ASSERT_EQ(destination.Bytes(), expected) << orv::kernels::LevelName(v);
                }
            }
        }
    }
}

// Transparency kept apart at every level: sources of few colours, one of them the key, in runs
// and scattered, so that destination pixels take the key, renormalise over their opaque taps
// or average plainly; with an alpha plane (its zeros tell), or the key alone. Every pass
// shape, enlargements and reductions, between formats, both row orders.
TEST(StretchKernels, TransparencyKeptApartAtEveryLevel) {
    const OrvColour key = 0xFF00FF;
    // The key stands twice, so two draws in seven give it. 0xFE00FF is one step away from it: 24
    // and 32 bits keep the two apart, but their top five bits agree, so 15 and 16 bits cannot.
    const uint32_t colours[] = {0xFF00FF, 0xFF00FF, 0x102030, 0xFFFFFF, 0x000000, 0x80FF01, 0xFE00FF};
    const std::pair<int, int> depths[] = {{32, 32}, {24, 24}, {16, 16}, {15, 15}, {32, 16}, {16, 32}, {24, 15}};
    // From 17 x 9, {17, 40} changes only the height, {7, 9} only the width and {17, 9} neither;
    // the others change both.
    const std::pair<int, int> sizes[] = {{41, 13}, {11, 5}, {17, 40}, {7, 9}, {17, 9}, {64, 3}, {9, 30}, {3, 2}};
    for (auto [from, to] : depths) {
        for (bool alpha : {false, true}) {
            for (bool bottomUp : {false, true}) {
                // The pattern: runs of the key across rows and columns, and scattered colours.
                std::mt19937 random(from * 7 + alpha);
                cSurfaceObject *p32 = nullptr, *prototype = nullptr;
                cSurfaceObject::GetSurfacePrototype(&p32, 32, 0, 0);
                cSurfaceObject::GetSurfacePrototype(&prototype, from, 0, 0);
                cSurfaceObject pattern;
                ASSERT_NE(pattern.Create(17, 9, p32), nullptr);
                for (int y = 0; y < 9; ++y)
                    for (int x = 0; x < 17; ++x) {
                        // Columns 3 to 7 and row 4 are solid key, wide enough for windows without
                        // an opaque pixel. The diagonals where x + y is 0, 11 or 22 add single key
                        // pixels among opaque ones.
                        const bool run = (x >= 3 && x < 8) || y == 4 || (x + y) % 11 == 0;
                        const uint32_t c = run ? key : colours[random() % 7];
                        // The value is written raw, without SetPixel. The key reads the same with
                        // red and blue swapped, so it still matches the colour given to
                        // SetTransparentColour.
                        memcpy(pattern.implementation->firstRow + y * pattern.implementation->rowStep + x * 4, &c, 4);
                    }
                for (auto [w, h] : sizes) {
                    for (uint32_t flags : {STRETCH_RESAMPLE_TRANSPARENT, STRETCH_RESAMPLE}) {
                        SCOPED_TRACE(testing::Message()
                                     << from << " to " << to << " bits, 17 x 9 to " << w << " x " << h << ", flags "
                                     << flags << (alpha ? ", alpha" : "") << (bottomUp ? ", bottom-up" : ""));
                        std::vector<uint8_t> expected;
                        for (KernelLevel v : EveryLevel()) {
                            CappedLevel capped(v);
                            // Random supplies the depth, the row order and the alpha plane; the
                            // pattern is then drawn over its pixels, converted from 32 bits to the
                            // depth of the source.
                            Random source(from, 17, 9, 3, bottomUp, alpha);
                            ASSERT_EQ(pattern.Stretch(&source.s, 0), 1);
                            source.s.SetTransparentColour(key);
                            // The image is placed at (1, 1), which leaves a border on all four
                            // sides that Bytes compares as well.
                            Random destination(to, w + 3, h + 2, 6, !bottomUp);
                            ASSERT_EQ(
                                source.s.Stretch(&destination.s, 1, 1, w, h, 0, 0, 17, 9, BLIT_OPAQUE, 0, 0, flags), 1);
                            if (v == orv::kernels::KERNEL_SCALAR)
                                expected = destination.Bytes();
                            else
                                ASSERT_EQ(destination.Bytes(), expected) << orv::kernels::LevelName(v);
                        }
                    }
                }
            }
        }
    }
}

// The passes alone with transparency kept apart, every level, straight into the destination.
TEST(StretchKernels, KeptPassesAtEveryLevel) {
    const std::pair<int, int> depths[] = {{32, 32}, {16, 16}, {24, 32}, {32, 15}};
    for (auto [from, to] : depths) {
        for (auto* fn : {&StretchResample, &ResampleRows, &ResampleColumns}) {
            for (const auto& size : {std::pair{21, 13}, std::pair{45, 3}, std::pair{2, 40}, std::pair{9, 5}}) {
                for (bool alpha : {false, true}) {
                    SCOPED_TRACE(testing::Message() << from << " to " << to << " bits, to " << size.first << " x "
                                                    << size.second << (alpha ? ", alpha" : ""));
                    std::vector<uint8_t> expected;
                    for (KernelLevel v : EveryLevel()) {
                        CappedLevel capped(v);
                        Random source(from, 17, 9, 4, size.first == 45, alpha);
                        // Every third pixel of the key colour (0x000000 by the bytes written).
                        cSurfaceImplementation* i = source.s.implementation;
                        // The start shifts by one column per row (0, 3, 6 in row 0, then 1, 4, 7
                        // in row 1), so windows along a row and down a column both meet key
                        // pixels.
                        for (int y = 0; y < 9; ++y)
                            for (int x = (y % 3); x < 17; x += 3)
                                memset(i->firstRow + y * i->rowStep + x * i->bytesPerPixel, 0, i->bytesPerPixel);
                        Random destination(to, 50, 45, 5);
                        // The same call as in ResamplingFunctionsAtEveryLevel, but with 1 instead
                        // of 0 as the last argument but one.
                        fn(source.s.implementation, 1, 1, 15, 8, destination.s.implementation, size.first, size.second,
                           1, 0);
                        if (v == orv::kernels::KERNEL_SCALAR)
                            expected = destination.Bytes();
                        else
                            ASSERT_EQ(destination.Bytes(), expected) << orv::kernels::LevelName(v);
                    }
                }
            }
        }
    }
}

}  // namespace
