// The blits that have processor variants, through cSurfaceObject::Blit, at the widths that reach
// the vector loops and their ends, clipped at the destination's left and right edges, checked
// against the reference arithmetic pixel by pixel. ctest runs these once at the widest level the
// processor has and once more under each cap of ORVANE_LEVEL below it (scalar, sse2, ssse3), so
// every level must give the reference result. Memory surfaces are top-down; DIB sections (in the DLL) are bottom-up.
#include <gtest/gtest.h>
#include <string.h>

#include <memory>
#include <random>
#include <vector>

#include "blit/kernels/kernel_reference.h"
#include "orvane/surface.h"

namespace {

using namespace kref;

const int kWidths[] = {1, 7, 8, 9, 15, 16, 17, 31, 33, 37, 100, 1023};
const int kDepthOf[ORV_FORMAT_COUNT] = {8, 15, 16, 24, 32};
// DIB sections are GDI's: the DLL makes them, the host library has memory surfaces only. Where
// they exist, failing to make one is a fault, not a case to leave out.
#if defined(_WIN32)
const bool kDibSections = true;
#else
const bool kDibSections = false;
#endif

// A surface made from one of the library's prototypes, with a reference twin of its memory.
struct Real {
    cSurfaceObject object;
    cSurfaceImplementation* s = nullptr;

    bool Create(int format, int type, int width, int height) {
        cSurfaceObject* prototype = nullptr;
        cSurfaceObject::GetSurfacePrototype(&prototype, kDepthOf[format], type, 0);
        if (!prototype || !prototype->implementation || prototype->implementation->depth != kDepthOf[format])
            return false;
        s = object.Create(width, height, prototype);
        return s != nullptr && s->firstRow != nullptr;
    }
    // The twin, same size, top-down, with the same pixels and alpha bytes.
    Surface Twin() const {
        Surface t(s->formatIndex, s->width, s->height, false);
        t.info.transparentPixel = s->transparentPixel;
        if (s->alphaFirstRow) t.AddAlpha(false);
        for (int y = 0; y < s->height; ++y) {
            memcpy(t.At(0, y), s->firstRow + y * s->rowStep, size_t(s->width * s->bytesPerPixel));
            if (s->alphaFirstRow) memcpy(&t.AlphaAt(0, y), s->alphaFirstRow + y * s->alphaRowStep, size_t(s->width));
        }
        return t;
    }
    void TakePixels(const Surface& t) {
        for (int y = 0; y < s->height; ++y)
            memcpy(s->firstRow + y * s->rowStep, t.At(0, y), size_t(s->width * s->bytesPerPixel));
        if (!t.alpha.empty() && object.CreateAlphaChannel()) {
            for (int y = 0; y < s->height; ++y)
                memcpy(s->alphaFirstRow + y * s->alphaRowStep, &t.AlphaAt(0, y), size_t(s->width));
        }
    }
};

// Every byte of every pixel of the real surface equals its expected twin.
testing::AssertionResult SamePixels(const Surface& expected, const Real& real) {
    const int bytes = real.s->bytesPerPixel;
    for (int y = 0; y < real.s->height; ++y) {
        for (int x = 0; x < real.s->width; ++x) {
            if (memcmp(expected.At(x, y), real.s->firstRow + y * real.s->rowStep + x * bytes, size_t(bytes)) != 0) {
                uint32_t got = 0;
                memcpy(&got, real.s->firstRow + y * real.s->rowStep + x * bytes, size_t(bytes));
                return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") expected 0x" << std::hex
                                                   << expected.Get(x, y) << " got 0x" << got;
            }
        }
    }
    return testing::AssertionSuccess();
}

// A transparent colour whose pixel the format holds exactly, never black.
OrvColour TransparentColour(int format, std::mt19937& random) {
    if (format == ORV_FORMAT_8) return 0x01000000u | (1 + random() % 255);
    OrvColour c = random() & 0xF8FCF8;
    return c ? c : 0x0800;
}

// The block a blit to (dx, 0) of w x h pixels from (sx, 1) draws after clipping to both surfaces.
struct Block {
    int dx, dy, sx, sy, w, h;
};
Block Clipped(int dx, int sx, int w, int sourceWidth, int destinationWidth) {
    if (dx < 0) sx -= dx, w += dx, dx = 0;
    if (sx + w > sourceWidth) w = sourceWidth - sx;
    if (dx + w > destinationWidth) w = destinationWidth - dx;
    return {dx, 1, sx, 1, w, 3};
}

struct Case {
    int format, width;
    bool transparent, alpha;
    int ink;
    uint32_t param;
    int type, placement;  // placement 0 inside, 1 over the left edge, 2 over the right edge
};

void RunCase(const Case& c, uint32_t seed) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << " width " << c.width
                                    << (c.transparent ? " transparent" : " opaque") << (c.alpha ? " alpha" : "")
                                    << " ink " << c.ink << " param " << c.param << " type " << c.type << " placement "
                                    << c.placement);
    std::mt19937 random(seed);
    Real source, destination;
    const int sourceWidth = c.width + 3, destinationWidth = c.placement == 2 ? c.width : c.width + 6;
    ASSERT_TRUE(source.Create(c.format, 0, sourceWidth, 5)) << "no memory surface of this format";
    ASSERT_TRUE(destination.Create(c.format, c.type, destinationWidth, 5)) << "no surface of this format and type";
    source.object.SetTransparentColour(TransparentColour(c.format, random));
    Surface pixels = source.Twin();
    if (c.alpha) pixels.AddAlpha(false);
    pixels.Randomise(random, source.s->transparentPixel);
    source.TakePixels(pixels);
    Surface background = destination.Twin();
    background.Randomise(random, source.s->transparentPixel);
    destination.TakePixels(background);

    const int dx = c.placement == 1 ? -3 : 2, sx = 2;
    const Block b = Clipped(dx, sx, c.width, sourceWidth, destinationWidth);
    Surface expected = destination.Twin();
    if (b.w > 0) {
        InkReference ref{Format{c.format}, c.ink, c.param, source.s->transparentPixel, nullptr, nullptr};
        ReferenceCopy(expected, source.Twin(), b.dx, b.dy, b.sx, b.sy, b.w, b.h, c.transparent, ref);
    }
    source.object.Blit(&destination.object, dx, 1, sx, 1, c.width, 3, c.transparent ? BLIT_TRANSPARENT : BLIT_OPAQUE,
                       uint32_t(c.ink), c.param, 0);
    EXPECT_TRUE(SamePixels(expected, destination));
}

// Plain copies at every depth (alpha planes from 15 bits up: 8-bit blends map through the
// palette), and ink 1 where it has vector rows.
TEST(BlitVariants, CopiesAndInkOneGiveTheReferenceResult) {
    uint32_t seed = 1;
    for (int format = 0; format < ORV_FORMAT_COUNT; ++format) {
        for (int width : kWidths) {
            for (int variant = 0; variant < 12; ++variant) {
                const bool transparent = variant & 1, alpha = variant & 2;
                const int ink = (variant & 4) ? INK_SEMITRANSPARENT : 0;
                const int type = (variant & 8) ? SURFACE_TYPE_DIBSECTION : 0;
                if (type == SURFACE_TYPE_DIBSECTION && !kDibSections) continue;
                if (format == ORV_FORMAT_8 && (alpha || ink)) continue;
                if (ink && format == ORV_FORMAT_24) continue;
                // Coefficients 1-127: 0 and 128 the blit itself turns into a plain copy and nothing.
                const uint32_t param = ink ? 1 + seed % 127 : 0;
                RunCase({format, width, transparent, alpha, ink, param, type, int(seed % 3)}, seed);
                ++seed;
                if (HasFailure()) return;
            }
        }
    }
}

// The 8-bit rule of a conversion: black 0; else the palette's cache slot of the colour's 15-bit
// key, and when that is empty the nearest entry (first exact match, else the smallest squared
// distance, the last of equals), which then fills the slot.
class CacheTwin {
public:
    explicit CacheTwin(PaletteObject* p) : palette_(p), slots_(p->lookupCache, p->lookupCache + 32768) {}
    uint32_t Index(Rgb c) {
        if (c.r == 0 && c.g == 0 && c.b == 0) return 0;
        uint8_t& slot = slots_[Key15(c)];
        if (slot == 0) slot = uint8_t(Nearest(c));
        return slot;
    }

private:
    int Nearest(Rgb c) const {
        int best = 1, bestDistance = 1 << 30;
        for (int i = 1; i < 256; ++i) {
            const PALETTEENTRY& e = palette_->entries[i];
            const int d = (e.peRed - c.r) * (e.peRed - c.r) + (e.peGreen - c.g) * (e.peGreen - c.g) +
                          (e.peBlue - c.b) * (e.peBlue - c.b);
            if (d == 0) return i;
            if (d <= bestDistance) best = i, bestDistance = d;
        }
        return best;
    }
    PaletteObject* palette_;
    std::vector<uint8_t> slots_;
};

TEST(BlitVariants, ConversionsGiveTheReferenceResult) {
    uint32_t seed = 500;
    for (auto [from, to] : {std::pair{ORV_FORMAT_24, ORV_FORMAT_16},
                            {ORV_FORMAT_24, ORV_FORMAT_15},
                            {ORV_FORMAT_32, ORV_FORMAT_16},
                            {ORV_FORMAT_32, ORV_FORMAT_8},
                            {ORV_FORMAT_24, ORV_FORMAT_8},
                            {ORV_FORMAT_16, ORV_FORMAT_32}}) {
        for (int width : kWidths) {
            for (int type : {0, int(SURFACE_TYPE_DIBSECTION)}) {
                if (type == SURFACE_TYPE_DIBSECTION && !kDibSections) continue;
                SCOPED_TRACE(testing::Message() << from << " -> " << to << " width " << width << " type " << type);
                std::mt19937 random(seed++);
                Real source, destination;
                ASSERT_TRUE(source.Create(from, 0, width + 2, 4));
                ASSERT_TRUE(destination.Create(to, type, width + 4, 4)) << "no surface of this format and type";
                Surface pixels = source.Twin();
                pixels.Randomise(random, 0);
                for (int x = 0; x < width + 2; x += 5) pixels.Put(x, 1, random() & 0x01000107u);  // black, near black
                source.TakePixels(pixels);
                Surface expected = destination.Twin();

                // The twin of the destination palette's cache as the blit will find it.
                PaletteObject* palette = destination.s->palette;
                std::unique_ptr<CacheTwin> cache;
                if (to == ORV_FORMAT_8) {
                    ASSERT_NE(palette, nullptr);
                    ASSERT_EQ(palette->count, 256);
                    ASSERT_TRUE(PreparePaletteCache(palette));
                    cache = std::make_unique<CacheTwin>(palette);
                }
                const Format f{to};
                for (int y = 1; y < 4; ++y) {
                    for (int x = 0; x < width; ++x) {
                        const Rgb c = Format{from}.Channels(pixels.Get(1 + x, y), nullptr);
                        uint32_t v = to == ORV_FORMAT_8 ? cache->Index(c) : f.Pixel(c, nullptr);
                        if ((to == ORV_FORMAT_15 || to == ORV_FORMAT_16) && v == 0 && !(c == Rgb{0, 0, 0})) v = 1;
                        expected.Put(2 + x, y, v);
                    }
                }
                source.object.Blit(&destination.object, 2, 1, 1, 1, width, 3, BLIT_OPAQUE, 0, 0, 0);
                EXPECT_TRUE(SamePixels(expected, destination));
                if (HasFailure()) return;
            }
        }
    }
}

}  // namespace
