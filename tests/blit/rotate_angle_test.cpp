// Turns by any angle against the reference written in rotate_test_images.h: nearest and bilinear,
// fill colour and kept transparency, alpha planes, destinations larger and smaller than the turned
// source; the exact 0 and 180 paths, and the surface object's forms.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <random>
#include <vector>

#include "blit/rotate_test_images.h"

namespace {

using rotate_test::ExpectedTurn;
using rotate_test::Raw;
using rotate_test::StoredOf;

// These tests turn small random images through the implementation's Rotate and the surface
// object's RotateInto and CreateRotated, then compare the stored pixels, and in places the alpha
// bytes, with an expectation. For turned angles it comes from ExpectedTurn reading the same
// source, and for 0 and 180 from index arithmetic or a blit with two mirrors. The fill travels in
// two forms: a colour goes to the call and its stored value to the reference, so both must name
// the same pixel. Each test seeds its own generator, so a failing case comes back on the next run.
constexpr OrvColour kFill = ORV_RGB(0x28, 0xC8, 0x50);

struct Size {
    int w, h;
};

// Source pixels random, a third of them the fill colour's value so that keepTransparent matters.
void Prepare(Raw& src, std::mt19937& rng, uint32_t fill) {
    // The random pass must come first, since it writes every pixel and would wipe out the planted
    // ones. The fill has to be the stored value for the depth, not the colour: kFill is 0x172A at
    // 15 bits, 0x2E4A at 16 and 0x28C850 above.
    src.Randomise(rng);
    for (int y = 0; y < src.h(); ++y)
        for (int x = 0; x < src.w(); ++x)
            if (rng() % 3 == 0) src.Set(x, y, fill);
}

// The expected values are row by row in the destination's width, at least w x h of them. A failed
// ASSERT leaves only this helper, so the calling loop goes on with its next case, and the caller's
// SCOPED_TRACE tells which case a message belongs to.
void ExpectPixels(Raw& dst, const std::vector<uint32_t>& want, const char* what) {
    for (int y = 0; y < dst.h(); ++y)
        for (int x = 0; x < dst.w(); ++x)
            ASSERT_EQ(dst.Get(x, y), want[y * dst.w() + x]) << what << " at " << x << "," << y;
}
// Reads straight through the alpha row pointer, so the caller has to make sure first that the
// destination has an alpha plane.
void ExpectAlpha(Raw& dst, const std::vector<uint32_t>& want) {
    for (int y = 0; y < dst.h(); ++y)
        for (int x = 0; x < dst.w(); ++x)
            ASSERT_EQ(*dst.AlphaAt(x, y), want[y * dst.w() + x]) << "alpha at " << x << "," << y;
}

TEST(Rotate, AnglesDepthsAndSmoothingAgainstTheReference) {
    // 0 and 180 are absent because they copy whole pixels to the corner instead of centring the
    // source, which the reference does not model. 90 and 270 stay in: the reference takes exact
    // cosines and sines for them.
    const float angles[] = {30, 45, 359.9f, 1, 135, -30, 90, 270, 200.25f};
    const Size sources[] = {{37, 5}, {9, 9}, {1, 7}};
    std::mt19937 rng(31);
    for (int depth : {15, 16, 24, 32})
        for (float angle : angles)
            for (Size sz : sources)
                for (int smooth : {0, 1})
                    for (int keep : {0, 1}) {
                        const uint32_t fill = StoredOf(depth, kFill);
                        Raw src(depth, sz.w, sz.h);
                        Prepare(src, rng, fill);
                        int w = sz.w, h = sz.h;
                        cSurfaceObject::GetRotatedSize(&w, &h, angle);
                        // The 1 x 7 source at 359.9 shows it: its right corners map to x = 0.99
                        // and 1.00, both truncated to 0, so the width comes out as 0 and is raised
                        // to 1 here.
                        w = w < 1 ? 1 : w, h = h < 1 ? 1 : h;  // a one-pixel line may turn to nothing
                        // The turned size, and one larger and one smaller than it.
                        for (Size d : {Size{w, h}, Size{w + 6, h + 3}, Size{3, 2}}) {
                            // The destination is not prepared, yet the reference starts with every
                            // pixel set to the fill. The comparison therefore also demands that
                            // the turn writes the fill wherever no source pixel lands. In the 3 x
                            // 2 case only the middle of the turned source is seen, because the
                            // centres of both images coincide.
                            Raw dst(depth, d.w, d.h);
                            ASSERT_TRUE(src->Rotate(dst.s.implementation, angle, smooth, kFill, keep));
                            // The reference uses keep only when smoothing. With nearest sampling a
                            // source pixel holding the fill value is copied onto the fill, so the
                            // result is the same either way.
                            auto want = ExpectedTurn(depth, sz.w, sz.h, d.w, d.h, angle, smooth, keep, fill,
                                                     [&](int x, int y) { return src.Get(x, y); });
                            SCOPED_TRACE(testing::Message()
                                         << "depth " << depth << " angle " << angle << " " << sz.w << "x" << sz.h
                                         << " into " << d.w << "x" << d.h << " smooth " << smooth << " keep " << keep);
                            ExpectPixels(dst, want, "turn");
                        }
                    }
}

TEST(Rotate, PaletteImages) {
    std::mt19937 rng(32);
    const uint32_t fillIndex = 77;
    for (float angle : {30.0f, 45.0f, 350.0f}) {
        Raw src(8, 37, 5);
        src.Randomise(rng);
        int w = 37, h = 5;
        cSurfaceObject::GetRotatedSize(&w, &h, angle);
        Raw dst(8, w, h);
        // A colour naming an index is that index, whatever the palette holds.
        ASSERT_TRUE(src->Rotate(dst.s.implementation, angle, 0, ORV_PALETTE_INDEX(fillIndex), 0));
        // Both flags are off in the reference: its mixing works on colour fields, which a palette
        // index does not have. That is why smoothing at 8 bits is checked separately below with a
        // flat image.
        ExpectPixels(
            dst,
            ExpectedTurn(8, 37, 5, w, h, angle, false, false, fillIndex, [&](int x, int y) { return src.Get(x, y); }),
            "nearest");

        // Mixing one palette colour with itself gives that colour's index back.
        Raw flat(8, 37, 5);
        // With all four neighbours equal, the weights cannot change the colour, so the right
        // answer is known without a model of the palette search.
        flat.FillValue(200);
        PALETTEENTRY e[256];
        ASSERT_EQ(flat.s.GetPaletteEntries(e, 0, 256), 256);
        // The destination still holds the nearest turn from above; this turn has to overwrite all
        // of it for the check below to hold.
        ASSERT_TRUE(flat->Rotate(dst.s.implementation, angle, 1, ORV_PALETTE_INDEX(fillIndex), 0));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t got = dst.Get(x, y);
                // Colours are compared instead of indices, because another palette entry may hold
                // the same colour as entry 200 and would be an equally right answer.
                OrvColour c = ORV_RGB(e[got].peRed, e[got].peGreen, e[got].peBlue);
                // Inside the source the colour of entry 200, outside the fill index.
                if (got != fillIndex) {
                    EXPECT_EQ(c, ORV_RGB(e[200].peRed, e[200].peGreen, e[200].peBlue)) << x << "," << y;
                }
            }
    }
}

// The alpha plane takes the same turn with fill 0, and keepTransparent only matters without one.
TEST(Rotate, AlphaPlanesTurnAlong) {
    std::mt19937 rng(33);
    for (int depth : {8, 16, 32})
        for (float angle : {30.0f, 300.0f, 90.0f})
            for (int smooth : {0, 1}) {
                // At 8 bits the fill is index 5 in both forms: plain 5 for planting and for the
                // reference, and a palette-index colour for the call.
                const uint32_t fill = depth == 8 ? 5 : StoredOf(depth, kFill);
                const OrvColour fillColour = depth == 8 ? ORV_PALETTE_INDEX(5) : kFill;
                Raw src(depth, 37, 5);
                Prepare(src, rng, fill);
                src.RandomAlpha(rng);
                int w = 37, h = 5;
                cSurfaceObject::GetRotatedSize(&w, &h, angle);
                // Two columns and one row more than the turned size leave pixels outside the
                // source, where the alpha must come out as 0. The destination gets no alpha plane
                // here, so the one asserted below was made by the turn.
                Raw dst(depth, w + 2, h + 1);
                ASSERT_TRUE(src->Rotate(dst.s.implementation, angle, smooth, fillColour, 1));
                ASSERT_TRUE(dst.s.HasAlphaChannel());
                SCOPED_TRACE(testing::Message() << "depth " << depth << " angle " << angle << " smooth " << smooth);
                // The call above asks for kept transparency while the reference is told false,
                // which is the rule under test: with an alpha plane the request has no effect.
                // Smoothed 8-bit images are left out since the reference cannot mix palette
                // indices; their alpha is still checked.
                if (depth != 8 || !smooth)
                    ExpectPixels(dst,
                                 ExpectedTurn(depth, 37, 5, w + 2, h + 1, angle, smooth, false, fill,
                                              [&](int x, int y) { return src.Get(x, y); }),
                                 "turn, transparency not kept");
                // Depth 0 makes the reference mix one 8-bit channel, as an alpha plane needs.
                // Without smoothing it only copies values, and 8 serves.
                ExpectAlpha(dst, ExpectedTurn(smooth ? 0 : 8, 37, 5, w + 2, h + 1, angle, smooth, false, 0,
                                              [&](int x, int y) { return uint32_t{*src.AlphaAt(x, y)}; }));
            }
}

// Angles of exactly 0 and 180 copy into (0, 0) with the alpha plane (mirrored both ways for 180)
// and leave the rest of the destination alone.
TEST(Rotate, NoTurnAndHalfTurnMoveWholePixels) {
    std::mt19937 rng(34);
    for (int depth : rotate_test::kDepths)
        for (float angle : {0.0f, 180.0f}) {
            Raw src(depth, 7, 4);
            src.Randomise(rng);
            src.RandomAlpha(rng);
            Raw dst(depth, 10, 6);
            dst.FillValue(0x11111111);
            // The fill value cut to the bytes a pixel stores: 0x11, 0x1111 or 0x111111. 32 bits is
            // handled apart because shifting a 32-bit one by 32 is undefined.
            const uint32_t untouched =
                depth == 32 ? 0x11111111u : 0x11111111u & ((1u << (8 * rotate_test::BytesOf(depth))) - 1);
            // Smoothing and kept transparency are both requested, yet the checks below expect
            // exact copies of every source pixel.
            ASSERT_TRUE(src->Rotate(dst.s.implementation, angle, 1, kFill, 1));
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 10; ++x) {
                    if (x >= 7 || y >= 4) {
                        ASSERT_EQ(dst.Get(x, y), untouched);
                        continue;
                    }
                    // For 180 the 7 x 4 source is read from its far corner: destination (0, 0)
                    // takes (6, 3) and (6, 3) takes (0, 0).
                    int sx = angle == 0 ? x : 6 - x, sy = angle == 0 ? y : 3 - y;
                    ASSERT_EQ(dst.Get(x, y), src.Get(sx, sy)) << depth << " " << angle << " " << x << "," << y;
                    ASSERT_EQ(*dst.AlphaAt(x, y), *src.AlphaAt(sx, sy));
                }
        }
}

// RotateInto by 180 is the whole-surface blit followed by both mirrors of the whole destination.
TEST(Rotate, RotateIntoHalfTurnIsABlitAndBothMirrors) {
    std::mt19937 rng(35);
    for (int depth : rotate_test::kDepths)
        for (Size d : {Size{9, 5}, Size{12, 8}}) {
            Raw src(depth, 9, 5);
            src.Randomise(rng);
            src.RandomAlpha(rng);
            Raw turned(depth, d.w, d.h), manual(depth, d.w, d.h);
            // Both destinations need the same starting value. In the 12 x 8 case the mirrors move
            // pixels that the 9 x 5 source did not supply, and these are compared as well.
            turned.FillValue(0x22222222);
            manual.FillValue(0x22222222);
            ASSERT_TRUE(src.s.RotateInto(&turned.s, 180, 0, 0, 0));
            ASSERT_TRUE(src.s.Blit(&manual.s));
            ASSERT_TRUE(manual.s.FlipHorizontal());
            ASSERT_TRUE(manual.s.FlipVertical());
            for (int y = 0; y < d.h; ++y)
                for (int x = 0; x < d.w; ++x) {
                    ASSERT_EQ(turned.Get(x, y), manual.Get(x, y)) << x << "," << y;
                    ASSERT_EQ(*turned.AlphaAt(x, y), *manual.AlphaAt(x, y)) << x << "," << y;
                }
            if (d.w == 9) {  // same size: the source read backwards
                for (int y = 0; y < 5; ++y)
                    for (int x = 0; x < 9; ++x) ASSERT_EQ(turned.Get(x, y), src.Get(8 - x, 4 - y));
            }
            Raw real(depth, d.w, d.h);
            real.FillValue(0x22222222);
            // The double argument picks the real-angle form, and -180 has to reduce to the same
            // half turn; one corner pixel is compared.
            ASSERT_TRUE(src.s.RotateInto(&real.s, -180.0, 0, 0, 0));
            ASSERT_EQ(real.Get(0, 0), manual.Get(0, 0));
        }
}

// The object's forms reduce the angle and hand any other angle to the implementation as a float.
TEST(Rotate, ObjectFormsReduceTheAngle) {
    std::mt19937 rng(36);
    Raw src(32, 37, 5);
    Prepare(src, rng, StoredOf(32, kFill));
    struct Case {
        double given;
        float turned;
    } cases[] = {{30, 30}, {-330, 30}, {390, 30}, {-30.5, 329.5f}, {1080.25, 0.25f}, {359.9, 359.9f}};
    for (const Case& k : cases)
        for (bool real : {false, true}) {
            // The whole-angle form can only take angles that survive the cast: -30.5 would become
            // -30 and miss its expected 329.5.
            if (!real && k.given != static_cast<int>(k.given)) continue;
            // One size serves every angle, since the turn centres the source in whatever
            // destination it gets and fills or crops the rest.
            Raw dst(32, 40, 22);
            BOOL done = real ? src.s.RotateInto(&dst.s, k.given, 1, kFill, 1)
                             : src.s.RotateInto(&dst.s, static_cast<int>(k.given), 1, kFill, 1);
            ASSERT_TRUE(done);
            ExpectPixels(dst,
                         ExpectedTurn(32, 37, 5, 40, 22, k.turned, true, true, StoredOf(32, kFill),
                                      [&](int x, int y) { return src.Get(x, y); }),
                         real ? "real angle" : "whole angle");
        }
}

// CreateRotated makes a destination of the turned size and keeps the fill colour apart.
TEST(Rotate, CreateRotatedSizesAndPixels) {
    std::mt19937 rng(37);
    for (int depth : {15, 24, 32})
        for (double angle : {30.0, -45.0, 359.9, 0.0, 180.0}) {
            const uint32_t fill = StoredOf(depth, kFill);
            Raw src(depth, 37, 5);
            Prepare(src, rng, fill);
            cSurfaceObject made;
            RotationRequestReal request = {&made, angle, 1, kFill};
            ASSERT_TRUE(src.s.CreateRotated(&request)) << angle;
            int w = 37, h = 5;
            // Adding 360 once is enough for the angles listed here: -45 becomes 315. The reference
            // and GetRotatedSize then work from the same float.
            float reduced = static_cast<float>(angle < 0 ? angle + 360 : angle);
            cSurfaceObject::GetRotatedSize(&w, &h, reduced);
            ASSERT_EQ(made.GetWidth(), w) << angle;
            ASSERT_EQ(made.GetHeight(), h) << angle;
            std::vector<uint32_t> want;
            if (angle == 180) {
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) want.push_back(src.Get(36 - x, 4 - y));
            } else if (angle == 0) {
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) want.push_back(src.Get(x, y));
            } else {
                // The request has no field for kept transparency, but the expected image is built
                // with it on, so a smoothed turn made this way must keep the fill value apart.
                want = ExpectedTurn(depth, 37, 5, w, h, reduced, true, true, fill,
                                    [&](int x, int y) { return src.Get(x, y); });
            }
            const int bytes = rotate_test::BytesOf(depth);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    uint32_t got = 0;
                    // The made surface is not a Raw, so its pixels are reached by hand through the
                    // row step. Only the pixel's own bytes are copied, and the zeroed variable
                    // keeps the upper ones at 0.
                    memcpy(&got, made.implementation->firstRow + y * made.implementation->rowStep + x * bytes, bytes);
                    ASSERT_EQ(got, want[y * w + x]) << angle << " at " << x << "," << y;
                }
        }
    Raw src(16, 3, 3);
    cSurfaceObject made;
    RotationRequest whole = {&made, 30, 0, 0};
    EXPECT_TRUE(src.s.CreateRotated(&whole));
    // The corners of 3 x 3 at 30 degrees map to x = 2.6 and 4.1, truncated to 2 and 4; the fourth
    // corner is 0 + 4 - 2 = 2, so the width is 4.
    EXPECT_EQ(made.GetWidth(), 4);
    RotationRequest none = {nullptr, 30, 0, 0};
    EXPECT_FALSE(src.s.CreateRotated(&none));
}

TEST(Rotate, Refusals) {
    std::mt19937 rng(38);
    Raw src(24, 9, 9);
    src.Randomise(rng);
    Raw other(32, 12, 12);
    other.FillValue(0x33333333);
    EXPECT_FALSE(src->Rotate(other.s.implementation, 30, 0, 0, 0));  // another depth
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) ASSERT_EQ(other.Get(x, y), 0x33333333u);
    // A missing destination must be refused on both routes, the general turn and the whole-pixel
    // copy for 0.
    EXPECT_FALSE(src->Rotate(nullptr, 30, 1, 0, 0));
    EXPECT_FALSE(src->Rotate(nullptr, 0, 1, 0, 0));
    EXPECT_FALSE(src.s.RotateInto(nullptr, 30.0, 0, 0, 0));
    cSurfaceObject empty;
    Raw dst(24, 12, 12);
    EXPECT_FALSE(empty.RotateInto(&dst.s, 30, 0, 0, 0));
    EXPECT_FALSE(src.s.RotateInto(&empty, 30, 0, 0, 0));
    // A turn whose position is never a number fills the whole destination.
    ASSERT_TRUE(src->Rotate(dst.s.implementation, NAN, 0, kFill, 0));
    // Pixel (6, 6) lies in the middle, where the 9 x 9 source would land at an ordinary angle, so
    // finding the fill there shows that no source pixel was taken.
    EXPECT_EQ(dst.Get(6, 6), StoredOf(24, kFill));
}

}  // namespace
