// Building collision masks from surfaces of every depth, through the surface object: full and
// platform masks, from the transparent value and from an alpha plane.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "orvane/masks.h"
#include "orvane/surface.h"

namespace {

cSurfaceObject* Prototype(int depth) {
    cSurfaceObject* p = nullptr;
    cSurfaceObject::GetSurfacePrototype(&p, depth, 0, 0);
    return p;
}

// Which pixels are solid, row-major.
using Pattern = std::vector<std::vector<bool>>;

// The pattern is indexed p[y][x]. Each pixel takes one draw in row order, so a fixed seed gives
// the same pattern again on the same standard library.
Pattern RandomPattern(std::mt19937& rng, int w, int h, double density) {
    std::bernoulli_distribution on(density);
    Pattern p(h, std::vector<bool>(w));
    for (auto& row : p)
        for (size_t x = 0; x < row.size(); ++x) row[x] = on(rng);
    return p;
}

// Only the first six solid pixels of every column, from the top.
Pattern PlatformOf(const Pattern& p) {
    // Starting from a copy keeps the clear pixels clear; the loop then only has to drop solid
    // pixels past the sixth.
    Pattern out = p;
    for (size_t x = 0; x < p[0].size(); ++x) {
        // The count is of solid pixels, not of rows, and a gap doesn't restart it: a column solid
        // at rows 0-2 and 10-20 keeps 0-2 and 10-12.
        int left = 6;
        for (size_t y = 0; y < p.size(); ++y) {
            if (!p[y][x]) continue;
            out[y][x] = left > 0;
            if (left > 0) --left;
        }
    }
    return out;
}

// Writes every pixel as stored bytes: the transparent value where the pattern is clear, a value
// that differs from it somewhere where it is set.
void PaintPixels(cSurfaceObject& s, const Pattern& p, std::mt19937& rng) {
    // Rounding up gives 15-bit pixels their two bytes: (15 + 7) / 8 = 2, while 8, 16, 24 and 32
    // give 1, 2, 3 and 4.
    int depth = s.GetDepth(), bytes = (depth + 7) / 8;
    uint8_t key[4] = {};
    // At 24 bits the key is put together in the stored order blue, green, red. The other depths
    // take the low bytes of the transparent pixel value, which relies on a little-endian machine.
    if (depth == 24) {
        OrvColour t = s.GetTransparentColour();
        key[0] = ORV_BLUE(t), key[1] = ORV_GREEN(t), key[2] = ORV_RED(t);
    } else {
        uint32_t t = s.GetTransparentPixel();
        std::memcpy(key, &t, 4);
    }
    uint8_t* first = s.Lock();
    // An ASSERT in a helper leaves the helper alone, so after a failed lock the calling test still
    // goes on to build and compare.
    ASSERT_NE(first, nullptr);
    for (size_t y = 0; y < p.size(); ++y) {
        // The offset is computed as a signed pointer-sized value, so a negative row step would
        // also work.
        uint8_t* row = first + static_cast<intptr_t>(y) * s.GetRowStep();
        for (size_t x = 0; x < p[y].size(); ++x) {
            uint8_t* px = row + x * bytes;
            // The key goes in first, so a solid pixel ends up differing from it in exactly one
            // byte, the hardest case for a comparison that skips some bits.
            std::memcpy(px, key, bytes);
            if (!p[y][x]) continue;
            // One byte differs: at 32 bits also the fourth byte alone, at 15 bits the unused top bit alone.
            int which = static_cast<int>(rng() % bytes);
            // The XOR value lies in 1 to 255 and is never zero, so the chosen byte is sure to
            // change and the pixel can't stay transparent by chance.
            px[which] ^= static_cast<uint8_t>(1 + rng() % 255);
        }
    }
    s.Unlock(first);
}

// A built mask with the builder's return value. The block holds the header followed by the bits,
// and Get does no range check, so callers stay within stride * 8 columns and the mask's height.
struct Built {
    int size;
    std::vector<uint8_t> block;
    const CollisionMask* header() const { return reinterpret_cast<const CollisionMask*>(block.data()); }
    bool Get(int x, int y) const {
        // The lowest bit of a byte is its leftmost pixel: x = 10 is bit 2 of byte 1 in the row.
        return (block[COLLISION_MASK_HEADER_SIZE + y * header()->stride + (x >> 3)] >> (x & 7)) & 1;
    }
};

// The mask built into memory that starts out as all ones, so that unwritten bits show.
Built Build(cSurfaceObject& s, uint32_t options) {
    Built b;
    // The call with null only asks for the size. If the answer isn't positive, the block still
    // gets room for a header, so header() has memory to point at.
    int needed = s.BuildCollisionMask(nullptr, options);
    b.block.assign(needed > 0 ? needed : COLLISION_MASK_HEADER_SIZE, 0xFF);
    b.size = s.BuildCollisionMask(reinterpret_cast<CollisionMask*>(b.block.data()), options);
    return b;
}

void ExpectMask(const Built& b, const Pattern& p, const char* what) {
    // Rows are padded to whole 16-bit words: width 16 takes 2 bytes, 17 takes 4 and 33 takes 6.
    int w = static_cast<int>(p[0].size()), h = static_cast<int>(p.size()), stride = ((w + 15) >> 4) * 2;
    // The size is asserted before anything else because the bit loop below reads the block up to h
    // * stride + 44.
    ASSERT_EQ(b.size, h * stride + 44) << what;
    const CollisionMask* m = b.header();
    EXPECT_EQ(m->bitsOffset, 44) << what;
    EXPECT_EQ(m->width, w) << what;
    EXPECT_EQ(m->height, h) << what;
    EXPECT_EQ(m->stride, stride) << what;
    EXPECT_EQ(m->hotSpotX, 0) << what;
    EXPECT_EQ(m->hotSpotY, 0) << what;
    for (int r : m->reserved) EXPECT_EQ(r, 0) << what;
    // The columns run past w to the end of the stride, so padding bits must be clear too. Since x
    // < w is tested first, p is not indexed beyond its row.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < stride * 8; ++x)
            ASSERT_EQ(b.Get(x, y), x < w && p[y][x]) << what << ": pixel " << x << "," << y << " of " << w << "x" << h;
}

const int kDepths[] = {8, 15, 16, 24, 32};
// Widths on both sides of the byte and 16-bit word edges, with 33 and 37 reaching into a third
// word.
const int kWidths[] = {1, 7, 15, 16, 17, 33, 37};

TEST(BuildCollisionMask, FullAndPlatformMasksFromTheTransparentValueAtEveryDepth) {
    std::mt19937 rng(3);
    for (int depth : kDepths) {
        for (int w : kWidths) {
            cSurfaceObject s;
            ASSERT_NE(s.Create(w, 15, Prototype(depth)), nullptr);
            // 0xF8 has its low three bits clear, so the colour loses nothing when a channel is cut
            // to five bits at depths 15 and 16.
            s.SetTransparentColour(depth == 8 ? ORV_RGB(255, 255, 255) : ORV_RGB(0xF8, 0x00, 0xF8));
            // At a density of 0.6 a 15-row column has nine solid pixels on average, so the
            // platform mask usually has something to drop.
            Pattern p = RandomPattern(rng, w, 15, 0.6);
            PaintPixels(s, p, rng);
            std::string what = "depth " + std::to_string(depth) + " width " + std::to_string(w);
            ExpectMask(Build(s, 0), p, what.c_str());
            ExpectMask(Build(s, COLLISION_MASK_PLATFORM), PlatformOf(p), (what + " platform").c_str());
        }
    }
}

TEST(BuildCollisionMask, TheAlphaPlaneDecidesWhenThereIsOne) {
    std::mt19937 rng(4);
    for (int depth : kDepths) {
        cSurfaceObject s;
        ASSERT_NE(s.Create(37, 9, Prototype(depth)), nullptr);
        s.SetTransparentColour(ORV_RGB(0x10, 0x20, 0x30));
        // The pixels say one thing, the alpha plane another.
        PaintPixels(s, RandomPattern(rng, 37, 9, 0.5), rng);
        // The plane is added after painting, and its pattern is drawn separately, so a mask still
        // taken from the colours would not match.
        ASSERT_NE(s.CreateAlphaChannel(), nullptr);
        Pattern alpha = RandomPattern(rng, 37, 9, 0.5);
        uint8_t* plane = s.GetAlphaChannel();
        // Solid pixels get an alpha from 1 to 255, so even the faintest value must count as solid
        // and only 0 as clear.
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 37; ++x)
                plane[y * s.GetAlphaRowStep() + x] = alpha[y][x] ? static_cast<uint8_t>(1 + rng() % 255) : 0;
        std::string what = "alpha at depth " + std::to_string(depth);
        ExpectMask(Build(s, 0), alpha, what.c_str());
        ExpectMask(Build(s, COLLISION_MASK_PLATFORM), PlatformOf(alpha), what.c_str());
    }
}

TEST(BuildCollisionMask, PlatformMaskKeepsTheFirstSixSolidPixelsOfAColumn) {
    cSurfaceObject s;
    ASSERT_NE(s.Create(3, 24, Prototype(32)), nullptr);
    s.SetTransparentColour(ORV_RGB(0, 0, 0xFF));
    Pattern p(24, std::vector<bool>(3));
    // Column 1 has its six pixels split by a gap (three, then rows 10-12), column 2 has them in
    // one run (rows 5-10), and column 0 stays empty.
    for (int y : {0, 1, 2}) p[y][1] = true;
    for (int y = 10; y <= 20; ++y) p[y][1] = true;
    for (int y = 5; y < 24; ++y) p[y][2] = true;
    std::mt19937 rng(6);
    PaintPixels(s, p, rng);
    Built b = Build(s, COLLISION_MASK_PLATFORM);
    for (int y = 0; y < 24; ++y) {
        bool column1 = y <= 2 || (y >= 10 && y <= 12), column2 = y >= 5 && y <= 10;
        EXPECT_EQ(b.Get(1, y), column1) << y;
        EXPECT_EQ(b.Get(2, y), column2) << y;
        EXPECT_FALSE(b.Get(0, y));
    }
}

TEST(BuildCollisionMask, SizesAndTheEmptySurface) {
    cSurfaceObject one;
    ASSERT_NE(one.Create(1, 1, Prototype(16)), nullptr);
    EXPECT_EQ(one.BuildCollisionMask(nullptr, 0), 46) << "a 2-byte row and the header";
    cSurfaceObject wide;
    ASSERT_NE(wide.Create(33, 3, Prototype(24)), nullptr);
    // 33 pixels need three 16-bit words, so 6 bytes a row; asking for a platform mask doesn't
    // change the size.
    EXPECT_EQ(wide.BuildCollisionMask(nullptr, COLLISION_MASK_PLATFORM), 3 * 6 + 44);

    cSurfaceObject empty;
    // The block is larger than a header and filled with a marker, so a stray write to either the
    // header or the bits would show.
    std::vector<uint8_t> block(64, 0xAB);
    EXPECT_EQ(empty.BuildCollisionMask(reinterpret_cast<CollisionMask*>(block.data()), 0), 0) << "no pixels to lock";
    for (uint8_t b : block) EXPECT_EQ(b, 0xAB) << "a surface without pixels has no bits to write";
}

}  // namespace
