// Test fixtures for the pixel kernels and an independent reference of their arithmetic, written
// per channel from the rules of each effect (no code shared with the kernels).
#pragma once

#include <gtest/gtest.h>

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <random>
#include <vector>

#include "orvane/surface.h"

namespace kref {

constexpr int kDepths[ORV_FORMAT_COUNT] = {8, 15, 16, 24, 32};
constexpr int kBytes[ORV_FORMAT_COUNT] = {1, 2, 2, 3, 4};

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

inline uint32_t Key15(Rgb c) { return ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3); }
inline OrvColour ColourOf(Rgb c) { return ORV_RGB(c.r, c.g, c.b); }
inline Rgb RgbOf(OrvColour c) { return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)}; }

// A 256-entry palette object for the kernels, and a twin lookup cache that the reference keeps
// by the same rules (seeded with every entry's key, later indices winning; black always 0;
// a zero slot takes the nearest entry, which is then remembered).
class TestPalette {
public:
    explicit TestPalette(uint32_t seed) {
        memset(&object_, 0, sizeof(object_));
        object_.version = 0x300;
        object_.count = 256;
        object_.references = 1;
        std::mt19937 random(seed);
        for (int i = 1; i < 256; ++i) {
            PALETTEENTRY& e = object_.entries[i];
            do {
                e.peRed = uint8_t(random()), e.peGreen = uint8_t(random()), e.peBlue = uint8_t(random());
            } while (e.peRed == 0 && e.peGreen == 0 && e.peBlue == 0);
        }
        object_.lookupCache = static_cast<uint8_t*>(calloc(32768, 1));
        twin_.assign(32768, 0);
        for (int i = 0; i < 256; ++i) {
            object_.lookupCache[Key15(Entry(i))] = uint8_t(i);
            twin_[Key15(Entry(i))] = uint8_t(i);
        }
    }
    ~TestPalette() { free(object_.lookupCache); }
    TestPalette(const TestPalette&) = delete;

    PaletteObject* Object() { return &object_; }
    Rgb Entry(int i) const {
        const PALETTEENTRY& e = object_.entries[i & 0xFF];
        return {e.peRed, e.peGreen, e.peBlue};
    }
    // Nearest entry: black gives 0, others search 1-255 for the first exact match, else the
    // smallest squared distance, the highest index among equal distances.
    int Nearest(Rgb c) const {
        if (c.r == 0 && c.g == 0 && c.b == 0) return 0;
        int best = 1, bestDistance = 1 << 30;
        for (int i = 1; i < 256; ++i) {
            const Rgb e = Entry(i);
            const int d = (e.r - c.r) * (e.r - c.r) + (e.g - c.g) * (e.g - c.g) + (e.b - c.b) * (e.b - c.b);
            if (d == 0) return i;
            if (d <= bestDistance) best = i, bestDistance = d;
        }
        return best;
    }
    // The kernels' colour-to-index rule through the cache.
    int Map(Rgb c) {
        if (c.r == 0 && c.g == 0 && c.b == 0) return 0;
        uint8_t& slot = twin_[Key15(c)];
        if (slot == 0) slot = uint8_t(Nearest(c));
        return slot;
    }
    // A pixel store's rule: an index colour names its index; black 0; the entry whose number is
    // the red component when it holds the colour; then the cache.
    int StoreIndex(OrvColour colour) {
        if (colour & 0x01000000u) return colour & 0xFF;
        const Rgb c = RgbOf(colour & 0xFFFFFF);
        if (c.r == 0 && c.g == 0 && c.b == 0) return 0;
        if (Entry(c.r) == c) return c.r;
        return Map(c);
    }

private:
    PaletteObject object_;
    std::vector<uint8_t> twin_;
};

// Pixel values of a format and their channels, from the bit layouts.
struct Format {
    int index;
    int Bytes() const { return kBytes[index]; }
    bool Packed() const { return index == ORV_FORMAT_15 || index == ORV_FORMAT_16; }
    uint32_t Load(const uint8_t* p) const {
        uint32_t v = 0;
        memcpy(&v, p, size_t(Bytes()));
        return v;
    }
    void Store(uint8_t* p, uint32_t v) const { memcpy(p, &v, size_t(Bytes())); }
    // The part compared with the transparent pixel: the fourth byte of 32-bit pixels is not colour.
    uint32_t Value(uint32_t v) const { return index == ORV_FORMAT_32 ? v & 0xFFFFFF : v; }
    uint32_t InvertMask() const {
        static const uint32_t masks[] = {0xFF, 0xFFFF, 0xFFFF, 0xFFFFFF, 0xFFFFFFFF};
        return masks[index];
    }
    Rgb Channels(uint32_t v, const TestPalette* palette) const {
        switch (index) {
            case ORV_FORMAT_8:
                return palette->Entry(int(v));
            case ORV_FORMAT_15:
                return {int((v >> 10) & 31) << 3, int((v >> 5) & 31) << 3, int(v & 31) << 3};
            case ORV_FORMAT_16:
                return {int((v >> 11) & 31) << 3, int((v >> 5) & 63) << 2, int(v & 31) << 3};
            default:
                return {int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)};
        }
    }
    uint32_t Pixel(Rgb c, TestPalette* palette) const {
        switch (index) {
            case ORV_FORMAT_8:
                return uint32_t(palette->Map(c));
            case ORV_FORMAT_15:
                return uint32_t(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
            case ORV_FORMAT_16:
                return uint32_t(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
            default:
                return uint32_t((c.r << 16) | (c.g << 8) | c.b);
        }
    }
    // The 15- and 16-bit fields (red, green, blue) as (shift, largest value).
    void Fields(int shift[3], uint32_t max[3]) const {
        const bool six = index == ORV_FORMAT_16;
        shift[0] = six ? 11 : 10, shift[1] = 5, shift[2] = 0;
        max[0] = 31, max[1] = six ? 63 : 31, max[2] = 31;
    }
};

// A surface in test memory with guard bytes around it and an optional alpha plane.
struct Surface {
    static constexpr uint8_t kGuard = 0xA5;
    std::vector<uint8_t> memory;
    std::vector<uint8_t> alpha;
    PixelInfo info{};
    int guard = 16;

    // pitchBytes 0 gives the padded pitch; a pitch of exactly width x bytes with guard 0 makes
    // the last pixel the last byte of the allocation.
    Surface(int formatIndex, int width, int height, bool bottomUp, PaletteObject* palette = nullptr, int pitchBytes = 0,
            int guardBytes = 16) {
        guard = guardBytes;
        const int bytes = kBytes[formatIndex];
        const int pitch = pitchBytes ? pitchBytes : (width * bytes + 3) & ~3;
        memory.assign(size_t(pitch * height + 2 * guard), kGuard);
        info.width = width;
        info.height = height;
        info.clipRight = width;
        info.clipBottom = height;
        info.depth = kDepths[formatIndex];
        info.formatIndex = formatIndex;
        info.bytesPerPixel = bytes;
        info.palette = palette;
        info.pixelBase = memory.data() + guard;
        info.pitch = pitch;
        info.rowStep = bottomUp ? -pitch : pitch;
        info.bottomUp = bottomUp;
        info.firstRow = bottomUp ? info.pixelBase + pitch * (height - 1) : info.pixelBase;
    }
    Surface(const Surface& o) : memory(o.memory), alpha(o.alpha), info(o.info), guard(o.guard) { Rebase(o); }
    Surface& operator=(const Surface& o) {
        memory = o.memory;
        alpha = o.alpha;
        info = o.info;
        guard = o.guard;
        Rebase(o);
        return *this;
    }
    void AddAlpha(bool bottomUp) {
        const int pitch = (info.width + 3) & ~3;
        alpha.assign(size_t(pitch * info.height), 0);
        info.alphaBase = alpha.data();
        info.alphaPitch = pitch;
        info.alphaRowStep = bottomUp ? -pitch : pitch;
        info.alphaFirstRow = bottomUp ? alpha.data() + pitch * (info.height - 1) : alpha.data();
    }
    uint8_t* At(int x, int y) const { return info.firstRow + y * info.rowStep + x * info.bytesPerPixel; }
    uint8_t& AlphaAt(int x, int y) const { return info.alphaFirstRow[y * info.alphaRowStep + x]; }
    Format Fmt() const { return Format{info.formatIndex}; }
    uint32_t Get(int x, int y) const { return Fmt().Load(At(x, y)); }
    void Put(int x, int y, uint32_t v) { Fmt().Store(At(x, y), v); }

    // Random pixels; about one in four equals the transparent pixel (at 32 bits with a random
    // fourth byte). Alpha bytes favour 0 and 255.
    void Randomise(std::mt19937& random, uint32_t transparent) {
        for (int y = 0; y < info.height; ++y) {
            for (int x = 0; x < info.width; ++x) {
                uint32_t v = random();
                if (random() % 4 == 0) {
                    v = transparent | (info.formatIndex == ORV_FORMAT_32 ? (random() & 0xFF000000u) : 0);
                }
                if (info.formatIndex == ORV_FORMAT_15 && random() % 2) v &= 0x7FFF;
                Put(x, y, v);
                if (!alpha.empty()) {
                    const uint32_t pick = random() % 4;
                    AlphaAt(x, y) = uint8_t(pick == 0 ? 0 : pick == 1 ? 255 : random());
                }
            }
        }
    }

    void ExpectGuardsIntact() const {
        for (int i = 0; i < guard; ++i) {
            EXPECT_EQ(memory[size_t(i)], kGuard) << "before the pixels at " << i;
            EXPECT_EQ(memory[memory.size() - 1 - size_t(i)], kGuard) << "after the pixels at " << i;
        }
    }

private:
    void Rebase(const Surface& o) {
        const ptrdiff_t moved = memory.data() - o.memory.data();
        info.pixelBase += moved;
        info.firstRow += moved;
        if (!alpha.empty()) {
            const ptrdiff_t alphaMoved = alpha.data() - o.alpha.data();
            info.alphaBase += alphaMoved;
            info.alphaFirstRow += alphaMoved;
        }
    }
};

// Every byte of two surfaces' memory equal, with the first difference reported as a pixel.
inline ::testing::AssertionResult SameMemory(const Surface& expected, const Surface& actual) {
    if (expected.memory == actual.memory) return ::testing::AssertionSuccess();
    for (size_t i = 0; i < expected.memory.size(); ++i) {
        if (expected.memory[i] != actual.memory[i]) {
            const long offset = long(i) - expected.guard;
            const int pitch = expected.info.pitch;
            int row = int(offset / pitch);
            if (expected.info.bottomUp) row = expected.info.height - 1 - row;
            return ::testing::AssertionFailure()
                   << "byte " << offset << " (row " << row << ", column "
                   << (offset % pitch) / expected.info.bytesPerPixel << ") expected 0x" << std::hex
                   << int(expected.memory[i]) << " got 0x" << int(actual.memory[i]);
        }
    }
    return ::testing::AssertionFailure() << "sizes differ";
}

// The reference ink arithmetic on pixel values of one format. The 8-bit colour effects use the
// destination palette; alpha blends use the source palette for both pixels.
struct InkReference {
    Format f;
    int ink;
    uint32_t param;
    uint32_t transparent;       // the source's transparent pixel
    TestPalette* destination;   // 8 bits
    const TestPalette* source;  // 8 bits

    Rgb filled{};  // ink 6: the colour as the destination shows it

    // What the kernels' setup works out once, before any pixel (at 8 bits it fills the cache).
    void Prepare() {
        if (ink != INK_BLENDFILL) return;
        const Rgb colour = RgbOf(param & 0xFFFFFF);
        filled = f.index == ORV_FORMAT_8 ? destination->Entry(destination->Map(colour)) : Of(f.Pixel(colour, nullptr));
    }

    static int Clamp128(uint32_t k) { return k > 128 ? 128 : int(k); }
    Rgb Blend(Rgb s, Rgb d, int k) const {
        return {(s.r * (128 - k) + d.r * k) >> 7, (s.g * (128 - k) + d.g * k) >> 7, (s.b * (128 - k) + d.b * k) >> 7};
    }
    uint32_t Pixel(Rgb c) const { return f.Pixel(c, destination); }
    Rgb Of(uint32_t v) const { return f.Channels(v, destination); }

    uint32_t Apply(uint32_t s, uint32_t d) const {
        switch (ink) {
            case INK_SEMITRANSPARENT:
                return Pixel(Blend(Of(s), Of(d), Clamp128(param)));
            case INK_INVERT:
                return s ^ f.InvertMask();
            case INK_XOR:
                return s ^ d;
            case INK_AND:
                return s & d;
            case INK_OR:
                return s | d;
            case INK_ANDNOT:
                return d & ~s;
            case INK_BLENDFILL: {
                const bool empty = f.index == ORV_FORMAT_8 ? d == 0 : f.Value(d) == transparent;
                return Pixel(Blend(Of(s), empty ? filled : Of(d), Clamp128(param >> 24)));
            }
            case INK_ADD:
            case INK_SUB: {
                const bool add = ink == INK_ADD;
                if (f.Packed()) {
                    int shift[3];
                    uint32_t max[3];
                    f.Fields(shift, max);
                    uint32_t r = 0;
                    for (int i = 0; i < 3; ++i) {
                        const int a = int((s >> shift[i]) & max[i]), b = int((d >> shift[i]) & max[i]);
                        int v = add ? a + b : b - a;
                        v = v < 0 ? 0 : (v > int(max[i]) ? int(max[i]) : v);
                        r |= uint32_t(v) << shift[i];
                    }
                    return r;
                }
                const Rgb a = Of(s), b = Of(d);
                auto sat = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
                return add ? Pixel({sat(a.r + b.r), sat(a.g + b.g), sat(a.b + b.b)})
                           : Pixel({sat(b.r - a.r), sat(b.g - a.g), sat(b.b - a.b)});
            }
            case INK_MONO: {
                const Rgb c = Of(s);
                const int g = (5 * c.r + 9 * c.g + 2 * c.b) >> 4;
                return Pixel({g, g, g});
            }
            case INK_BLENDKEEP: {
                const Rgb colour = RgbOf(param & 0xFFFFFF);
                const bool kept = f.index == ORV_FORMAT_8 ? Of(d) == colour : f.Value(d) == f.Pixel(colour, nullptr);
                return kept ? d : Pixel(Blend(Of(s), Of(d), Clamp128(param >> 24)));
            }
            default:
                return s;
        }
    }

    uint32_t Alpha(uint32_t e, uint32_t d, int a) const {
        const Rgb x = f.Channels(e, source), y = f.Channels(d, source);
        const Rgb mixed = {(x.r * a + y.r * (256 - a)) >> 8, (x.g * a + y.g * (256 - a)) >> 8,
                           (x.b * a + y.b * (256 - a)) >> 8};
        return f.Pixel(mixed, destination);
    }
};

// What a copy of the block (sx, sy, w, h) of source to (dx, dy) of expected gives, pixel by pixel
// in row order (the order in which the kernels fill the palette cache): transparent copies skip
// the transparent pixel, or let the alpha plane decide; opaque copies write every pixel, except
// that the 8-bit opaque copies of inks 6 and 12 leave the destination as it is.
inline void ReferenceCopy(Surface& expected, const Surface& source, int dx, int dy, int sx, int sy, int w, int h,
                          bool transparent, InkReference& ref) {
    ref.Prepare();
    const Format f = ref.f;
    const bool alpha = !source.alpha.empty();
    const bool opaqueNoOp = f.index == ORV_FORMAT_8 && (ref.ink == INK_BLENDFILL || ref.ink == INK_BLENDKEEP);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t s = source.Get(sx + x, sy + y), d = expected.Get(dx + x, dy + y);
            if (transparent) {
                if (alpha) {
                    const int a = source.AlphaAt(sx + x, sy + y);
                    if (a == 0) continue;
                    const uint32_t e = ref.ink ? ref.Apply(s, d) : s;
                    expected.Put(dx + x, dy + y, a == 255 ? e : ref.Alpha(e, d, a));
                } else if (f.Value(s) != ref.transparent) {
                    expected.Put(dx + x, dy + y, ref.ink ? ref.Apply(s, d) : s);
                }
            } else if (ref.ink == 0) {
                expected.Put(dx + x, dy + y, s);
            } else if (!opaqueNoOp) {
                expected.Put(dx + x, dy + y, ref.Apply(s, d));
            }
        }
    }
}

}  // namespace kref
