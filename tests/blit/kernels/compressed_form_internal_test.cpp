// The compressed form: its layout (entries 12 and 13), the compressed-source copies (entries 3-6
// of the compressed tables) against the reference, and hostile data through the validator and
// the kernels.
#include <gtest/gtest.h>

#include "blit/drawable_inks.h"
#include "blit/kernels/compressed_form.h"
#include "blit/kernels/refusing_routines.h"
#include "blit/kernels/routine_tables.h"
#include "blit/kernels/kernel_levels.h"
#include "blit/kernels/kernel_reference.h"
#include "surface/surface_classes.h"

namespace {

using namespace kref;
using namespace klevels;
using CompressedFormLevels = LevelTest;

uint32_t Word(const std::vector<uint8_t>& data, size_t at) {
    uint32_t v;
    memcpy(&v, data.data() + at, 4);
    return v;
}

// The compressed form of a plain surface. Without its spare byte the last pixel ends the
// allocation, so that AddressSanitizer sees any read past the data.
struct Compressed {
    std::vector<uint8_t> data;
    PixelInfo info{};

    explicit Compressed(const Surface& plain, bool keepSpare = false) {
        const SurfaceRoutines* r = orv::PlainRoutines(plain.info.formatIndex);
        const uint32_t size = r->measureCompressed(&plain.info);
        data.assign(size, 0xEE);
        EXPECT_EQ(r->writeCompressed(&plain.info, data.data(), size), size);
        EXPECT_EQ(data.back(), 0) << "the spare byte";
        if (!keepSpare) data.pop_back();
        info = plain.info;
        info.pixelBase = info.firstRow = data.data();
        info.pitch = info.rowStep = 0;
        info.routines = orv::CompressedRoutines(plain.info.formatIndex);
    }
};

// Rows of runs, long ones included, of the transparent pixel (at 32 bits with any fourth byte)
// and of other pixels.
void RandomiseInRuns(Surface& s, std::mt19937& random, uint32_t t) {
    const Format f = s.Fmt();
    for (int y = 0; y < s.info.height; ++y) {
        for (int x = 0; x < s.info.width;) {
            const int run = random() % 8 == 0 ? int(random() % 300) + 1 : int(random() % 6) + 1;
            const bool transparent = random() % 2;
            for (int i = 0; i < run && x < s.info.width; ++i, ++x) {
                uint32_t v = random();
                if (transparent) v = t | (f.index == ORV_FORMAT_32 ? v & 0xFF000000u : 0);
                if (!transparent && f.Value(v & f.InvertMask()) == t) v ^= 1;
                s.Put(x, y, v);
                const uint32_t pick = random() % 4;
                if (!s.alpha.empty()) s.AlphaAt(x, y) = uint8_t(pick == 0 ? 0 : pick == 1 ? 255 : random());
            }
        }
    }
}

// The source as the compressed form gives it back: skipped pixels are exactly the transparent pixel.
Surface Normalised(const Surface& s) {
    Surface n = s;
    for (int y = 0; y < s.info.height; ++y)
        for (int x = 0; x < s.info.width; ++x)
            if (s.Fmt().Value(s.Get(x, y)) == s.info.transparentPixel) n.Put(x, y, s.info.transparentPixel);
    return n;
}

TEST(CompressedForm, SixHundredOpaquePixelsArePairsOf255And90) {
    Surface s(ORV_FORMAT_8, 600, 1, false);
    for (int x = 0; x < 600; ++x) s.Put(x, 0, 1 + x % 200);
    s.info.transparentPixel = 0;
    const Compressed c(s, true);
    ASSERT_EQ(c.data.size(), 8u + 6 + 600 + 5);
    EXPECT_EQ(Word(c.data, 0), 0xEEEEEEEEu) << "the first word is the caller's";
    EXPECT_EQ(Word(c.data, 4), 8u) << "runs start after the one record";
    EXPECT_EQ(Word(c.data, 8), 14u) << "pixels start after the six run bytes";
    const uint8_t runs[] = {0, 255, 0, 255, 0, 90};
    EXPECT_EQ(std::vector<uint8_t>(c.data.begin() + 12, c.data.begin() + 18), std::vector<uint8_t>(runs, runs + 6));
    for (int x = 0; x < 600; ++x) ASSERT_EQ(c.data[18 + size_t(x)], 1 + x % 200) << x;
}

TEST(CompressedForm, RowsOfMixedRunsAndLongTransparentRuns) {
    // Two 16-bit rows of width 5 with t = 0: [0, A, B, 0, 0] and [C, 0, 0, 0, 0].
    Surface s(ORV_FORMAT_16, 5, 2, true);
    const uint32_t row0[] = {0, 0x1111, 0x2222, 0, 0}, row1[] = {0x3333, 0, 0, 0, 0};
    for (int x = 0; x < 5; ++x) s.Put(x, 0, row0[x]), s.Put(x, 1, row1[x]);
    s.info.transparentPixel = 0;
    const Compressed c(s, true);
    const uint8_t expected[] = {
        16,   0,    0,    0,    24,   0,    0, 0,  // row 0: runs at 16, pixels at 24
        20,   0,    0,    0,    28,   0,    0, 0,  // row 1: runs at 20, pixels at 28
        1,    2,    2,    0,    0,    1,    4, 0,  // the run bytes
        0x11, 0x11, 0x22, 0x22, 0x33, 0x33, 0,     // the pixels, then the spare byte
    };
    ASSERT_EQ(c.data.size(), 4 + sizeof(expected));
    EXPECT_EQ(std::vector<uint8_t>(c.data.begin() + 4, c.data.end()),
              std::vector<uint8_t>(expected, expected + sizeof(expected)));

    // 600 transparent pixels, then 10 opaque ones: (255, 0), (255, 0), (90, 10).
    Surface wide(ORV_FORMAT_32, 610, 1, false);
    for (int x = 0; x < 610; ++x) wide.Put(x, 0, x < 600 ? 0xAB000000u | 0x123456 : 0x654321);
    wide.info.transparentPixel = 0x123456;  // the fourth byte is not compared
    const Compressed w(wide, true);
    const uint8_t runs[] = {255, 0, 255, 0, 90, 10};
    EXPECT_EQ(std::vector<uint8_t>(w.data.begin() + 12, w.data.begin() + 18), std::vector<uint8_t>(runs, runs + 6));
    EXPECT_EQ(w.data.size(), 8u + 6 + 40 + 5);
}

// Runs around the 255 limit: n transparent pixels then one opaque one, or n opaque pixels.
TEST(CompressedForm, RunsSplitAt255) {
    struct Case {
        int transparent, opaque;
        std::vector<uint8_t> runs;
    } cases[] = {
        {255, 1, {255, 1}},
        {256, 1, {255, 0, 1, 1}},
        {510, 1, {255, 0, 255, 1}},
        {511, 1, {255, 0, 255, 0, 1, 1}},
        {3, 0, {3, 0}},
        {0, 255, {0, 255}},
        {0, 256, {0, 255, 0, 1}},
        {0, 510, {0, 255, 0, 255}},
        {2, 511, {2, 255, 0, 255, 0, 1}},
    };
    for (const Case& k : cases) {
        const int width = k.transparent + k.opaque;
        Surface s(ORV_FORMAT_15, width, 1, false);
        for (int x = 0; x < width; ++x) s.Put(x, 0, x < k.transparent ? 0x1234 : 0x4321);
        s.info.transparentPixel = 0x1234;
        const Compressed c(s);
        EXPECT_EQ(Word(c.data, 8) - Word(c.data, 4), k.runs.size()) << k.transparent << "+" << k.opaque;
        EXPECT_EQ(std::vector<uint8_t>(c.data.begin() + 12, c.data.begin() + 12 + long(k.runs.size())), k.runs)
            << k.transparent << "+" << k.opaque;
        EXPECT_EQ(c.data.size(), 12 + k.runs.size() + 2 * size_t(k.opaque));
    }
}

TEST(CompressedForm, WriteRefusesAShortBuffer) {
    Surface s(ORV_FORMAT_24, 3, 2, false);
    std::mt19937 random(1);
    s.Randomise(random, 0);
    const SurfaceRoutines* r = orv::PlainRoutines(ORV_FORMAT_24);
    const uint32_t size = r->measureCompressed(&s.info);
    std::vector<uint8_t> out(size, 0x5A);
    EXPECT_EQ(r->writeCompressed(&s.info, out.data(), size - 1), 0u);
    EXPECT_EQ(out, std::vector<uint8_t>(size, 0x5A)) << "nothing written";
    EXPECT_EQ(r->writeCompressed(&s.info, nullptr, size), 0u);
}

// Decoding the written form with the opaque compressed copy gives the image back, with the
// skipped pixels as the transparent pixel.
TEST(CompressedForm, RoundTripAtEveryDepth) {
    uint32_t seed = 40;
    for (int f = 0; f < ORV_FORMAT_COUNT; ++f) {
        for (int width : {1, 7, 8, 9, 37, 700}) {
            std::mt19937 random(seed++);
            Surface s(f, width, 4, seed % 2);
            const uint32_t t = random() & (f == ORV_FORMAT_8 ? 0xFF : 0x7FFF);
            s.info.transparentPixel = t;
            RandomiseInRuns(s, random, t);
            const Compressed c(s);
            EXPECT_TRUE(orv::ValidateCompressedForm(c.data.data(), c.data.size(), width, 4, kBytes[f]));
            Surface out(f, width, 4, false);
            out.Randomise(random, 0);
            orv::CompressedRoutines(f)->opaqueCopy(&out.info, 0, 0, &c.info, 0, 0, width, 4);
            Surface expected = Normalised(s);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(out.Get(x, y), expected.Get(x, y)) << f << " " << x << "," << y;
        }
    }
}

using orv::kDrawableInks;

// Every copy entry from a compressed source, clipped to a block inside the image, against the
// reference applied to the image the form holds.
// Every processor level, against the reference and against the scalar kernels.
TEST_F(CompressedFormLevels, CopiesFromCompressedSourcesMatchTheReference) {
    uint32_t seed = 900;
    for (int f = 0; f < ORV_FORMAT_COUNT; ++f) {
        for (int width : {1, 7, 9, 16, 33, 37, 100, 1023}) {
            for (int ink : kDrawableInks) {
                for (int variant = 0; variant < 4; ++variant) {
                    const bool transparent = variant & 1, alpha = variant & 2;
                    SCOPED_TRACE(testing::Message()
                                 << "format " << f << " width " << width << " ink " << ink
                                 << (transparent ? " transparent" : " opaque") << (alpha ? " alpha" : ""));
                    std::mt19937 random(seed++);
                    TestPalette sourcePalette(seed), destinationPalette(seed + 1);
                    Surface plain(f, width + 290, 4, false, sourcePalette.Object());
                    const uint32_t t = random() & (f == ORV_FORMAT_8 ? 0xFF : 0x7FFF);
                    plain.info.transparentPixel = t;
                    if (alpha) plain.AddAlpha(seed % 2);
                    RandomiseInRuns(plain, random, t);
                    const Compressed c(plain);
                    Surface destination(f, width + 4, 5, seed % 3 == 0, destinationPalette.Object());
                    destination.Randomise(random, t);
                    const uint32_t param =
                        ink == INK_BLENDKEEP
                            ? (random() & 0xFF000000u) |
                                  ColourOf(destination.Fmt().Channels(destination.Get(2, 2), &destinationPalette))
                        : random() % 2 ? random() % 129
                                       : random();
                    const int sx = 283, sy = 1, dx = 2, dy = 1, h = 3;
                    Surface expected = destination;
                    InkReference ref{Format{f}, ink, param, t, &destinationPalette, &sourcePalette};
                    ReferenceCopy(expected, Normalised(plain), dx, dy, sx, sy, width, h, transparent, ref);

                    const SurfaceRoutines* r = orv::CompressedRoutines(f);
                    for (KernelLevel level : Levels()) {
                        Surface copy = destination;
                        UseLevel(level, copy);
                        const PixelInfo* d = &copy.info;
                        if (transparent && ink == 0) r->transparentCopy(d, dx, dy, &c.info, sx, sy, width, h);
                        if (transparent && ink != 0)
                            r->transparentInk(d, dx, dy, &c.info, sx, sy, width, h, ink, param);
                        if (!transparent && ink == 0) r->opaqueCopy(d, dx, dy, &c.info, sx, sy, width, h);
                        if (!transparent && ink != 0) r->opaqueInk(d, dx, dy, &c.info, sx, sy, width, h, ink, param);
                        EXPECT_TRUE(SameMemory(expected, copy)) << kLevelNames[level];
                        copy.ExpectGuardsIntact();
                    }
                    if (HasFailure()) return;
                }
            }
        }
    }
}

// Only the copies can read the form; every other entry of the compressed tables refuses: it
// reads 0, measures and writes 0 bytes, and leaves the pixels and the output as they are.
TEST(CompressedForm, CompressedTablesHoldOnlyTheCopies) {
    using namespace orv::kernels;
    for (int f = 0; f < ORV_FORMAT_COUNT; ++f) {
        const SurfaceRoutines* r = orv::CompressedRoutines(f);
        EXPECT_TRUE(r->transparentCopy && r->transparentInk && r->opaqueCopy && r->opaqueInk) << f;
        EXPECT_EQ(r->storeColour, RefuseStoreColour) << f;
        EXPECT_EQ(r->readPixel, RefuseReadPixel) << f;
        EXPECT_EQ(r->fill, RefuseFill) << f;
        EXPECT_EQ(r->transparentMix, RefuseMixCopy) << f;
        EXPECT_EQ(r->opaqueMix, RefuseMixCopy) << f;
        EXPECT_EQ(r->mirror, RefuseMirror) << f;
        EXPECT_EQ(r->replace, RefuseReplace) << f;
        EXPECT_EQ(r->convert, RefuseConvert) << f;
        EXPECT_EQ(r->measureCompressed, RefuseMeasureCompressed) << f;
        EXPECT_EQ(r->writeCompressed, RefuseWriteCompressed) << f;

        Surface plain(f, 5, 3, false), other(f, 5, 3, false);
        std::mt19937 random(f + 1);
        plain.Randomise(random, 1);
        other.Randomise(random, 1);
        const Surface before = plain;
        r->storeColour(&plain.info, 1, 1, 0xFFFFFF);
        EXPECT_EQ(r->readPixel(&plain.info, 1, 1), 0u);
        r->fill(&plain.info, 0, 0, plain.info.rowStep, 5, 3, 0xFFFFFF);
        r->transparentMix(&plain.info, 0, 0, &other.info, 0, 0, 5, 3, nullptr, 0);
        r->opaqueMix(&plain.info, 0, 0, &other.info, 0, 0, 5, 3, nullptr, 0);
        r->mirror(&plain.info, 0, 0, plain.info.rowStep, 5, 3);
        r->replace(&plain.info, 0, 0, 5, 3, 5 * plain.info.bytesPerPixel, 1, 0);
        r->convert(&plain.info, 0, 0, 5 * plain.info.bytesPerPixel, &other.info, 0, 0, 5, 3);
        EXPECT_TRUE(SameMemory(before, plain)) << f;
        EXPECT_EQ(r->measureCompressed(&plain.info), 0u) << f;
        uint8_t output[64] = {7};
        EXPECT_EQ(r->writeCompressed(&plain.info, output, sizeof output), 0u) << f;
        EXPECT_EQ(output[0], 7) << f;
        EXPECT_NE(r, orv::PlainRoutines(f));
    }
}

// The skipped runs of an opaque ink copy are runs of the transparent value. With a value of 0,
// XOR, OR, AND-NOT and ADD leave the destination as it is, even where the per-pixel ADD would
// not (it clears the fourth byte at 32 bits, and at 8 bits maps the colour back through the
// palette cache, which holds the later of two entries of one key); AND clears the run; other
// inks go through the pixel operation.
TEST(CompressedForm, OpaqueInkRunsOfATransparentValueOfZero) {
    // Source (0, s, 0) over destination (d0, d1, d2): the three results.
    struct RunCase {
        int format, ink;
        uint32_t expected[3];
    };
    // 32 bits: s = 0x00F0F0F0 over (0x11223344, 0x0F0F0F0F, 0xAABBCCDD).
    // 8 bits: s = index 7 over (5, 9, 5).
    const RunCase kCases[] = {
        {ORV_FORMAT_32, INK_XOR, {0x11223344, 0x0FFFFFFF, 0xAABBCCDD}},
        {ORV_FORMAT_32, INK_OR, {0x11223344, 0x0FFFFFFF, 0xAABBCCDD}},
        {ORV_FORMAT_32, INK_ANDNOT, {0x11223344, 0x0F0F0F0F, 0xAABBCCDD}},
        {ORV_FORMAT_32, INK_ADD, {0x11223344, 0x00FFFFFF, 0xAABBCCDD}},
        {ORV_FORMAT_32, INK_AND, {0, 0, 0}},
        {ORV_FORMAT_32, INK_SUB, {0x00223344, 0, 0x00BBCCDD}},
        {ORV_FORMAT_8, INK_XOR, {5, 7 ^ 9, 5}},
        {ORV_FORMAT_8, INK_OR, {5, 7 | 9, 5}},
        {ORV_FORMAT_8, INK_ANDNOT, {5, 9 & ~7, 5}},
        {ORV_FORMAT_8, INK_ADD, {5, 200, 5}},
        {ORV_FORMAT_8, INK_AND, {0, 7 & 9, 0}},
        {ORV_FORMAT_8, INK_SUB, {6, 201, 6}},
    };
    // Entry i is (i & 0xF8, (i & 7) << 5, 128): every entry has a key of its own, except that
    // entry 6 shares entry 5's key and wins it. 200 is 7 + 9 saturated, 201 is 9 - 7.
    PaletteObject palette{};
    palette.version = 0x300;
    palette.count = 256;
    for (int i = 1; i < 256; ++i) palette.entries[i] = {uint8_t(i & 0xF8), uint8_t((i & 7) << 5), 128, 0};
    palette.entries[6] = {1, 161, 129, 0};
    palette.entries[200] = {8, 255, 255, 0};
    palette.entries[201] = {8, 0, 0, 0};
    ASSERT_TRUE(PreparePaletteCache(&palette));
    for (const RunCase& k : kCases) {
        SCOPED_TRACE(testing::Message() << "format " << k.format << " ink " << k.ink);
        const bool wide = k.format == ORV_FORMAT_32;
        Surface s(k.format, 3, 1, false, &palette);
        for (int x = 0; x < 3; ++x) s.Put(x, 0, x == 1 ? (wide ? 0x00F0F0F0 : 7) : 0);
        s.info.transparentPixel = 0;
        const Compressed c(s);
        Surface d(k.format, 3, 1, false, &palette);
        const uint32_t before[] = {wide ? 0x11223344u : 5u, wide ? 0x0F0F0F0Fu : 9u, wide ? 0xAABBCCDDu : 5u};
        for (int x = 0; x < 3; ++x) d.Put(x, 0, before[x]);
        orv::CompressedRoutines(k.format)->opaqueInk(&d.info, 0, 0, &c.info, 0, 0, 3, 1, k.ink, 0);
        for (int x = 0; x < 3; ++x) EXPECT_EQ(d.Get(x, 0), k.expected[x]) << "pixel " << x;
    }
    free(palette.lookupCache);
}

// A valid form of a 3 x 2 8-bit image: every shorter prefix and every damaged field is refused.
TEST(CompressedForm, ValidatorRefusesHostileData) {
    Surface s(ORV_FORMAT_8, 3, 2, false);
    const uint32_t pixels[] = {0, 5, 6, 7, 0, 0};
    for (int i = 0; i < 6; ++i) s.Put(i % 3, i / 3, pixels[i]);
    s.info.transparentPixel = 0;
    const Compressed c(s, true);
    const std::vector<uint8_t>& good = c.data;
    ASSERT_TRUE(orv::ValidateCompressedForm(good.data(), good.size(), 3, 2, 1));
    // The spare byte is never read; anything shorter cuts into what the kernels read.
    EXPECT_TRUE(orv::ValidateCompressedForm(good.data(), good.size() - 1, 3, 2, 1));
    for (size_t n = 0; n + 1 < good.size(); ++n) {
        std::vector<uint8_t> prefix(good.begin(), good.begin() + long(n));
        EXPECT_FALSE(orv::ValidateCompressedForm(prefix.data(), prefix.size(), 3, 2, 1)) << "prefix " << n;
    }
    auto damaged = [&](size_t at, uint32_t value, bool word) {
        std::vector<uint8_t> d = good;
        if (word) {
            memcpy(d.data() + at, &value, 4);
        } else {
            d[at] = uint8_t(value);
        }
        return orv::ValidateCompressedForm(d.data(), d.size(), 3, 2, 1);
    };
    EXPECT_FALSE(damaged(4, 0xFFFFFFFF, true)) << "row 0's runs far outside";
    EXPECT_FALSE(damaged(8, 0xFFFFFFF0, true)) << "row 0's pixels far outside (no 32-bit wrap)";
    EXPECT_FALSE(damaged(12, good.size() - 4 - 1, true)) << "row 1's runs at the last byte: half a pair";
    const size_t runs = 4 + Word(good, 4);
    EXPECT_FALSE(damaged(runs, 200, false)) << "a skip past the width";
    EXPECT_FALSE(damaged(runs + 1, 3, false)) << "a copy past the width";
    EXPECT_FALSE(orv::ValidateCompressedForm(good.data(), good.size(), 4, 2, 1)) << "runs short of a wider image";
    EXPECT_FALSE(orv::ValidateCompressedForm(good.data(), good.size(), 3, 2, 4)) << "pixels of 4 bytes do not fit";
    EXPECT_FALSE(orv::ValidateCompressedForm(good.data(), good.size(), 3, 0x7FFFFFFF, 1)) << "records past the end";
    EXPECT_FALSE(orv::ValidateCompressedForm(good.data(), good.size(), 0, 2, 1));
    EXPECT_FALSE(orv::ValidateCompressedForm(good.data(), good.size(), 3, 2, 0));
    EXPECT_FALSE(orv::ValidateCompressedForm(nullptr, 100, 3, 2, 1));

    // Pairs of zero counts never reach the width: refused after width pairs, not looped on.
    std::vector<uint8_t> zeros(4 + 8 + 64, 0);
    const uint32_t runsAt = 8, pixelsAt = 8;
    memcpy(zeros.data() + 4, &runsAt, 4);
    memcpy(zeros.data() + 8, &pixelsAt, 4);
    EXPECT_FALSE(orv::ValidateCompressedForm(zeros.data(), zeros.size(), 3, 1, 1));
}

// Without validation the kernels still stop a row where its runs reach the width: a copy count
// past the width reads and writes only the pixels inside it (the data ends right after them).
TEST_F(CompressedFormLevels, KernelsStopARowAtTheWidth) {
    for (KernelLevel level : Levels()) {
        for (int f = 0; f < ORV_FORMAT_COUNT; ++f) {
            const int bpp = kBytes[f];
            // One row of width 5: (3 skipped, 200 copied), then exactly two pixels.
            std::vector<uint8_t> data(4 + 8 + 2 + 2 * size_t(bpp));
            const uint32_t runsAt = 8, pixelsAt = 10;
            memcpy(data.data() + 4, &runsAt, 4);
            memcpy(data.data() + 8, &pixelsAt, 4);
            data[12] = 3, data[13] = 200;
            memset(data.data() + 14, 0x42, 2 * size_t(bpp));
            EXPECT_FALSE(orv::ValidateCompressedForm(data.data(), data.size(), 5, 1, bpp));
            PixelInfo source{};
            source.width = 5;
            source.height = 1;
            source.formatIndex = f;
            source.depth = kDepths[f];
            source.bytesPerPixel = bpp;
            source.pixelBase = source.firstRow = data.data();
            for (int entry = 0; entry < 4; ++entry) {
                Surface d(f, 5, 1, false, nullptr, 5 * bpp, 0);  // ends with the row
                memset(d.info.pixelBase, 0x99, size_t(5 * bpp));
                UseLevel(level, d);
                const SurfaceRoutines* r = orv::CompressedRoutines(f);
                if (entry == 0) r->transparentCopy(&d.info, 0, 0, &source, 0, 0, 5, 1);
                if (entry == 1) r->transparentInk(&d.info, 0, 0, &source, 0, 0, 5, 1, INK_OR, 0);
                if (entry == 2) r->opaqueCopy(&d.info, 0, 0, &source, 0, 0, 5, 1);
                if (entry == 3) r->opaqueInk(&d.info, 0, 0, &source, 0, 0, 5, 1, INK_OR, 0);
                for (int b = 3 * bpp; b < 5 * bpp; ++b) {
                    EXPECT_EQ(d.info.pixelBase[b], entry == 0 || entry == 2 ? 0x42 : (0x42 | 0x99))
                        << kLevelNames[level] << " format " << f << " entry " << entry;
                }
            }
        }
    }
}

}  // namespace
