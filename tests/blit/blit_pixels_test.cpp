// Blits of real pixels through the exported interface: clipping at every edge, refusals, the
// effect decodings that end in plain copies, and the alpha plane.
#include <gtest/gtest.h>

#include "blit_test_images.h"
#include "orvane/effects.h"

namespace {

using blit_images::Exact;
using blit_images::Image;

const OrvColour kBackground = ORV_RGB(24, 40, 56);

struct Block {
    int destX, destY, srcX, srcY, width, height;
};

// Destination (x, y) shows source (x - destX + srcX, y - destY + srcY) when it is inside the
// destination's clip rectangle, inside the source and inside the requested block, and the
// source pixel is not skipped as transparent.
OrvColour Expected(int x, int y, const Block& b, int sourceW, int sourceH, int clipL, int clipT, int clipR, int clipB,
                   bool transparent, OrvColour key) {
    int sx = x - b.destX + b.srcX, sy = y - b.destY + b.srcY;
    bool drawn = x >= clipL && x < clipR && y >= clipT && y < clipB && sx >= 0 && sx < sourceW && sy >= 0 &&
                 sy < sourceH && sx >= b.srcX && sx < b.srcX + b.width && sy >= b.srcY && sy < b.srcY + b.height;
    if (!drawn || (transparent && Exact(sx, sy) == key)) return kBackground;
    return Exact(sx, sy);
}

TEST(BlitPixels, ClippingAtEveryEdgeAtEveryDeepFormat) {
    const Block blocks[] = {
        {4, 3, -2, 0, 6, 3},       // left of the source: the destination moves right
        {3, 2, 0, -3, 4, 6},       // above the source: the destination moves down
        {1, 2, 2, 1, 5, 2},        // left of clipLeft: the source moves right
        {3, -1, 1, 0, 3, 4},       // above clipTop: the source moves down
        {6, 4, 0, 0, 5, 3},        // ends exactly at clipRight (exclusive)
        {7, 5, 0, 0, 5, 4},        // past clipRight and clipBottom
        {5, 2, 6, 1, 9, 9},        // past the source's right and bottom edges
        {-3, -3, -2, -2, 30, 30},  // every edge
    };
    const int kClipL = 2, kClipT = 1, kClipR = 11, kClipB = 8;
    for (int depth : {15, 16, 24, 32}) {
        for (int mode : {0, 1}) {
            for (const Block& b : blocks) {
                SCOPED_TRACE(testing::Message() << "depth " << depth << " mode " << mode << " block at " << b.destX
                                                << "," << b.destY << " from " << b.srcX << "," << b.srcY);
                Image source(depth, 9, 5), destination(depth, 13, 9, kBackground);
                for (int y = 0; y < 5; ++y)
                    for (int x = 0; x < 9; ++x) source.s.SetPixel(x, y, Exact(x, y));
                source.s.SetTransparentColour(Exact(1, 1));
                destination.s.SetClipRect(kClipL, kClipT, kClipR - kClipL, kClipB - kClipT);
                ASSERT_EQ(
                    source.s.Blit(&destination.s, b.destX, b.destY, b.srcX, b.srcY, b.width, b.height, mode, 0, 0, 0),
                    1);
                destination.s.ResetClipRect();  // pixel reads are clipped too
                for (int y = 0; y < 9; ++y)
                    for (int x = 0; x < 13; ++x)
                        ASSERT_EQ(destination.At(x, y),
                                  Expected(x, y, b, 9, 5, kClipL, kClipT, kClipR, kClipB, mode == 1, Exact(1, 1)))
                            << x << "," << y;
            }
        }
    }
}

TEST(BlitPixels, RefusedRequestsLeaveTheDestinationAlone) {
    Image source(32, 3, 3, ORV_RGB(255, 255, 255)), destination(32, 3, 3, kBackground);
    struct Case {
        const char* what;
        int mode;
        uint32_t effect;
        BOOL result;
    } cases[] = {
        {"mode 2", 2, 0, 0},         {"ink 14", 0, 14, 0}, {"ink 7", 0, 7, 0}, {"ink 7, transparent", 1, 7, 0},
        {"ink 1 with 128", 0, 1, 1},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(source.s.Blit(&destination.s, 0, 0, 0, 0, 3, 3, k.mode, k.effect, k.effect == 1 ? 128 : 0, 0),
                  k.result)
            << k.what;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(destination.At(x, y), kBackground) << k.what;
    }
}

// Decodings that end in the plain copy, or in coefficient 0, give exactly the source colours;
// the fully transparent ones draw nothing and still succeed.
TEST(BlitPixels, EffectsThatDecodeToPlainCopiesOrToNothing) {
    CEffectEx fresh, invisible;
    invisible.SetRGBA(0x00FFFFFF);
    auto object = [](CEffectEx* e) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(e)); };
    struct Case {
        const char* what;
        uint32_t effect, param;
        bool drawn;
    } cases[] = {
        {"ink 13 without an object", INK_SHADER, 0, true},
        {"ink 13 with a new (opaque) effect", INK_SHADER, object(&fresh), true},
        {"ink 13 with opacity 0", INK_SHADER, object(&invisible), false},
        {"ink 1 with 0", INK_SEMITRANSPARENT, 0, true},
        {"opacity 255", EFFECT_ALPHAPARAM, 0xFF000000u, true},
        {"opacity 0", EFFECT_ALPHAPARAM, 0x00FFFFFFu, false},
    };
    for (int depth : {8, 16, 24, 32}) {
        for (int mode : {0, 1}) {
            for (const Case& k : cases) {
                SCOPED_TRACE(testing::Message() << k.what << ", depth " << depth << ", mode " << mode);
                Image source(depth, 5, 2), destination(depth, 5, 2, kBackground);
                for (int x = 0; x < 5; ++x) {
                    source.s.SetPixel(x, 0, Exact(x, 0));
                    source.s.SetPixel(x, 1, Exact(x, 7));
                }
                const OrvColour background = destination.At(0, 0);
                EXPECT_EQ(source.s.Blit(&destination.s, 0, 0, 0, 0, 5, 2, mode, k.effect, k.param, 0), 1);
                for (int y = 0; y < 2; ++y)
                    for (int x = 0; x < 5; ++x)
                        EXPECT_EQ(destination.At(x, y), k.drawn ? source.At(x, y) : background) << x << "," << y;
            }
        }
    }
}

// With an alpha plane the transparent colour is not consulted: alpha decides (24 bits: the
// integer form (s * a + d * (256 - a)) >> 8 only).
TEST(BlitPixels, TransparentModeWithAnAlphaPlaneIgnoresTheTransparentColour) {
    const OrvColour key = ORV_RGB(255, 0, 255), grey = ORV_RGB(200, 100, 40), dest = ORV_RGB(100, 60, 0);
    for (int depth : {24, 32}) {
        SCOPED_TRACE(depth);
        Image source(depth, 4, 1), destination(depth, 4, 1, dest);
        const OrvColour colours[4] = {key, key, grey, grey};
        const uint8_t alpha[4] = {255, 0, 128, 255};
        for (int x = 0; x < 4; ++x) source.s.SetPixel(x, 0, colours[x]);
        source.s.SetTransparentColour(key);
        ASSERT_NE(source.s.CreateAlphaChannel(), nullptr);
        for (int x = 0; x < 4; ++x) source.s.GetAlphaChannel()[x] = alpha[x];
        ASSERT_EQ(source.s.Blit(&destination.s, 0, 0, 0, 0, 4, 1, BLIT_TRANSPARENT, 0, 0, 0), 1);
        EXPECT_EQ(destination.At(0, 0), key) << "the transparent colour with alpha 255 is drawn";
        EXPECT_EQ(destination.At(1, 0), dest) << "alpha 0 is skipped";
        if (depth == 24) {
            EXPECT_EQ(destination.At(2, 0),
                      ORV_RGB((200 * 128 + 100 * 128) >> 8, (100 * 128 + 60 * 128) >> 8, (40 * 128 + 0 * 128) >> 8));
        }
        EXPECT_EQ(destination.At(3, 0), grey);
    }
}

TEST(BlitPixels, CopyAlphaCreatesTheDestinationPlaneInOpaqueModeOnly) {
    for (int depth : {8, 16, 32}) {
        SCOPED_TRACE(depth);
        Image source(depth, 3, 2, ORV_RGB(8, 8, 8)), destination(depth, 5, 4, kBackground);
        ASSERT_NE(source.s.CreateAlphaChannel(), nullptr);
        int step = source.s.GetAlphaRowStep();
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) source.s.GetAlphaChannel()[y * step + x] = static_cast<uint8_t>(10 * y + x + 1);

        // Transparent mode copies no alpha.
        ASSERT_EQ(source.s.Blit(&destination.s, 1, 1, 0, 0, 3, 2, BLIT_TRANSPARENT, 0, 0, BLIT_COPYALPHA), 1);
        EXPECT_FALSE(destination.s.HasAlphaChannel());

        ASSERT_EQ(source.s.Blit(&destination.s, 1, 1, 0, 0, 3, 2, BLIT_OPAQUE, 0, 0, BLIT_COPYALPHA), 1);
        ASSERT_TRUE(destination.s.HasAlphaChannel());
        const uint8_t* a = destination.s.GetAlphaChannel();
        int dstep = destination.s.GetAlphaRowStep();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                bool inside = x >= 1 && x < 4 && y >= 1 && y < 3;
                EXPECT_EQ(a[y * dstep + x], inside ? 10 * (y - 1) + (x - 1) + 1 : 0) << x << "," << y;
            }
    }
}

// Assignment and CopyFrom at the source's size copy pixels and alpha plane (copies at another
// size are stretches: stretch_nearest_test.cpp).
TEST(BlitPixels, CopiesOfWholeSurfaces) {
    Image source(32, 3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) source.s.SetPixel(x, y, Exact(x, y));
    ASSERT_NE(source.s.CreateAlphaChannel(), nullptr);
    source.s.GetAlphaChannel()[1] = 77;

    cSurfaceObject assigned;
    assigned = source.s;
    ASSERT_TRUE(assigned.IsValid());
    cSurfaceObject copied;
    ASSERT_NE(copied.CopyFrom(&source.s, -1, 50), nullptr) << "-1 in either size copies at the source's size";
    for (cSurfaceObject* copy : {&assigned, &copied}) {
        ASSERT_EQ(copy->GetWidth(), 3);
        ASSERT_EQ(copy->GetHeight(), 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                OrvColour c = 0;
                EXPECT_TRUE(copy->GetPixel(x, y, &c));
                EXPECT_EQ(c, Exact(x, y));
            }
        ASSERT_TRUE(copy->HasAlphaChannel());
        EXPECT_EQ(copy->GetAlphaChannel()[1], 77);
    }
}

}  // namespace
