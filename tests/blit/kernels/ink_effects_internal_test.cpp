// Hand-worked ink results at single pixels, through the transparent and the opaque effect copy.
#include <gtest/gtest.h>

#include "blit/drawable_inks.h"
#include "blit/kernels/routine_tables.h"
#include "blit/kernels/kernel_reference.h"

namespace {

using namespace kref;

// 0 black, 1 (200, 100, 50), 2 (100, 100, 100), 3 (255, 200, 150), 4 (0, 0, 255); the others
// have no green, so that no other entry shares their cache keys.
struct SmallPalette {
    PaletteObject object{};
    SmallPalette() {
        object.version = 0x300;
        object.count = 256;
        // Entry 1 plus entry 2, clamped at 255, is exactly entry 3: (300, 200, 150) becomes (255,
        // 200, 150). The 8-bit add case relies on this, and changing a colour here can change the
        // expected index of the other 8-bit cases.
        const Rgb fixed[] = {{0, 0, 0}, {200, 100, 50}, {100, 100, 100}, {255, 200, 150}, {0, 0, 255}};
        for (int i = 0; i < 256; ++i) {
            const Rgb c = i < 5 ? fixed[i] : Rgb{i, 0, 255 - i};
            object.entries[i] = {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 0};
        }
        // Comes after the loop because the cache is keyed by the entries' colours.
        PreparePaletteCache(&object);
    }
    // The cache belongs to this struct, so use it in place: a copied struct would hold the same
    // pointer and free it again.
    ~SmallPalette() { free(object.lookupCache); }
};

// One source pixel drawn over one destination pixel; s, d and expected are raw pixel values in the
// case's own format, so at 8 bits they are palette indices.
struct InkCase {
    const char* what;
    int format, ink;
    // Ink 1 reads param as k, the destination's weight out of 128. Inks 6 and 12 take k from the
    // top byte and a colour from the low three, with red lowest, while 24-bit pixels hold red
    // highest: param colour 0x332211 therefore matches pixel 0x112233.
    uint32_t param, s, d, expected;
    // The opaque 8-bit copies of inks 6 and 12 leave the destination as it is.
    bool opaqueOnly = false;
};

// Ink 6 also compares the destination with this value, and blends with its fill colour where they
// match.
const uint32_t kTransparent = 0x010203;  // the source's transparent pixel at 24 and 32 bits

// Blends are (s * (128 - k) + d * k) >> 7 per channel, rounding down: 255 over 0 with k = 1 gives
// 32385 >> 7 = 253, or 0xFD. Mono is (5r + 9g + 2b) >> 4, so pure red gives 1275 >> 4 = 79, or
// 0x4F. Subtract takes the source from the destination.
const InkCase kCases[] = {
    {"k = 64, white over black", ORV_FORMAT_24, 1, 64, 0xFFFFFF, 0x000000, 0x7F7F7F},
    {"k = 64, 32 bits: the fourth byte becomes 0", ORV_FORMAT_32, 1, 64, 0xFFFFFFFF, 0xFF000000, 0x007F7F7F},
    {"k = 1, 255 over 0", ORV_FORMAT_24, 1, 1, 0xFFFFFF, 0x000000, 0xFDFDFD},
    {"k above 128 is clamped to destination only", ORV_FORMAT_24, 1, 200, 0xFFFFFF, 0x123456, 0x123456},
    {"k = 64 at 16 bits, widened", ORV_FORMAT_16, 1, 64, 0xFFFF, 0x0000, 0x7BEF},  // 124/3, 126/2, 124/3
    {"k = 64 at 8 bits through the palette", ORV_FORMAT_8, 1, 64, 3, 0, 2 /* nearest to (127,100,75) */},
    {"add saturates", ORV_FORMAT_24, 9, 0, 0xC86432, 0x646464, 0xFFC896},
    {"add at 8 bits", ORV_FORMAT_8, 9, 0, 1, 2, 3},
    {"add at 16 bits: green 40 + 30 = 63", ORV_FORMAT_16, 9, 0, 40 << 5, 30 << 5, 63 << 5},
    {"add at 16 bits: red 20 + 20 = 31", ORV_FORMAT_16, 9, 0, (20 << 11) | (40 << 5), (20 << 11) | (30 << 5), 0xFFE0},
    {"add at 15 bits", ORV_FORMAT_15, 9, 0, (20 << 10) | (20 << 5) | 3, (20 << 10) | (5 << 5) | 4,
     (31 << 10) | (25 << 5) | 7},
    {"subtract clamps each channel", ORV_FORMAT_24, 11, 0, 0x32C800, 0x646464, 0x320064},
    {"subtract at 15 bits on the fields", ORV_FORMAT_15, 11, 0, (10 << 10) | (20 << 5) | 5, (5 << 10) | (25 << 5) | 5,
     5 << 5},
    {"mono of red", ORV_FORMAT_24, 10, 0, 0xFF0000, 0x123456, 0x4F4F4F},
    {"mono of green", ORV_FORMAT_32, 10, 0, 0x0000FF00, 0x123456, 0x8F8F8F},
    {"mono of blue", ORV_FORMAT_24, 10, 0, 0x0000FF, 0x123456, 0x1F1F1F},
    {"mono of red at 15 bits: 248 -> 77", ORV_FORMAT_15, 10, 0, 0x7C00, 0, 0x2529},
    {"mono of green at 16 bits: 252 -> 141", ORV_FORMAT_16, 10, 0, 0x07E0, 0, 0x8C71},
    {"invert index 3", ORV_FORMAT_8, 2, 0, 3, 77, 252},
    {"invert sets bit 15 at 15 bits", ORV_FORMAT_15, 2, 0, 0x1234, 0, 0xEDCB},
    {"invert at 24 bits", ORV_FORMAT_24, 2, 0, 0x123456, 0, 0xEDCBA9},
    {"invert at 32 bits flips the fourth byte", ORV_FORMAT_32, 2, 0, 0x00123456, 0, 0xFFEDCBA9},
    {"xor", ORV_FORMAT_16, 3, 0, 0xF0F0, 0xFF00, 0x0FF0},
    {"and", ORV_FORMAT_8, 4, 0, 0xF0, 0x3C, 0x30},
    {"or", ORV_FORMAT_24, 5, 0, 0xF00000, 0x00000F, 0xF0000F},
    {"and-not", ORV_FORMAT_32, 8, 0, 0x0F0F0F0F, 0xFFFFFFFF, 0xF0F0F0F0},
    {"blend-keep: protected colour stays", ORV_FORMAT_24, 12, (64u << 24) | 0x332211, 0xFFFFFF, 0x112233, 0x112233},
    {"blend-keep: other colours blend", ORV_FORMAT_24, 12, (64u << 24) | 0x332211, 0xFFFFFF, 0x112234, 0x889099},
    {"blend-keep at 16 bits", ORV_FORMAT_16, 12, (64u << 24) | 0xF8FCF8, 0x0000, 0xFFFF, 0xFFFF},
    {"blend-keep at 8 bits: the palette colour decides", ORV_FORMAT_8, 12, (64u << 24) | 0x646464, 3, 2, 2},
    {"blend-keep at 8 bits blends others", ORV_FORMAT_8, 12, (64u << 24) | 0x646464, 0, 3, 2, true},
    {"blend-fill: empty pixel takes blue", ORV_FORMAT_24, 6, (64u << 24) | 0xFF0000, 0xC86432, kTransparent, 0x643298},
    {"blend-fill: others blend", ORV_FORMAT_24, 6, (64u << 24) | 0xFF0000, 0xC86432, 0x646464, 0x96644B},
    {"blend-fill at 8 bits: index 0 is empty", ORV_FORMAT_8, 6, (64u << 24) | 0xFF0000, 3, 0, 2, true},
};

void RunInkCase(const InkCase& k, bool transparent) {
    SCOPED_TRACE(testing::Message() << k.what << (transparent ? ", transparent copy" : ", opaque copy"));
    // A new palette for each run, since lookups store their answers in the cache and one case
    // could otherwise affect the next.
    SmallPalette palette;
    PaletteObject* p = k.format == ORV_FORMAT_8 ? &palette.object : nullptr;
    Surface source(k.format, 1, 1, false, p), destination(k.format, 1, 1, false, p);
    // No case uses its format's transparent value as the source pixel; one that did would be
    // skipped by the transparent copy and keep d.
    source.info.transparentPixel = k.format >= ORV_FORMAT_24 ? kTransparent : 0x7E;
    source.Put(0, 0, k.s);
    destination.Put(0, 0, k.d);
    const SurfaceRoutines* r = orv::PlainRoutines(k.format);
    if (transparent) {
        r->transparentInk(&destination.info, 0, 0, &source.info, 0, 0, 1, 1, k.ink, k.param);
    } else {
        r->opaqueInk(&destination.info, 0, 0, &source.info, 0, 0, 1, 1, k.ink, k.param);
    }
    // For flagged cases, expected holds the transparent copy's result only. Blending index 0 onto
    // 3 gives 2 there, while the opaque copy must leave 3.
    const uint32_t expected = (k.opaqueOnly && !transparent) ? k.d : k.expected;
    EXPECT_EQ(destination.Get(0, 0), expected) << std::hex << "got 0x" << destination.Get(0, 0);
}

TEST(InkEffects, HandWorkedResultsAtSinglePixels) {
    for (const InkCase& k : kCases) {
        RunInkCase(k, true);
        RunInkCase(k, false);
    }
}

// Skipped pixels of a transparent copy are never passed to the effect, whatever it is.
TEST(InkEffects, TransparentPixelsAreSkipped) {
    for (int format = 0; format < ORV_FORMAT_COUNT; ++format) {
        for (int ink : orv::kDrawableInks) {
            if (ink == INK_NONE) continue;
            SmallPalette palette;
            Surface source(format, 2, 1, false, &palette.object), destination(format, 2, 1, false, &palette.object);
            // The value 2 fits every format, so one setup serves the whole loop; the second source
            // pixel, 3, is not transparent and does reach the effect.
            source.info.transparentPixel = 2;
            source.Put(0, 0, 2);
            source.Put(1, 0, 3);
            destination.Put(0, 0, 1);
            destination.Put(1, 0, 1);
            // The 64 is a half-and-half weight for ink 1, but inks 6 and 12 find 0 in its top byte
            // and so blend with weight 0.
            orv::PlainRoutines(format)->transparentInk(&destination.info, 0, 0, &source.info, 0, 0, 2, 1, ink, 64);
            EXPECT_EQ(destination.Get(0, 0), 1u) << "format " << format << " ink " << ink;
        }
    }
}

}  // namespace
