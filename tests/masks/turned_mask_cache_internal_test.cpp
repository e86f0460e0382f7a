// The kept pictures of turned masks and the word test of placed bits: every answer through a
// picture equals the plain transformed test, also when pictures are evicted, when a mask changes
// under the same pointer, and with several threads asking at once.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "mask_fixtures.h"
#include "masks/mask_tests.h"
#include "masks/turned_mask_cache.h"

namespace {

using masktest::Mask;
using namespace orv::masks;

int RandomIn(std::mt19937& rng, int low, int high) { return low + static_cast<int>(rng() % (high - low + 1)); }

class TurnedPictures : public testing::Test {
protected:
    void SetUp() override { ForgetTurnedPictures(); }
    void TearDown() override {
        SetReferencePathOnly(false);
        ForgetTurnedPictures();
    }
};

// The picture of m (asked for twice, so that it is painted) against the upright mask a placed at
// the origin, m's hot spot at (x, y); -1 when no picture is kept.
int PictureAnswer(const Mask& a, const Mask& m, int x, int y, float sx, float sy, float angle) {
    TurnedMaskHold hold;
    const TurnedPicture* p = hold.Find(m.header(), m.hx(), m.hy(), sx, sy, angle);
    if (!p) p = hold.Find(m.header(), m.hx(), m.hy(), sx, sy, angle);
    if (!p) return -1;
    return PlacedBitsMeet(PlacedMask(a.header(), 0, 0), PlacedPicture(*p, x, y), INT32_MIN, INT32_MIN, INT32_MAX,
                          INT32_MAX);
}

int PlainAnswer(const Mask& a, const Mask& m, int x, int y, float sx, float sy, float angle) {
    return TestMaskMaskTransformed(a.bits(), m.bits(), 0, 0, a.w(), a.h(), x, y, m.hx(), m.hy(), m.w(), m.h(), sx, sy,
                                   angle, 0);
}

// Placed bits against a pixel-by-pixel model: spans, clip rectangles and offsets anywhere.
TEST_F(TurnedPictures, PlacedBitsMeetAsPixelsDo) {
    std::mt19937 rng(5);
    const int widths[] = {1, 7, 8, 9, 16, 31, 33, 37, 64, 65, 97};
    for (int trial = 0; trial < 4000; ++trial) {
        Mask a(widths[rng() % 11], RandomIn(rng, 1, 9)), b(widths[rng() % 11], RandomIn(rng, 1, 9));
        a.Fill(rng, trial % 3 ? 0.05 : 0.3);
        b.Fill(rng, trial % 3 ? 0.05 : 0.3);
        std::vector<int16_t> spans(2 * b.h());
        for (int j = 0; j < b.h(); ++j) {
            spans[2 * j] = static_cast<int16_t>(RandomIn(rng, 0, b.w()));
            spans[2 * j + 1] = static_cast<int16_t>(RandomIn(rng, 0, b.w()));
        }
        const bool useSpans = trial % 2;
        PlacedBits pa = PlacedMask(a.header(), RandomIn(rng, -5, 5), RandomIn(rng, -5, 5));
        PlacedBits pb = PlacedMask(b.header(), RandomIn(rng, -90, 90), RandomIn(rng, -9, 9));
        if (useSpans) pb.spans = spans.data();
        const int64_t left = RandomIn(rng, -100, 40), top = RandomIn(rng, -12, 6);
        const int64_t right = left + RandomIn(rng, 0, 120), bottom = top + RandomIn(rng, 0, 20);
        bool want = false;
        for (int64_t y = top; y < bottom && !want; ++y)
            for (int64_t x = left; x < right && !want; ++x) {
                const int i = static_cast<int>(x - pb.left), j = static_cast<int>(y - pb.top);
                const bool inSpan = !useSpans || (j >= 0 && j < b.h() && i >= spans[2 * j] && i < spans[2 * j + 1]);
                want = a.Get(static_cast<int>(x - pa.left), static_cast<int>(y - pa.top)) && b.Get(i, j) && inSpan;
            }
        ASSERT_EQ(PlacedBitsMeet(pa, pb, left, top, right, bottom), want) << "trial " << trial;
    }
}

// Pictures of random masks, turned and scaled, answer as the plain test at every position.
TEST_F(TurnedPictures, PicturesAnswerAsThePlainTest) {
    std::mt19937 rng(11);
    const float angles[] = {30, 90, 180, 270, 1, 359.9f, 45, -200.5f, 0};
    const float scales[][2] = {{1, 1}, {1.5f, 1.5f}, {0.5f, 2}, {-1, 0.7f}, {3, 3}, {1, 0.25f}};
    for (int round = 0; round < 60; ++round) {
        Mask a(RandomIn(rng, 1, 90), RandomIn(rng, 1, 70));
        a.Fill(rng, 0.05);
        Mask m(RandomIn(rng, 1, 50), RandomIn(rng, 1, 50), RandomIn(rng, -5, 30), RandomIn(rng, -5, 30));
        m.Fill(rng, 0.4);
        const float angle = angles[round % 9];
        const float* sc = scales[round % 6];
        for (int k = 0; k < 25; ++k) {
            const int x = RandomIn(rng, -60, 150), y = RandomIn(rng, -60, 130);
            const int answer = PictureAnswer(a, m, x, y, sc[0], sc[1], angle);
            ASSERT_NE(answer, -1);
            ASSERT_EQ(answer, PlainAnswer(a, m, x, y, sc[0], sc[1], angle))
                << "round " << round << " " << m.w() << "x" << m.h() << " hot " << m.hx() << "," << m.hy() << " at "
                << x << "," << y << " angle " << angle << " scales " << sc[0] << "," << sc[1];
        }
    }
}

// The first request is answered plainly, a repeated one paints; other placements of the same mask
// are pictures of their own; the plain-forms switch keeps none.
TEST_F(TurnedPictures, OnlyARepeatedPlacementIsKept) {
    Mask m(20, 12, 4, 5);
    m.FillAll();
    {
        TurnedMaskHold hold;
        EXPECT_EQ(hold.Find(m.header(), 4, 5, 1, 1, 30), nullptr);
        const TurnedPicture* p = hold.Find(m.header(), 4, 5, 1, 1, 30);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(hold.Find(m.header(), 4, 5, 1, 1, 30), p);
        EXPECT_EQ(hold.Find(m.header(), 4, 5, 1, 1, 31), nullptr) << "another angle";
        EXPECT_EQ(hold.Find(m.header(), 0, 0, 1, 1, 30), nullptr) << "another hot spot";
        EXPECT_EQ(hold.Find(m.header(), 4, 5, 2, 1, 30), nullptr) << "another scale";
        EXPECT_EQ(hold.Find(m.header(), 4, 5, 0, 1, 30), nullptr) << "a zero scale";
        EXPECT_EQ(hold.Find(m.header(), 4, 5, 1, 1, NAN), nullptr);
        EXPECT_EQ(hold.Find(m.header(), 4, 5, 1, 1, NAN), nullptr);
    }
    SetReferencePathOnly(true);
    TurnedMaskHold hold;
    EXPECT_EQ(hold.Find(m.header(), 4, 5, 1, 1, 30), nullptr);
}

// A mask changed in place, or freed and replaced by another at the same address (the same
// buffer refilled), is painted again: the answers follow the new bits.
TEST_F(TurnedPictures, ChangedBitsAreNotAnsweredFromTheOldPicture) {
    std::mt19937 rng(3);
    Mask a(80, 60);
    a.Fill(rng, 0.1);
    Mask m(30, 30, 15, 15);
    for (int change = 0; change < 12; ++change) {
        m.Fill(rng, change % 4 == 0 ? 0.0 : 0.02 * change);
        for (int k = 0; k < 10; ++k) {
            const int x = RandomIn(rng, 0, 80), y = RandomIn(rng, 0, 60);
            const int answer = PictureAnswer(a, m, x, y, 1, 1, 30);
            ASSERT_NE(answer, -1);
            ASSERT_EQ(answer, PlainAnswer(a, m, x, y, 1, 1, 30)) << "change " << change << " at " << x << "," << y;
        }
    }
}

// More placements than pictures kept: the least recently used ones make room, and pictures found
// through one hold stay valid while later requests of that hold evict others.
TEST_F(TurnedPictures, EvictionKeepsAnswersExact) {
    std::mt19937 rng(7);
    Mask a(100, 80);
    a.Fill(rng, 0.08);
    std::vector<Mask> masks;
    for (int i = 0; i < 50; ++i) {
        masks.emplace_back(RandomIn(rng, 10, 60), RandomIn(rng, 10, 60), RandomIn(rng, 0, 20), RandomIn(rng, 0, 20));
        masks.back().Fill(rng, 0.3);
    }
    for (int pass = 0; pass < 3; ++pass) {
        TurnedMaskHold hold;
        std::vector<const TurnedPicture*> found;
        for (const Mask& m : masks) {
            const float angle = 10.0f + pass;
            const TurnedPicture* p = hold.Find(m.header(), m.hx(), m.hy(), 1, 1, angle);
            if (!p) p = hold.Find(m.header(), m.hx(), m.hy(), 1, 1, angle);
            found.push_back(p);
        }
        // Once the cache is full, a hold that already uses every kept picture gets no more.
        int kept = 0;
        for (size_t i = 0; i < masks.size(); ++i) {
            if (!found[i]) continue;
            ++kept;
            const Mask& m = masks[i];
            for (int k = 0; k < 4; ++k) {
                const int x = RandomIn(rng, -20, 120), y = RandomIn(rng, -20, 100);
                ASSERT_EQ(PlacedBitsMeet(PlacedMask(a.header(), 0, 0), PlacedPicture(*found[i], x, y), INT32_MIN,
                                         INT32_MIN, INT32_MAX, INT32_MAX),
                          PlainAnswer(a, m, x, y, 1, 1, 10.0f + pass))
                    << "pass " << pass << " mask " << i;
            }
        }
        EXPECT_GT(kept, 0);
        EXPECT_LT(kept, static_cast<int>(masks.size())) << "the cache is bounded";
    }
    // A picture too large to keep: answered plainly every time.
    Mask huge(800, 800, 400, 400);
    TurnedMaskHold hold;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(hold.Find(huge.header(), 400, 400, 1, 1, 30), nullptr);
}

// Threads asking for the same and different placements at once get the plain answers.
TEST_F(TurnedPictures, ThreadsShareTheCache) {
    std::mt19937 rng(13);
    Mask a(90, 90);
    a.Fill(rng, 0.05);
    std::vector<Mask> masks;
    for (int i = 0; i < 40; ++i) {
        masks.emplace_back(RandomIn(rng, 8, 40), RandomIn(rng, 8, 40), 4, 4);
        masks.back().Fill(rng, 0.3);
    }
    // The plain answers first, on this thread.
    std::vector<int> want(masks.size() * 16);
    for (size_t i = 0; i < masks.size(); ++i)
        for (int k = 0; k < 16; ++k) want[i * 16 + k] = PlainAnswer(a, masks[i], 5 * k, 3 * k, 1, 1, 20.0f + i % 3);
    std::vector<int> wrong(6, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 30; ++round)
                for (size_t i = t % 2; i < masks.size(); i += 1 + t % 3)
                    for (int k = 0; k < 16; ++k) {
                        const int got = PictureAnswer(a, masks[i], 5 * k, 3 * k, 1, 1, 20.0f + i % 3);
                        if (got != -1 && got != want[i * 16 + k]) ++wrong[t];
                    }
        });
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < 6; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
    EXPECT_GT(TurnedPictureHits(), 0u);
}

}  // namespace
