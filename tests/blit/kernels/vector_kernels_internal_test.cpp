// The processor variants of the kernels against the scalar reference: every level this processor
// runs (SSE2, SSSE3, AVX2) on random images of odd widths, bottom-up rows and clipped blocks,
// byte for byte, and against the independent reference arithmetic.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "blit/drawable_inks.h"
#include "blit/kernels/kernel_levels.h"
#include "blit/kernels/kernel_reference.h"
#include "blit/kernels/level_kernels.h"
#include "blit/kernels/routine_tables.h"
#include "surface/library_state.h"

namespace {

using namespace kref;
using namespace orv::kernels;

using namespace klevels;

const int kWidths[] = {1, 7, 8, 9, 15, 16, 17, 31, 33, 37, 100, 1023};

using VectorKernels = LevelTest;

uint32_t TransparentFor(int format, std::mt19937& random) {
    static const uint32_t masks[] = {0xFF, 0xFFFF, 0xFFFF, 0xFFFFFF, 0xFFFFFF};
    return random() & masks[format];
}

// Coefficients at and around the edges of the byte multiply-add (0, 127, 128, clamped above).
uint32_t InkParam(int ink, uint32_t seed, std::mt19937& random) {
    static const uint32_t kCoefficients[] = {0, 1, 64, 127, 128, 200};
    if (ink == INK_SEMITRANSPARENT) return kCoefficients[seed % 6];
    return random();
}

struct CopyCase {
    int format, width, ink;
    bool transparent, alpha, sourceBottomUp, destinationBottomUp;
    bool runs = false;  // the source in runs, as sprites are: keyed or not, alpha 0, 255 or between
};

// Rewrites a source in runs of 1-40 pixels: the transparent value or other values, and alpha
// runs of 0, 255 or random bytes, so that whole vectors of one kind are reached.
void MakeRuns(Surface& source, uint32_t t, std::mt19937& random) {
    const Format f = source.Fmt();
    for (int y = 0; y < source.info.height; ++y) {
        for (int x = 0; x < source.info.width;) {
            const int n = 1 + int(random() % 40);
            const bool keyed = random() % 2;
            const uint32_t pick = random() % 3;
            for (int i = 0; i < n && x < source.info.width; ++i, ++x) {
                uint32_t v = keyed ? t | (f.index == ORV_FORMAT_32 ? (random() & 0xFF000000u) : 0) : random();
                if (!keyed && f.Value(v & f.InvertMask()) == t) v ^= 1;
                source.Put(x, y, v);
                if (!source.alpha.empty()) source.AlphaAt(x, y) = uint8_t(pick == 0 ? 0 : pick == 1 ? 255 : random());
            }
        }
    }
}

void RunCopy(const CopyCase& c, Surface& d, const Surface& s, int dx, int dy, int sx, int sy, int h, uint32_t param) {
    const SurfaceRoutines* r = orv::PlainRoutines(c.format);
    if (c.transparent && c.ink == 0) r->transparentCopy(&d.info, dx, dy, &s.info, sx, sy, c.width, h);
    if (c.transparent && c.ink != 0) r->transparentInk(&d.info, dx, dy, &s.info, sx, sy, c.width, h, c.ink, param);
    if (!c.transparent && c.ink == 0) r->opaqueCopy(&d.info, dx, dy, &s.info, sx, sy, c.width, h);
    if (!c.transparent && c.ink != 0) r->opaqueInk(&d.info, dx, dy, &s.info, sx, sy, c.width, h, c.ink, param);
}

void CheckCopyCase(const CopyCase& c, uint32_t seed) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << " width " << c.width << " ink " << c.ink
                                    << (c.runs ? " runs" : "") << (c.transparent ? " transparent" : " opaque")
                                    << (c.alpha ? " alpha" : "") << (c.sourceBottomUp ? " source bottom-up" : "")
                                    << (c.destinationBottomUp ? " destination bottom-up" : "") << " seed " << seed);
    std::mt19937 random(seed);
    TestPalette sourcePalette(seed + 1), destinationPalette(seed + 2);
    // The block starts inside both surfaces and ends short of their right edges (a clipped blit).
    const int sx = int(seed % 3), sy = 1, dx = 1 + int(seed % 5), dy = 2, h = 3;
    Surface source(c.format, c.width + 4, 5, c.sourceBottomUp, sourcePalette.Object());
    Surface destination(c.format, c.width + 7, 6, c.destinationBottomUp, destinationPalette.Object());
    const uint32_t t = TransparentFor(c.format, random);
    source.info.transparentPixel = t;
    if (c.alpha) source.AddAlpha(!c.sourceBottomUp);
    source.Randomise(random, t);
    if (c.runs) MakeRuns(source, t, random);
    destination.Randomise(random, t);
    const uint32_t param = InkParam(c.ink, seed, random);

    Surface expected = destination;
    InkReference ref{Format{c.format}, c.ink, param, t, &destinationPalette, &sourcePalette};
    ReferenceCopy(expected, source, dx, dy, sx, sy, c.width, h, c.transparent, ref);

    // The levels share the palettes: the scalar run fills the destination's cache, so the vector
    // levels' 8-bit rows find their slots filled (their whole-vector path) as well as empty ones.
    Surface scalar = destination;
    for (KernelLevel level : Levels()) {
        Surface d = destination;
        UseLevel(level, d);
        RunCopy(c, d, source, dx, dy, sx, sy, h, param);
        d.info.flags = 0;
        EXPECT_TRUE(SameMemory(expected, d)) << kLevelNames[level] << " against the reference arithmetic";
        if (level == KERNEL_SCALAR) scalar = d;
        EXPECT_TRUE(SameMemory(scalar, d)) << kLevelNames[level] << " against the scalar kernels";
        d.ExpectGuardsIntact();
        if (testing::Test::HasFailure()) return;
    }
}

TEST_F(VectorKernels, CopiesAndTheSemiTransparentInkMatchTheScalarReference) {
    uint32_t seed = 1;
    for (int format = 0; format < ORV_FORMAT_COUNT; ++format) {
        for (int width : kWidths) {
            for (int ink : {0, 1}) {
                for (int variant = 0; variant < 8; ++variant) {
                    const bool transparent = variant & 1, alpha = variant & 2, bottomUp = variant & 4;
                    CheckCopyCase({format, width, ink, transparent, alpha, bottomUp, (seed % 3 == 0) != bottomUp},
                                  seed++);
                    if (HasFailure()) return;
                }
            }
        }
    }
}

// Every other ink, at every format: the vector rows where a level has them (opaque and
// colour-key rows, and the effect laid over an alpha plane), the scalar ones elsewhere, all
// against the reference arithmetic. Widths around the vector sizes and a random wider one.
TEST_F(VectorKernels, EveryOtherInkGivesTheSameResultAtEveryLevel) {
    uint32_t seed = 5000;
    std::mt19937 widths(17);
    for (int format = 0; format < ORV_FORMAT_COUNT; ++format) {
        for (int width : {1, 7, 8, 9, 37, int(40 + widths() % 300)}) {
            for (int ink : orv::kDrawableInks) {
                if (ink == INK_NONE || ink == INK_SEMITRANSPARENT) continue;  // the test above
                for (int variant = 0; variant < 8; ++variant) {
                    const bool transparent = variant & 1, alpha = variant & 2, bottomUp = variant & 4;
                    CheckCopyCase({format, width, ink, transparent, alpha, bottomUp, (seed % 3 == 0) != bottomUp},
                                  seed++);
                    if (HasFailure()) return;
                }
            }
        }
    }
}

// Sources in runs, as sprites are drawn: whole vectors all keyed, none keyed, all of alpha 0 or
// 255, beside mixed ones.
TEST_F(VectorKernels, SourcesInRunsMatchTheScalarReference) {
    uint32_t seed = 20000;
    for (int format = 0; format < ORV_FORMAT_COUNT; ++format) {
        for (int width : {37, 100, 1023}) {
            for (int ink : {INK_NONE, INK_SEMITRANSPARENT, INK_XOR, INK_ADD, INK_BLENDKEEP}) {
                for (int variant = 0; variant < 8; ++variant) {
                    const bool transparent = variant & 1, alpha = variant & 2, bottomUp = variant & 4;
                    CheckCopyCase({format, width, ink, transparent, alpha, bottomUp, !bottomUp, true}, seed++);
                    if (HasFailure()) return;
                }
            }
        }
    }
}

// Blocks that share bytes are copied in the scalar pixel order, whatever the feature word says:
// a colour-key copy one pixel to the right within a row smears the first pixel along it.
TEST_F(VectorKernels, OverlappingBlocksWithinOneSurfaceKeepTheScalarOrder) {
    for (int format : {ORV_FORMAT_8, ORV_FORMAT_16, ORV_FORMAT_32}) {
        for (int shift : {1, 3, -1}) {
            std::mt19937 random(uint32_t(format * 10 + shift + 5));
            Surface original(format, 80, 3, false);
            original.info.transparentPixel = 1;
            original.Randomise(random, 1);
            Surface scalar = original;
            const int from = shift > 0 ? 0 : 4;
            orv::PlainRoutines(format)->transparentCopy(&scalar.info, from + shift, 0, &scalar.info, from, 0, 70, 3);
            for (KernelLevel level : Levels()) {
                Surface s = original;
                UseLevel(level, s);
                orv::PlainRoutines(format)->transparentCopy(&s.info, from + shift, 0, &s.info, from, 0, 70, 3);
                EXPECT_TRUE(SameMemory(scalar, s)) << kLevelNames[level] << " format " << format << " shift " << shift;
            }
        }
    }
}

// The opaque copy within one surface moves the block as if through a temporary, in every
// direction, at every level.
TEST_F(VectorKernels, OpaqueCopiesWithinOneSurfaceMoveTheBlockWhole) {
    for (bool bottomUp : {false, true}) {
        for (int format : {ORV_FORMAT_8, ORV_FORMAT_24, ORV_FORMAT_32}) {
            for (auto [shiftX, shiftY] : {std::pair{1, 0}, {-1, 0}, {9, 1}, {-9, -1}, {0, 2}, {3, -2}, {-33, 0}}) {
                std::mt19937 random(uint32_t(format * 100 + shiftX * 7 + shiftY + 40));
                Surface original(format, 120, 8, bottomUp);
                original.Randomise(random, 0);
                const int sx = 40, sy = 3, w = 70, h = 3;
                Surface expected = original;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        expected.Put(sx + shiftX + x, sy + shiftY + y, original.Get(sx + x, sy + y));
                for (KernelLevel level : Levels()) {
                    Surface s = original;
                    UseLevel(level, s);
                    orv::PlainRoutines(format)->opaqueCopy(&s.info, sx + shiftX, sy + shiftY, &s.info, sx, sy, w, h);
                    EXPECT_TRUE(SameMemory(expected, s)) << kLevelNames[level] << " format " << format << " shift "
                                                         << shiftX << ", " << shiftY << (bottomUp ? " bottom-up" : "");
                }
            }
        }
    }
}

// Source pixels with black and very dark colours among them, which pack to 0 at 15 and 16 bits.
void RandomiseWithDarkColours(Surface& s, std::mt19937& random) {
    s.Randomise(random, 0);
    for (int y = 0; y < s.info.height; ++y) {
        for (int x = 0; x < s.info.width; ++x) {
            const uint32_t pick = random() % 8;
            if (pick == 0) {
                s.Put(x, y, s.info.formatIndex == ORV_FORMAT_8 ? 1 + random() % 3 : random() & 0x07030707u);
            } else if (pick == 1) {
                s.Put(x, y, s.info.formatIndex == ORV_FORMAT_32 ? random() & 0xFF000000u : 0);
            }
        }
    }
}

// Every pair of formats, so that the vector rows and the scalar ones they sit beside are all
// reached; the 8-bit destinations must also leave the palette cache as the scalar kernels do
// (a slot is filled by the first colour of its key, in row order).
TEST_F(VectorKernels, ConversionsMatchTheScalarReferenceAndFillThePaletteCacheAlike) {
    uint32_t seed = 900;
    for (int from = 0; from < ORV_FORMAT_COUNT; ++from) {
        for (int to = 0; to < ORV_FORMAT_COUNT; ++to) {
            if (from == to) continue;
            for (int width : kWidths) {
                for (int variant = 0; variant < 4; ++variant) {
                    const bool bottomUp = variant & 1, tight = variant & 2;
                    SCOPED_TRACE(testing::Message() << from << " -> " << to << " width " << width
                                                    << (bottomUp ? " bottom-up" : "") << (tight ? " tight" : ""));
                    std::mt19937 random(seed++);
                    TestPalette sourcePalette(seed);
                    // A tight source ends its allocation with the last pixel of the block: ASan
                    // reports any load past it.
                    const int sourceWidth = tight ? width + 1 : width + 3, h = 3;
                    const int pitch = tight ? sourceWidth * kBytes[from] : 0;
                    Surface source(from, sourceWidth, h + 1, bottomUp, sourcePalette.Object(), pitch, tight ? 0 : 16);
                    RandomiseWithDarkColours(source, random);
                    const int sx = 1, sy = bottomUp ? 0 : 1, dx = 2, dy = 1;

                    std::vector<uint8_t> scalarCache;
                    Surface scalar(to, width + 5, h + 2, !bottomUp);
                    for (KernelLevel level : Levels()) {
                        TestPalette destinationPalette(seed + 7);  // the same entries and cache each time
                        Surface d(to, width + 5, h + 2, !bottomUp, destinationPalette.Object());
                        std::mt19937 same(seed + 3);
                        d.Randomise(same, 0);
                        UseLevel(level, d);
                        orv::PlainRoutines(from)->convert(&d.info, dx, dy, width * kBytes[to], &source.info, sx, sy,
                                                          width, h);
                        d.info.flags = 0;
                        d.ExpectGuardsIntact();
                        const uint8_t* cache = destinationPalette.Object()->lookupCache;
                        if (level == KERNEL_SCALAR) {
                            scalar = d;
                            scalarCache.assign(cache, cache + 32768);
                            continue;
                        }
                        EXPECT_TRUE(SameMemory(scalar, d)) << kLevelNames[level];
                        EXPECT_EQ(memcmp(scalarCache.data(), cache, 32768), 0) << kLevelNames[level] << " cache";
                    }
                    if (HasFailure()) return;
                }
            }
        }
    }
}

// The 8-bit rows that blend through the palettes (inks 1, 9, 10 and 11, opaque and colour-keyed,
// and the alpha-plane copy) from the same partly filled cache at every level: the same pixels,
// and the cache filled alike (a slot takes the first colour of its key, in pixel order), also
// where the vector rows meet empty slots that the scalar run has not filled before them.
TEST_F(VectorKernels, EightBitBlendsFillThePaletteCacheAsTheScalarRowsDo) {
    uint32_t seed = 7000;
    for (int ink : {0, 1, 9, 10, 11}) {
        for (int width : kWidths) {
            for (int variant = 0; variant < 4; ++variant) {
                const bool keyed = variant & 1, bottomUp = variant & 2;
                if (ink == 0 && keyed) continue;  // the alpha copy: one form
                const uint32_t param = ink == 1 ? uint32_t(1 + seed % 127) : 0;
                SCOPED_TRACE(testing::Message() << "ink " << ink << " width " << width << (keyed ? " keyed" : "")
                                                << (bottomUp ? " bottom-up" : "") << " seed " << seed);
                std::mt19937 random(seed++);
                TestPalette sourcePalette(seed);
                const int h = 3;
                Surface source(ORV_FORMAT_8, width + 3, h + 1, bottomUp, sourcePalette.Object());
                if (ink == 0) source.AddAlpha(!bottomUp);
                const uint32_t t = keyed ? random() & 0xFF : 0;
                source.info.transparentPixel = t;
                source.Randomise(random, t);

                std::vector<uint8_t> scalarCache;
                Surface scalar(ORV_FORMAT_8, width + 5, h + 2, !bottomUp);
                for (KernelLevel level : Levels()) {
                    TestPalette destinationPalette(seed + 7);  // the same entries and cache each time
                    Surface d(ORV_FORMAT_8, width + 5, h + 2, !bottomUp, destinationPalette.Object());
                    std::mt19937 same(seed + 3);
                    d.Randomise(same, 0);
                    UseLevel(level, d);
                    const SurfaceRoutines* r = orv::PlainRoutines(ORV_FORMAT_8);
                    if (ink == 0) {
                        r->transparentCopy(&d.info, 2, 1, &source.info, 1, 1, width, h);
                    } else if (keyed) {
                        r->transparentInk(&d.info, 2, 1, &source.info, 1, 1, width, h, ink, param);
                    } else {
                        r->opaqueInk(&d.info, 2, 1, &source.info, 1, 1, width, h, ink, param);
                    }
                    d.info.flags = 0;
                    d.ExpectGuardsIntact();
                    const uint8_t* cache = destinationPalette.Object()->lookupCache;
                    if (level == KERNEL_SCALAR) {
                        scalar = d;
                        scalarCache.assign(cache, cache + 32768);
                        continue;
                    }
                    EXPECT_TRUE(SameMemory(scalar, d)) << kLevelNames[level];
                    EXPECT_EQ(memcmp(scalarCache.data(), cache, 32768), 0) << kLevelNames[level] << " cache";
                }
                if (HasFailure()) return;
            }
        }
    }
}

// Without a destination palette or its cache, 8-bit conversions take their scalar rules.
TEST_F(VectorKernels, EightBitConversionsWithoutACacheSearchThePalette) {
    for (bool palette : {false, true}) {
        std::mt19937 random(77);
        Surface source(ORV_FORMAT_32, 40, 2, false);
        RandomiseWithDarkColours(source, random);
        TestPalette destinationPalette(3);
        uint8_t* const cache = destinationPalette.Object()->lookupCache;
        destinationPalette.Object()->lookupCache = nullptr;
        Surface expected(ORV_FORMAT_8, 40, 2, false, palette ? destinationPalette.Object() : nullptr);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 40; ++x) {
                const Rgb c = Format{ORV_FORMAT_32}.Channels(source.Get(x, y), nullptr);
                expected.Put(x, y, palette ? uint32_t(destinationPalette.Nearest(c)) : 0);
            }
        }
        for (KernelLevel level : Levels()) {
            Surface d = expected;
            memset(d.info.pixelBase, 0xEE, size_t(d.info.pitch * 2));
            UseLevel(level, d);
            orv::PlainRoutines(ORV_FORMAT_32)->convert(&d.info, 0, 0, 40, &source.info, 0, 0, 40, 2);
            d.info.flags = 0;
            EXPECT_TRUE(SameMemory(expected, d)) << kLevelNames[level] << (palette ? " palette" : " no palette");
        }
        destinationPalette.Object()->lookupCache = cache;
    }
}

// Every level's row mover against memmove: lengths around every vector size, both directions of
// overlap, every misalignment of either end.
TEST_F(VectorKernels, RowMoversMoveLikeMemmove) {
    std::mt19937 random(11);
    std::vector<uint8_t> original(1600);
    for (uint8_t& b : original) b = uint8_t(random());
    std::vector<size_t> lengths;
    for (size_t n = 0; n <= 160; ++n) lengths.push_back(n);
    for (size_t n : {255, 256, 257, 511, 1000, 1023}) lengths.push_back(n);
    for (int l = KERNEL_SSE2; l <= BestLevel(); ++l) {
        const RowMoveFn move = KernelsAt(KernelLevel(l)).moveRow;
        for (size_t n : lengths) {
            for (int from : {0, 1, 3, 13, 31, 100}) {
                for (int delta : {-100, -64, -33, -32, -17, -16, -5, -1, 0, 1, 5, 16, 17, 31, 32, 33, 64, 130}) {
                    const int to = 160 + from + delta;
                    std::vector<uint8_t> expected = original, actual = original;
                    memmove(expected.data() + to, expected.data() + 160 + from, n);
                    move(actual.data() + to, actual.data() + 160 + from, n);
                    ASSERT_EQ(expected, actual)
                        << kLevelNames[l] << " n " << n << " from " << from << " delta " << delta;
                }
            }
        }
    }
}

// The level follows the destination's feature word, the processor record and the environment's
// cap (ctest runs this once per capped level too).
TEST(KernelDispatch, TheFeatureWordTheProcessorAndTheCapDecideTheLevel) {
    const ProcessorRecord& p = Processor();
    EXPECT_EQ(p.sse2, (orv::ComputeFeatureWord() & SURFACE_FLAG_SSE2) != 0);
    EXPECT_TRUE(!p.avx2 || p.sse41);
    EXPECT_TRUE(!p.sse41 || p.ssse3);
    EXPECT_TRUE(!p.ssse3 || p.sse2);
    const KernelLevel processor = p.avx2 && p.fma ? KERNEL_AVX2
                                  : p.ssse3       ? KERNEL_SSSE3
                                  : p.sse2        ? KERNEL_SSE2
                                                  : KERNEL_SCALAR;
    EXPECT_EQ(ProcessorLevel(p), processor);
    const KernelLevel cap = LevelCapFrom(getenv("ORVANE_LEVEL"), getenv("ORVANE_SCALAR"));
    const KernelLevel best = processor < cap ? processor : cap;
    EXPECT_EQ(BestLevel(), best) << "processor " << LevelName(processor) << ", cap " << LevelName(cap);
    EXPECT_EQ(ActiveLevel(), best);
    EXPECT_EQ(LevelFor(kAllFeatures), best);
    EXPECT_EQ(LevelFor(0), KERNEL_SCALAR);
    EXPECT_EQ(LevelFor(SURFACE_FLAG_MMX | SURFACE_FLAG_SSE), KERNEL_SCALAR) << "SSE2 is the least the vectors need";
    for (int l = KERNEL_SCALAR; l < KERNEL_LEVEL_COUNT; ++l) {
        LimitKernelLevel(KernelLevel(l));
        const KernelLevel capped = best < l ? best : KernelLevel(l);
        EXPECT_EQ(ActiveLevel(), capped) << LevelName(KernelLevel(l));
        EXPECT_EQ(LevelFor(kAllFeatures), capped) << LevelName(KernelLevel(l));
        EXPECT_EQ(&ActiveKernels(), &KernelsAt(capped)) << "stretch and rotation follow the same cap";
    }
    LimitKernelLevel(KernelLevel(KERNEL_LEVEL_COUNT - 1));

    EXPECT_EQ(RowMoverFor(0), &orv::MoveRow) << "the scalar level moves rows with the reference";
    EXPECT_EQ(InkEffects(ORV_FORMAT_32, 0), &kScalarKernels.inks[ORV_FORMAT_32]);
    EXPECT_EQ(kScalarKernels.resampleFilters, &kNoVectorFilters)
        << "the scalar level resamples with the reference passes";
    EXPECT_FALSE(kScalarKernels.stretchRows.mapped) << "the scalar level walks the stretch rows";
}

// What ORVANE_LEVEL and ORVANE_SCALAR cap the level at (null: not set).
TEST(KernelDispatch, TheEnvironmentCapsTheLevel) {
    const struct {
        const char *level, *scalar;
        KernelLevel cap;
    } cases[] = {
        {nullptr, nullptr, KERNEL_AVX2},
        {"", nullptr, KERNEL_AVX2},
        {"scalar", nullptr, KERNEL_SCALAR},
        {"sse2", nullptr, KERNEL_SSE2},
        {"ssse3", nullptr, KERNEL_SSSE3},
        {"avx2", nullptr, KERNEL_AVX2},
        {"SSE2", nullptr, KERNEL_SSE2},
        {"Ssse3", nullptr, KERNEL_SSSE3},
        {"AVX2", nullptr, KERNEL_AVX2},
        // Names we do not know give the reference, never the best level.
        {"sse4", nullptr, KERNEL_SCALAR},
        {"avx512", nullptr, KERNEL_SCALAR},
        {"sse2 ", nullptr, KERNEL_SCALAR},
        {"1", nullptr, KERNEL_SCALAR},
        {"sse", nullptr, KERNEL_SCALAR},
        {"avx2x", nullptr, KERNEL_SCALAR},
        // The older switch: anything but "0" or nothing forces the reference, whatever the level says.
        {nullptr, "1", KERNEL_SCALAR},
        {nullptr, "yes", KERNEL_SCALAR},
        {nullptr, "0", KERNEL_AVX2},
        {nullptr, "", KERNEL_AVX2},
        {"avx2", "1", KERNEL_SCALAR},
        {"sse2", "0", KERNEL_SSE2},
        {"ssse3", "", KERNEL_SSSE3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelCapFrom(c.level, c.scalar), c.cap) << "ORVANE_LEVEL " << (c.level ? c.level : "(unset)")
                                                          << ", ORVANE_SCALAR " << (c.scalar ? c.scalar : "(unset)");

    // A processor's widest level: AVX2 needs FMA too (the stretch filters fuse their sums).
    const struct {
        ProcessorRecord p;
        KernelLevel level;
    } processors[] = {
        {{false, false, false, false, false}, KERNEL_SCALAR}, {{true, false, false, false, false}, KERNEL_SSE2},
        {{true, true, false, false, false}, KERNEL_SSSE3},    {{true, true, true, false, true}, KERNEL_SSSE3},
        {{true, true, true, true, false}, KERNEL_SSSE3},      {{true, true, true, true, true}, KERNEL_AVX2},
    };
    for (const auto& c : processors) EXPECT_EQ(ProcessorLevel(c.p), c.level) << LevelName(c.level);
    for (int l = 0; l < KERNEL_LEVEL_COUNT; ++l)
        EXPECT_EQ(LevelCapFrom(LevelName(KernelLevel(l)), nullptr), l) << "each name caps at its own level";
}

}  // namespace
