// Quarter turns: source pixel (x, y) goes to (dw - 1 - y, x) clockwise and to (y, dh - 1 - x)
// counter-clockwise, alpha plane included, at every depth, on non-square surfaces, into larger
// destinations; refusals leave the destination untouched.
#include <gtest/gtest.h>

#include <string.h>

#include <random>
#include <tuple>
#include <vector>

#include "blit/rotate_test_images.h"

namespace {

using rotate_test::Raw;

// All four bytes are equal, so the sentinel cut to a pixel of one, two, three or four bytes still
// reads 0x5A in each byte.
constexpr uint32_t kUntouched = 0x5A5A5A5A;

// Checks a destination after the quarter turn of `src`: turned pixels where they land, the
// sentinel everywhere else.
void ExpectTurned(Raw& src, Raw& dst, bool clockwise, bool alpha) {
    // 32 bits gets its own branch because shifting a 32-bit 1 by 32 is undefined; three bytes give
    // (1 << 24) - 1 = 0xFFFFFF.
    const uint32_t mask = dst.depth == 32 ? 0xFFFFFFFFu : (1u << (8 * rotate_test::BytesOf(dst.depth))) - 1;
    std::vector<bool> written(static_cast<size_t>(dst.w()) * dst.h(), false);
    for (int y = 0; y < src.h(); ++y)
        for (int x = 0; x < src.w(); ++x) {
            // The destination's own size anchors the turn, so a larger one holds the image against
            // its right and top edges clockwise, against its left and bottom edges otherwise. A 6
            // x 4 source in a 9 x 11 destination fills columns 5 to 8 and rows 0 to 5 clockwise,
            // columns 0 to 3 and rows 5 to 10 counter-clockwise.
            int dx = clockwise ? dst.w() - 1 - y : y, dy = clockwise ? x : dst.h() - 1 - x;
            written[dy * dst.w() + dx] = true;
            ASSERT_EQ(dst.Get(dx, dy), src.Get(x, y)) << x << "," << y << " depth " << src.depth;
            if (alpha) {
                ASSERT_EQ(*dst.AlphaAt(dx, dy), *src.AlphaAt(x, y)) << x << "," << y;
            }
        }
    // Finds something to compare only when the destination is larger than the turned source; at
    // the exact swapped size the first pass has marked every pixel.
    for (int y = 0; y < dst.h(); ++y)
        for (int x = 0; x < dst.w(); ++x)
            if (!written[y * dst.w() + x]) {
                ASSERT_EQ(dst.Get(x, y), kUntouched & mask) << x << "," << y;
            }
}

TEST(Rotate90, NonSquareSurfacesWithAlphaAtEveryDepth) {
    std::mt19937 rng(21);
    struct Size {
        int w, h;
    } sizes[] = {{7, 3}, {37, 5}, {1, 9}, {8, 8}, {9, 1}, {33, 17}};
    for (int depth : rotate_test::kDepths)
        for (Size sz : sizes)
            for (bool clockwise : {false, true}) {
                Raw src(depth, sz.w, sz.h);
                src.Randomise(rng);
                src.RandomAlpha(rng);
                Raw dst(depth, sz.h, sz.w);
                dst.FillValue(kUntouched);
                // Checked before the turn, so that the plane found afterwards can only have come
                // from Rotate90.
                ASSERT_FALSE(dst.s.HasAlphaChannel());
                EXPECT_TRUE(src.s.Rotate90(&dst.s, clockwise));
                ASSERT_TRUE(dst.s.HasAlphaChannel());  // made for the turned alpha
                ExpectTurned(src, dst, clockwise, true);
            }
}

TEST(Rotate90, LargerDestinationsAndTheObjectAngles) {
    std::mt19937 rng(22);
    for (bool clockwise : {false, true}) {
        Raw src(16, 6, 4);
        src.Randomise(rng);
        Raw dst(16, 9, 11);
        dst.FillValue(kUntouched);
        EXPECT_TRUE(src.s.Rotate90(&dst.s, clockwise));
        ExpectTurned(src, dst, clockwise, false);
        EXPECT_FALSE(dst.s.HasAlphaChannel());  // nothing to turn
    }
    // RotateInto: 90 is the counter-clockwise turn, 270 and -90 the clockwise one, whole turns
    // away from them the same.
    struct Case {
        double angle;
        bool clockwise;
    } cases[] = {{90, false}, {270, true}, {-90, true}, {450, false}, {-270, false}, {630, true}};
    for (const Case& k : cases)
        for (bool real : {false, true}) {
            Raw src(32, 5, 3);
            src.Randomise(rng);
            src.RandomAlpha(rng);
            Raw dst(32, 3, 5);
            dst.FillValue(kUntouched);
            // The type of the angle picks the overload, real or integer. The table holds whole
            // degrees, so the cast loses nothing and both must give the same turn: 450 is 360 +
            // 90, 630 is 360 + 270.
            BOOL done = real ? src.s.RotateInto(&dst.s, k.angle, 1, 0xFF, 1)
                             : src.s.RotateInto(&dst.s, static_cast<int>(k.angle), 1, 0xFF, 1);
            EXPECT_TRUE(done) << k.angle;
            ExpectTurned(src, dst, k.clockwise, true);
        }
}

TEST(Rotate90, RefusalsLeaveTheDestinationAlone) {
    std::mt19937 rng(23);
    Raw src(24, 6, 4);
    src.Randomise(rng);
    src.RandomAlpha(rng);
    // Too small on either side of the turned source, another depth, no destination.
    for (auto [w, h, depth] : {std::tuple{3, 6, 24}, std::tuple{4, 5, 24}, std::tuple{4, 6, 32}}) {
        // The 6 x 4 source needs 4 x 6 once turned: the first destination is one column short, the
        // second one row short, and the third fits but differs in depth.
        Raw dst(depth, w, h);
        dst.FillValue(kUntouched);
        for (bool clockwise : {false, true}) EXPECT_FALSE(src.s.Rotate90(&dst.s, clockwise)) << w << "x" << h;
        // The source has alpha, so a refusal that came after the plane was made would show here.
        EXPECT_FALSE(dst.s.HasAlphaChannel());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) ASSERT_EQ(dst.Get(x, y), kUntouched & (depth == 32 ? 0xFFFFFFFFu : 0xFFFFFFu));
    }
    EXPECT_FALSE(src.s.Rotate90(nullptr, 1));
    EXPECT_FALSE(src.s.RotateInto(nullptr, 90, 0, 0, 0));
    cSurfaceObject empty;
    // Fits the turned source in size and depth, which leaves the empty surface as the only ground
    // for refusal.
    Raw dst(24, 4, 6);
    EXPECT_FALSE(empty.Rotate90(&dst.s, 0));
    EXPECT_FALSE(src.s.Rotate90(&empty, 0));
}

// CreateRotated at a quarter turn makes a destination of the swapped size and turns into it.
TEST(Rotate90, CreateRotatedMakesTheSwappedSize) {
    std::mt19937 rng(24);
    for (int depth : rotate_test::kDepths)
        for (int angle : {90, 270, -90}) {
            Raw src(depth, 7, 4);
            src.Randomise(rng);
            src.RandomAlpha(rng);
            cSurfaceObject made;
            RotationRequest request = {&made, angle, 0, 0};
            ASSERT_TRUE(src.s.CreateRotated(&request)) << angle;
            ASSERT_EQ(made.GetWidth(), 4);
            ASSERT_EQ(made.GetHeight(), 7);
            EXPECT_EQ(made.GetDepth(), depth);
            Raw dst(depth, 4, 7);
            dst.FillValue(kUntouched);
            // The reference is Rotate90 itself, checked pixel by pixel in the tests above; of
            // these angles only 90 is counter-clockwise, so 270 and -90 pass true.
            src.s.Rotate90(&dst.s, angle != 90);
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 4; ++x) {
                    // Cleared first, since the copy below fills only the pixel's own bytes and the
                    // comparison takes all four.
                    uint32_t a = 0;
                    memcpy(&a,
                           made.implementation->firstRow + y * made.implementation->rowStep +
                               x * rotate_test::BytesOf(depth),
                           rotate_test::BytesOf(depth));
                    ASSERT_EQ(a, dst.Get(x, y)) << x << "," << y;
                    ASSERT_EQ(made.implementation->alphaFirstRow[y * made.implementation->alphaRowStep + x],
                              *dst.AlphaAt(x, y));
                }
            // Goes into the same destination, which still holds the integer turn's result, with
            // the angles now 450, 630 and 270.
            RotationRequestReal real = {&made, angle + 360.0, 1, 0};
            EXPECT_TRUE(src.s.CreateRotated(&real));
            EXPECT_EQ(made.GetWidth(), 4);
        }
    RotationRequest toItself = {nullptr, 90, 0, 0};
    Raw src(8, 3, 3);
    toItself.destination = &src.s;
    // The refusal has to come before the destination is made anew, or the source's pixels would be
    // lost with it.
    EXPECT_FALSE(src.s.CreateRotated(&toItself));
    EXPECT_EQ(src.w(), 3);  // the source survives
    // The cast chooses between the two request types; a bare nullptr would fit both overloads.
    EXPECT_FALSE(src.s.CreateRotated(static_cast<const RotationRequest*>(nullptr)));
}

}  // namespace
