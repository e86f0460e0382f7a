// Inside the mask code: the fast forms against the plain ones on random masks, the point tests
// of sprite queries, the shared placement geometry (seen equals collides), and masks of images
// in the compressed form, hostile ones included.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "blit/rotation_geometry.h"
#include "mask_fixtures.h"
#include "masks/collision_mask_rows.h"
#include "masks/mask_tests.h"
#include "surface/surface_classes.h"

namespace {

using masktest::Mask;
using namespace orv::masks;

// Widths around the 16-bit words and the 64-bit windows.
const int kWidths[] = {1, 7, 15, 16, 17, 33, 37, 63, 64, 65, 70, 130};

// Both ends are included. high must not be below low: high = low - 1 would make the divisor zero.
int RandomIn(std::mt19937& rng, int low, int high) { return low + static_cast<int>(rng() % (high - low + 1)); }

// Runs the fast and plain forms of each test on the same input and compares only their answers, so
// it proves agreement, not correctness. The seed is fixed and the trial number is printed, so a
// failure can be run again.
TEST(MaskPaths, FastAndPlainAgreeOnRandomMasks) {
    std::mt19937 rng(99);
    const float angles[] = {0, 90, 180, 270, -90, 30, 45, 359.9f, 12.5f};
    const float scales[][2] = {{1, 1}, {2, 2}, {0.5f, 0.75f}, {1.5f, 1}, {-1, 1}, {3, 0.4f}};
    for (int trial = 0; trial < 3000; ++trial) {
        // The 12 is the length of kWidths and has to change with it; the 6 and 9 below are tied to
        // scales and angles in the same way.
        Mask a(kWidths[rng() % 12], RandomIn(rng, 1, 12)), b(kWidths[rng() % 12], RandomIn(rng, 1, 12));
        // Every third trial uses nearly empty masks, where overlapping boxes often share no solid
        // pixel and the scan has to run to its end.
        double density = trial % 3 == 0 ? 0.01 : 0.2;
        a.Fill(rng, density);
        b.Fill(rng, density);
        // The offsets go beyond the largest mask, 130 by 12, on both sides, so the trials include
        // partial overlaps and complete misses.
        int xB = RandomIn(rng, -140, 140), yB = RandomIn(rng, -14, 14);
        // The rectangle may start outside the mask, stick out past it or have no width or height
        // at all, and both forms must treat those cases alike.
        int x = RandomIn(rng, -70, 140), y = RandomIn(rng, -3, 12), w = RandomIn(rng, 0, 140), h = RandomIn(rng, 0, 6);
        ASSERT_EQ(TestMaskRectFast(a.bits(), a.w(), a.h(), x, y, w, h),
                  TestMaskRectPlain(a.bits(), a.w(), a.h(), x, y, w, h))
            << trial;
        ASSERT_EQ(TestMaskMaskFast(a.bits(), b.bits(), 0, 0, a.w(), a.h(), xB, yB, b.w(), b.h()),
                  TestMaskMaskPlain(a.bits(), b.bits(), 0, 0, a.w(), a.h(), xB, yB, b.w(), b.h()))
            << trial;
        // One scale pair and one angle serve all the remaining comparisons of the trial. The pairs
        // include a mirrored one, (-1, 1), and one that stretches one axis while shrinking the
        // other.
        const float* sc = scales[rng() % 6];
        float angle = angles[rng() % 9];
        ASSERT_EQ(
            TestMaskMaskScaledWith(true, a.bits(), b.bits(), 0, 0, a.w(), a.h(), xB, yB, b.w(), b.h(), sc[0], sc[1]),
            TestMaskMaskScaledWith(false, a.bits(), b.bits(), 0, 0, a.w(), a.h(), xB, yB, b.w(), b.h(), sc[0], sc[1]))
            << trial;
        // The hot spot may lie up to two pixels outside the mask. A foot height is used in every
        // fifth trial only; 0 turns that limit off.
        int hx = RandomIn(rng, -2, b.w() + 2), hy = RandomIn(rng, -2, b.h() + 2),
            foot = trial % 5 ? 0 : RandomIn(rng, 1, 9);
        // Null bits for B stand for a solid box of the same size, a separate case that both forms
        // must also agree on.
        for (const uint8_t* bitsB : {b.bits(), static_cast<const uint8_t*>(nullptr)}) {
            ASSERT_EQ(TestMaskMaskTransformedWith(true, a.bits(), bitsB, 0, 0, a.w(), a.h(), xB / 2, yB, hx, hy, b.w(),
                                                  b.h(), sc[0], sc[1], angle, foot),
                      TestMaskMaskTransformedWith(false, a.bits(), bitsB, 0, 0, a.w(), a.h(), xB / 2, yB, hx, hy, b.w(),
                                                  b.h(), sc[0], sc[1], angle, foot))
                << trial << " angle " << angle;
        }
        // b was made without a hot spot, so its header holds (0, 0) and the mask turns about its
        // top-left corner here.
        RECT r = {x, y, x + w, y + h};
        ASSERT_EQ(TestTransformedMaskRectWith(true, &r, b.header(), xB / 2, yB, sc[0], sc[1], angle),
                  TestTransformedMaskRectWith(false, &r, b.header(), xB / 2, yB, sc[0], sc[1], angle))
            << trial << " angle " << angle;
    }
}

// The fast transformed scan looks only near B's solid pixels: B with a few of them, a thin
// diagonal or a corner blob, placed at any angle and scale across a dense A, answers as the plain
// scan, which maps every pixel of A that B's box reaches.
TEST(MaskPaths, FastAndPlainAgreeWhereFewPixelsAreSolid) {
    // The trial number picks the shape, density, angle, scale, mirroring and foot height through
    // different divisors (2, 3, 4, 5, 7, 9, 11), so the special cases meet in many combinations
    // instead of always coming together.
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> anyAngle(-400, 400), anyScale(0.3f, 3.5f);
    int hits = 0;
    for (int trial = 0; trial < 6000; ++trial) {
        Mask a(RandomIn(rng, 1, 70), RandomIn(rng, 1, 40)), b(RandomIn(rng, 1, 50), RandomIn(rng, 1, 50));
        a.Fill(rng, trial % 2 ? 0.9 : 0.3);
        switch (trial % 3) {
            case 0:  // a few pixels anywhere
                // RandomIn is called once, as the loop starts. The one to three positions may
                // coincide, so B can end up with fewer pixels, but not with none.
                for (int k = RandomIn(rng, 1, 3); k > 0; --k)
                    b.Set(RandomIn(rng, 0, b.w() - 1), RandomIn(rng, 0, b.h() - 1));
                break;
            case 1:  // a diagonal
                // The diagonal stops at the shorter side; odd trials run it down from the left
                // edge, even ones from the right.
                for (int k = 0; k < b.w() && k < b.h(); ++k) b.Set(trial % 2 ? k : b.w() - 1 - k, k);
                break;
            default:  // a blob in one corner
                // The blob sits in the bottom rows, at the left or right by trial % 4. A third of
                // the side plus one fits every size from 1 up: 1 gives 1, 2 gives 1 and 50 gives
                // 17.
                for (int y = 0; y < b.h() / 3 + 1; ++y)
                    for (int x = 0; x < b.w() / 3 + 1; ++x) b.Set(trial % 4 < 2 ? x : b.w() - 1 - x, b.h() - 1 - y);
        }
        // Every seventh trial takes a whole quarter turn between -360 and 360, since a random
        // float angle would hardly ever hit one.
        const float angle = trial % 7 == 0 ? 90.0f * RandomIn(rng, -4, 4) : anyAngle(rng);
        float sx = trial % 5 == 0 ? 1 : anyScale(rng), sy = trial % 5 == 0 ? 1 : anyScale(rng);
        // Only the horizontal scale is made negative, which mirrors B about its hot spot.
        if (trial % 11 == 0) sx = -sx;
        const int hx = RandomIn(rng, -10, b.w() + 10), hy = RandomIn(rng, -10, b.h() + 10);
        const int xB = RandomIn(rng, -40, a.w() + 40), yB = RandomIn(rng, -40, a.h() + 40);
        const int foot = trial % 9 == 0 ? RandomIn(rng, 1, 20) : 0;
        const int plain = TestMaskMaskTransformedWith(false, a.bits(), b.bits(), 0, 0, a.w(), a.h(), xB, yB, hx, hy,
                                                      b.w(), b.h(), sx, sy, angle, foot);
        // Adds up the plain form's answers for the check after the loop.
        hits += plain;
        ASSERT_EQ(TestMaskMaskTransformedWith(true, a.bits(), b.bits(), 0, 0, a.w(), a.h(), xB, yB, hx, hy, b.w(),
                                              b.h(), sx, sy, angle, foot),
                  plain)
            << "trial " << trial << " angle " << angle << " scales " << sx << "," << sy << " at " << xB << "," << yB
            << " hot " << hx << "," << hy;
    }
    // If nearly all placements missed, a fast form that finds nothing would pass the comparisons
    // above. This floor must be kept in view when the ranges or the seed change.
    EXPECT_GT(hits, 400) << "the cases are not all misses";
}

TEST(MaskPaths, TheSwitchMakesTheExportedTestsRunThePlainForms) {
    Mask a(70, 3), b(70, 3);
    // A's pixel is in its last column, past the first 64 bits of the row, so the fast form can't
    // find it in its first window.
    a.Set(69, 2);
    b.Set(5, 1);
    for (bool plain : {true, false}) {
        // The switch is global state. The checks in this loop are EXPECTs, so a failure doesn't
        // leave the test before the reset after the loop.
        SetReferencePathOnly(plain);
        EXPECT_EQ(ReferencePathOnly(), plain);
        // B at (64, 1) puts its pixel (5, 1) on (69, 2), exactly A's; at x = 63 it falls on column
        // 68 and misses.
        EXPECT_TRUE(TestMaskMask(a.bits(), b.bits(), 0, 0, 70, 3, 64, 1, 70, 3));
        EXPECT_FALSE(TestMaskMask(a.bits(), b.bits(), 0, 0, 70, 3, 63, 1, 70, 3));
        // The rectangle covers columns 64 to 69 and rows 0 to 2, so A's pixel is in its last
        // column and last row.
        EXPECT_TRUE(TestMaskRect(a.bits(), 70, 3, 64, 0, 6, 3));
    }
    // Without this, later tests in the same process would compare or run the plain forms only.
    SetReferencePathOnly(false);
}

TEST(MaskPoints, SpriteQueryPointTestsFollowThePlacement) {
    std::mt19937 rng(7);
    const float angles[] = {0, 90, 180, 270, -90, 30, 45, 359.9f};
    const float scales[][2] = {{1, 1}, {2, 2}, {0.5f, 0.75f}, {1.5f, 1}};
    for (float angle : angles) {
        for (const auto& sc : scales) {
            Mask m(17, 9, RandomIn(rng, 0, 16), RandomIn(rng, 0, 8));
            m.Fill(rng, 0.5);
            double c, s;
            masktest::CosSin(angle, &c, &s);
            for (int dy = -20; dy <= 20; ++dy) {
                for (int dx = -20; dx <= 20; ++dx) {
                    int u, v;
                    // Seen may return false without setting u and v, so the mask is read only
                    // after seen has been tested.
                    bool seen = masktest::Seen(dx, dy, c, s, sc[0], sc[1], m.hx(), m.hy(), 17, 9, &u, &v);
                    ASSERT_EQ(orv::TestTransformedMaskPoint(m.header(), sc[0], sc[1], angle, dx, dy),
                              seen && m.Get(u, v))
                        << angle << " at " << dx << "," << dy;
                    RECT box = {0, 0, 17, 9};
                    // The box test has the same geometry but no bits: it must answer seen alone,
                    // whether or not the pixel there is solid.
                    ASSERT_EQ(orv::TestTransformedBoxPoint(&box, m.hx(), m.hy(), sc[0], sc[1], angle, dx, dy), seen);
                    // The mask's hot spot is placed at (0, 0), so the pixel at (dx, dy) is the
                    // same offset the point test is given.
                    RECT one = {dx, dy, dx + 1, dy + 1};
                    ASSERT_EQ(TestTransformedMaskRect(&one, m.header(), 0, 0, sc[0], sc[1], angle),
                              orv::TestTransformedMaskPoint(m.header(), sc[0], sc[1], angle, dx, dy))
                        << "a one-pixel rectangle is a point";
                }
            }
            // With no turn and no scaling, the simpler hot spot test must give the plain mask
            // lookup. The range runs past the 17 x 9 mask, where Get answers false.
            if (angle == 0 && sc[0] == 1 && sc[1] == 1) {
                for (int dy = -10; dy <= 10; ++dy)
                    for (int dx = -18; dx <= 18; ++dx)
                        ASSERT_EQ(orv::TestMaskPointAtHotSpot(m.header(), dx, dy), m.Get(dx + m.hx(), dy + m.hy()));
            }
        }
    }
    // A null mask is a miss, not an error.
    EXPECT_FALSE(orv::TestTransformedMaskPoint(nullptr, 1, 1, 0, 0, 0));
    EXPECT_FALSE(orv::TestMaskPointAtHotSpot(nullptr, 0, 0));
}

TEST(RotationGeometry, SizesHotSpotsAndQuarterTurns) {
    struct Case {
        int w, h;
        float angle;
        int rw, rh;
    } cases[] = {{100, 50, 90, 50, 100},  {100, 50, 45, 106, 105}, {100, 100, 30, 136, 136},
                 {100, 50, 180, 100, 50}, {100, 50, -90, 50, 100}, {37, 5, 0, 37, 5}};
    // The expected sizes drop fractions: 100 x 100 at 30 degrees spans 136.6 and gives 136. For
    // 100 x 50 at 45 degrees, truncating corners one by one explains 105: their rows are 0, -70
    // and -35, the fourth is 0 - 35 + 70 = 35, and -70 to 35 spans 105.
    for (const Case& k : cases) {
        // RotatedSize overwrites both values, so it works on copies and the case keeps its input.
        int w = k.w, h = k.h;
        orv::RotatedSize(&w, &h, k.angle);
        EXPECT_EQ(w, k.rw) << k.angle;
        EXPECT_EQ(h, k.rh) << k.angle;
    }
    RECT r = {0, 0, 10, 10};
    // The hot spot is the centre of the square, so a quarter turn leaves both the size and the hot
    // spot unchanged. The action point's offset (4, 0) from it becomes (0, -4), which is (5, 1).
    POINT hot = {5, 5}, action = {9, 5};
    orv::RotateRectInPlace(&r, &hot, &action, 90);
    EXPECT_EQ(r.right, 10);
    EXPECT_EQ(r.bottom, 10);
    EXPECT_EQ(hot.x, 5);
    EXPECT_EQ(hot.y, 5);
    // A point right of the hot spot turns a quarter counter-clockwise: above it on screen.
    EXPECT_EQ(action.x, 5);
    EXPECT_EQ(action.y, 1);

    // -90 and 270 are the same turn, and 450 is 90 after a full circle. The comparisons are exact
    // because quarter turns must give true 0, 1 and -1; a cosine computed from an approximate pi
    // would leave a tiny remainder.
    orv::Turn t = orv::TurnOf(-90), u = orv::TurnOf(270), v = orv::TurnOf(450);
    EXPECT_EQ(t.cos, 0.0);
    EXPECT_EQ(t.sin, -1.0);
    EXPECT_EQ(u.sin, -1.0);
    EXPECT_EQ(v.sin, 1.0);
    orv::Turn thirty = orv::TurnOf(30);
    // The cast matters: the expected value must be rounded to 32 bits like the library's, or the
    // exact comparison would fail.
    EXPECT_EQ(thirty.cos, static_cast<float>(cos(30 * 3.141592653589 / 180)));
    EXPECT_EQ(thirty.sin, 0.5) << "at 32-bit precision";

    // The quarter turn sends an offset (x, y) to (y, -x). The fourth corner is first plus third
    // minus second: (7 + 13 - 7, 22 + 14 - 14) = (13, 22).
    TransformedBox box = {10, 20, 2, 3, 8, 6, 90};
    POINT corners[4];
    orv::GetBoxCorners(corners, &box);
    // (-2, -3) -> (10 - 3, 20 + 2); (6, -3) -> (7, 14); (6, 3) -> (13, 14); the fourth completes them.
    const POINT expected[4] = {{7, 22}, {7, 14}, {13, 14}, {13, 22}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(corners[i].x, expected[i].x) << i;
        EXPECT_EQ(corners[i].y, expected[i].y) << i;
    }
}

// A transformed sprite drawn the way the shared placement says, onto a canvas: every canvas pixel
// that shows a solid pixel must be exactly where the tests report a collision.
TEST(RotationGeometry, WhatIsSeenIsWhatCollides) {
    std::mt19937 rng(11);
    const float angles[] = {0, 90, 180, 270, -90, 30, 45, 359.9f};
    const float scales[][2] = {{1, 1}, {2, 1.5f}, {0.75f, 0.75f}};
    for (float angle : angles) {
        for (const auto& sc : scales) {
            Mask sprite(13, 7, 4, 2);
            sprite.Fill(rng, 0.6);
            // At the largest scale, 2 by 1.5, the farthest corner is at (18, 7.5) from the hot
            // spot, under 20 pixels away, so the whole sprite stays on the canvas at any angle
            // with empty pixels around it.
            const int px = 30, py = 25, size = 60;
            orv::Turn t = orv::TurnOf(angle);
            // A single solid pixel moved over the canvas turns the mask against mask test into a
            // question about one pixel, so it can be held against shown directly.
            Mask probe(1, 1);
            probe.Set(0, 0);
            for (int Y = 0; Y < size; ++Y) {
                for (int X = 0; X < size; ++X) {
                    int u, v;
                    // SeenPixel comes first because u and v index the sprite only when it returns
                    // true. The 4, 2, 13 and 7 repeat the sprite's hot spot and size and must
                    // change with them.
                    bool shown =
                        orv::SeenPixel(X - px, Y - py, t, sc[0], sc[1], 4, 2, 13, 7, &u, &v) && sprite.Get(u, v);
                    RECT one = {X, Y, X + 1, Y + 1};
                    ASSERT_EQ(TestTransformedMaskRect(&one, sprite.header(), px, py, sc[0], sc[1], angle), shown)
                        << angle << " at " << X << "," << Y;
                    ASSERT_EQ(TestMaskMaskTransformed(probe.bits(), sprite.bits(), X, Y, 1, 1, px, py, 4, 2, 13, 7,
                                                      sc[0], sc[1], angle, 0),
                              shown)
                        << angle << " at " << X << "," << Y;
                }
            }
        }
    }
}

// Compressed images: an image item whose pixels are the compressed form.
class CompressedMask : public ::testing::Test {
protected:
    // Encodes rows of solid flags: pairs (transparent, solid) of at most 255 each.
    static std::vector<uint8_t> Runs(const std::vector<bool>& row) {
        std::vector<uint8_t> runs;
        size_t x = 0, w = row.size();
        while (x < w) {
            // At least one of t and c ends up above zero while x < w, so each pass moves on and
            // the loop ends.
            size_t t = 0, c = 0;
            while (x + t < w && !row[x + t]) ++t;
            while (x + t + c < w && row[x + t + c]) ++c;
            // x has to move before the loops below use up t and c.
            x += t + c;
            // A clear run over 255 is split into pairs with no solid part: 600 clear pixels give
            // (255, 0), (255, 0) and (90, 0).
            for (; t > 255; t -= 255) runs.insert(runs.end(), {255, 0});
            size_t first = c < 255 ? c : 255;
            runs.insert(runs.end(), {static_cast<uint8_t>(t), static_cast<uint8_t>(first)});
            // What remains of a long solid run follows in pairs with no clear part: 300 solid
            // pixels give (0, 255), (0, 45).
            for (c -= first; c > 0;) {
                size_t n = c < 255 ? c : 255;
                runs.insert(runs.end(), {0, static_cast<uint8_t>(n)});
                c -= n;
            }
        }
        return runs;
    }

    // The compressed form: total size, row records, run bytes, then 4 bytes per copied pixel.
    static std::vector<uint8_t> Form(const std::vector<std::vector<uint8_t>>& rowRuns, const std::vector<int>& solid) {
        uint32_t h = static_cast<uint32_t>(rowRuns.size());
        // The block starts with the 4-byte total and two 4-byte offsets for each row, to its runs
        // and to its pixels.
        std::vector<uint8_t> form(4 + 8 * h);
        // Offsets count from the byte after the total. With two rows the runs begin at offset 16,
        // which is byte 20 of the block.
        uint32_t runAt = 8 * h;
        size_t runBytes = 0;
        for (const auto& r : rowRuns) runBytes += r.size();
        // The pixels of all rows come after the runs of all rows, so their start needs the summed
        // run length first.
        uint32_t pixelAt = runAt + static_cast<uint32_t>(runBytes);
        for (uint32_t y = 0; y < h; ++y) {
            std::memcpy(&form[4 + 8 * y], &runAt, 4);
            std::memcpy(&form[8 + 8 * y], &pixelAt, 4);
            runAt += static_cast<uint32_t>(rowRuns[y].size());
            // solid is taken on trust and not checked against the runs, which lets tests build
            // forms where the two disagree. It needs one entry for each row.
            pixelAt += 4 * solid[y];
        }
        for (const auto& r : rowRuns) form.insert(form.end(), r.begin(), r.end());
        // pixelAt now points past the last row's pixels, and the 4 adds the total itself. The
        // pixels' value is only filler; the runs decide what is solid.
        form.resize(4 + pixelAt, 0x5A);
        uint32_t total = static_cast<uint32_t>(form.size());
        std::memcpy(&form[0], &total, 4);
        return form;
    }

    // An item of exactly the form's size, so that any read past it is caught.
    void MakeImage(int w, int h, const std::vector<uint8_t>& form) {
        // The item header and the form share one block, with the form directly behind the header.
        // Assigning again may move the memory, so item pointers from an earlier image must not be
        // kept.
        item_.assign(sizeof(ImageItem) + form.size(), 0);
        auto* item = reinterpret_cast<ImageItem*>(item_.data());
        item->bank.headerSize = sizeof(ImageItem);
        item->bank.dataSize = static_cast<int32_t>(form.size());
        item->width = w;
        item->height = h;
        item->formatCode = ORV_CODE_32BIT;
        item->flags = IMAGE_FLAG_COMPRESSED;
        std::memcpy(item_.data() + sizeof(ImageItem), form.data(), form.size());
        app_.modeWord = ORV_CODE_32BIT;
    }

    // Builds into memory that starts as 0xAB; returns the builder's result.
    int Build(uint32_t options, std::vector<uint8_t>* block) {
        cImageSurface s(&app_, reinterpret_cast<ImageItem*>(item_.data()));
        EXPECT_TRUE(s.IsCompressed());
        // The builder is asked for the size first, then runs on a block of just that length, as in
        // normal use.
        int size = s.BuildCollisionMask(nullptr, options);
        block->assign(size, 0xAB);
        return s.BuildCollisionMask(reinterpret_cast<CollisionMask*>(block->data()), options);
    }

    static bool Bit(const std::vector<uint8_t>& block, int x, int y) {
        const auto* m = reinterpret_cast<const CollisionMask*>(block.data());
        return (block[44 + y * m->stride + (x >> 3)] >> (x & 7)) & 1;
    }
    static void ExpectBitsClear(const std::vector<uint8_t>& block, const char* what) {
        // Starts behind the 44-byte header, so this says nothing about the header. The ASSERT
        // stops at the first wrong byte instead of reporting each one.
        for (size_t i = 44; i < block.size(); ++i) ASSERT_EQ(block[i], 0) << what << ": byte " << i;
    }

    AppContext app_ = {};
    std::vector<uint8_t> item_;
};

TEST_F(CompressedMask, RunsGiveTheSolidPixelsOfEveryRow) {
    std::mt19937 rng(13);
    for (int w : {1, 7, 17, 37, 600}) {
        // A column of six rows can't exceed six solid pixels, so the platform build is expected to
        // give the same bits as the full one.
        const int h = 6;
        std::vector<std::vector<bool>> rows(h, std::vector<bool>(w));
        std::vector<std::vector<uint8_t>> runs;
        std::vector<int> solid;
        for (int y = 0; y < h; ++y) {
            int n = 0;
            for (int x = 0; x < w; ++x) {
                // Long runs on some rows, so that the 255 splits appear.
                bool on = y == 0 ? true : y == 1 ? false : y == 2 ? (x / 300) % 2 == 0 : rng() % 3 == 0;
                // At width 600, row 2 is solid in columns 0-299 and clear after that, so it has a
                // split solid run and a split clear run.
                rows[y][x] = on;
                n += on;
            }
            runs.push_back(Runs(rows[y]));
            solid.push_back(n);
        }
        if (w == 600) {
            EXPECT_EQ(runs[0], (std::vector<uint8_t>{0, 255, 0, 255, 0, 90})) << "600 solid pixels";
        }
        MakeImage(w, h, Form(runs, solid));
        for (uint32_t options : {0u, COLLISION_MASK_PLATFORM}) {
            std::vector<uint8_t> block;
            // Width 600 takes 38 words, 76 bytes a row, so the size is 6 * 76 + 44 = 500.
            ASSERT_EQ(Build(options, &block), h * (((w + 15) >> 4) * 2) + 44) << w;
            for (int x = 0; x < w; ++x) {
                int left = 6;
                for (int y = 0; y < h; ++y) {
                    // The expectation is taken before left is lowered, so the sixth solid pixel
                    // still counts as kept.
                    bool expected = rows[y][x] && (options == 0 || left > 0);
                    if (rows[y][x] && left > 0) --left;
                    ASSERT_EQ(Bit(block, x, y), expected) << "width " << w << " pixel " << x << "," << y;
                }
            }
            // The block began as 0xAB, so padding bits are clear only if the builder wrote them.
            for (int y = 0; y < h; ++y)
                for (int x = w; x < ((w + 15) >> 4) * 16; ++x) ASSERT_FALSE(Bit(block, x, y)) << "padding";
        }
    }
}

TEST_F(CompressedMask, PairsPastTheWidthAreCutAtTheRowEnd) {
    // Width 5: a solid run of 200, and a transparent run of 9 followed by a solid one.
    std::vector<uint8_t> form = Form({{1, 200}, {9, 40}}, {0, 0});
    // Two rows of two bytes, enough for width 5. The walk is called directly here, without the
    // surface's own checks in front of it.
    std::vector<uint8_t> bits(2 * 2, 0);
    MaskWriter writer(bits.data(), 2, nullptr);
    ASSERT_TRUE(WriteCompressedRows(form.data(), 5, 2, writer)) << "the walk itself stays inside the row";
    // Row 0 skips one pixel and has its 200 solid ones cut to columns 1-4, which is 0x1E. In row 1
    // the nine clear pixels already pass the width, so nothing is set.
    EXPECT_EQ(bits, (std::vector<uint8_t>{0x1E, 0, 0, 0}));
    // Such runs are no compressed form the bank accepts, so the image gets no mask.
    MakeImage(5, 2, form);
    std::vector<uint8_t> block;
    EXPECT_EQ(Build(0, &block), 0);
    ExpectBitsClear(block, "runs past the width");
}

TEST_F(CompressedMask, HostileFormsGiveNoMaskAndClearBits) {
    struct Case {
        const char* what;
        std::vector<uint8_t> form;
    };
    // Bytes 0-3 hold the total, 44; the row records take bytes 4-19, the four run bytes 20-23 and
    // the pixels the rest. The cases below patch these positions.
    std::vector<uint8_t> good = Form({{0, 3}, {1, 2}}, {3, 2});
    // Each call damages a fresh copy in one field, so a rejection comes from that field alone. The
    // position counts from the start of the block, while a stored offset counts from byte 4.
    auto with = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> f = good;
        std::memcpy(&f[at], &value, 4);
        return f;
    };
    // Row 1 has three (0, 0) pairs, which cover no pixels, so the runs end before the row's three
    // pixels are reached.
    std::vector<uint8_t> zeroPairs = Form({{0, 3}, {0, 0, 0, 0, 0, 0}}, {3, 0});
    std::vector<Case> cases = {
        {"(0, 0) pairs up to the end of the runs", zeroPairs},
        {"a last row that stops short of its width", Form({{0, 3}, {1, 1}}, {3, 1})},
        {"a total too small for the records", with(0, 12)},
        {"pixel bytes said to start past the total", with(8, 4000)},
        {"a row's runs said to start past the run bytes", with(12, 200)},
        {"a row's runs said to start inside the records", with(12, 4)},
        {"more pairs in a row than pixels", Form({{0, 0, 0, 0, 0, 0, 0, 3}, {1, 2}}, {3, 2})},
        {"a total cut before the run bytes", with(0, 4 + 16 + 2)},
    };
    for (Case& k : cases) {
        MakeImage(3, 2, k.form);
        for (uint32_t options : {0u, COLLISION_MASK_PLATFORM}) {
            std::vector<uint8_t> block;
            EXPECT_EQ(Build(options, &block), 0) << k.what;
            ExpectBitsClear(block, k.what);
        }
    }
    // The undamaged form must still give a mask of 48 bytes, or the rejections above could come
    // from something the cases share.
    MakeImage(3, 2, good);
    std::vector<uint8_t> block;
    EXPECT_EQ(Build(0, &block), 2 * 2 + 44) << "the well-formed original";
}

TEST_F(CompressedMask, AFailedLockClearsTheBitsAndKeepsTheHeader) {
    // An item too short for its pixels: the surface has a size but nothing to lock.
    item_.assign(sizeof(ImageItem) + 8, 0);
    auto* item = reinterpret_cast<ImageItem*>(item_.data());
    item->bank.dataSize = 8;
    item->width = 20;
    // 20 x 3 pixels at 32 bits need 240 bytes, and the item has 8.
    item->height = 3;
    app_.modeWord = ORV_CODE_32BIT;
    cImageSurface s(&app_, item);
    ASSERT_FALSE(s.Lock());
    // Width 20 takes two words, so the bits are 3 * 4 bytes behind the 44-byte header.
    std::vector<uint8_t> block(3 * 4 + 44, 0xAB);
    EXPECT_EQ(s.BuildCollisionMask(reinterpret_cast<CollisionMask*>(block.data()), 0), 0);
    for (size_t i = 0; i < 44; ++i) EXPECT_EQ(block[i], 0xAB) << "the caller's header is left as it was";
    ExpectBitsClear(block, "failed lock");
}

TEST_F(CompressedMask, DepthsWithoutAPixelRuleGiveAClearMask) {
    // A 1-bit image item: a size and pixels, but no rule that tells solid pixels.
    item_.assign(sizeof(ImageItem) + 64, 0xFF);
    auto* item = reinterpret_cast<ImageItem*>(item_.data());
    item->bank.dataSize = 64;
    item->width = 9;
    item->height = 4;
    // The 0xFF fill has set every flag, the compressed one included, so the flags are cleared to
    // make this a plain image.
    item->flags = 0;
    app_.modeWord = ORV_CODE_1BIT;
    cImageSurface s(&app_, item);
    ASSERT_EQ(s.depth, 1);
    std::vector<uint8_t> block(4 * 2 + 44, 0xAB);
    // Unlike after a failed lock, the full size comes back: (9 + 15) >> 4 is one word, so 4 * 2 +
    // 44 = 52. The pixel bytes are all 0xFF, so the clear bits can't come from empty pixels.
    EXPECT_EQ(s.BuildCollisionMask(reinterpret_cast<CollisionMask*>(block.data()), 0), 4 * 2 + 44);
    ExpectBitsClear(block, "1-bit image");
}

}  // namespace
