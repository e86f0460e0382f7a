// The kept pictures of turned masks give exactly the answers of the plain transformed test, and
// follow a mask that changes under the same pointer.
#include "masks/mask_tests.h"
#include "masks/turned_mask_cache.h"
#include "sprites/collision_plane_model.h"
#include "sprites/collision_planes.h"

namespace {

using namespace planetest;

// Asks the same question about a turned mask twice, once in the normal way, which may use a kept
// picture, and once through Plain on the reference path, and expects equal answers. SetUp forgets
// old pictures and puts sparse noise into an obstacle plane for the masks to meet. The path
// switch, the pictures and the hit count belong to no object, so TearDown resets the first two and
// the tests compare the count before and after.
class PlanePictures : public PlaneWindow {
protected:
    void SetUp() override {
        PlaneWindow::SetUp();
        orv::masks::ForgetTurnedPictures();
        Make(PLANES_OBSTACLE);
        std::mt19937 rng(9);
        Mask noise(model.Width(), model.Rows());
        noise.Fill(rng, 0.08);
        StampMaskIntoPlanes(&window, noise.header(), static_cast<int>(model.left), static_cast<int>(model.top), 1, 1);
        ASSERT_TRUE(orv::planes::FindPlane(&window, PLANE_OBSTACLE, &plane));
    }
    void TearDown() override {
        orv::masks::SetReferencePathOnly(false);
        orv::masks::ForgetTurnedPictures();
        PlaneWindow::TearDown();
    }
    // Switches the reference path on for one query and off again before returning. ASSERT_EQ may
    // evaluate its arguments in either order, so a switch left on could send both calls down the
    // same path.
    int Plain(const Mask& m, int x, int y, float sx, float sy, float angle, int foot) {
        orv::masks::SetReferencePathOnly(true);
        const int answer = orv::planes::TestTurnedMask(plane, m.header(), m.hx(), m.hy(), x, y, sx, sy, angle, foot);
        orv::masks::SetReferencePathOnly(false);
        return answer;
    }
    orv::planes::PlaneView plane;
};

TEST_F(PlanePictures, KeptPicturesAnswerAsThePlainTest) {
    std::mt19937 rng(4);
    const float angles[] = {30, 90, 180, 270, 1, 359.9f, 45, -200.5f};
    const float scales[][2] = {{1, 1}, {1.5f, 1.5f}, {0.5f, 2}, {-1, 0.7f}, {3, 3}};
    // Since 8 and 5 share no factor, the 40 rounds pair each angle with each pair of scales
    // exactly once.
    for (int round = 0; round < 40; ++round) {
        const Mask m = RandomMask(rng, 64, 64, 0.6);
        const float angle = angles[round % 8];
        const float* sc = scales[round % 5];
        const uint32_t before = orv::masks::TurnedPictureHits();
        int asked = 0;
        // Position and foot height vary between requests while mask, angle and scales stay fixed,
        // so one picture has to serve them all: 30 requests give 28 hits.
        for (int k = 0; k < 30; ++k) {
            const int x = static_cast<int>(rng() % 190) - 25, y = static_cast<int>(rng() % 110) - 20;
            const int foot = k % 3 == 0 ? static_cast<int>(rng() % 20) : 0;
            SCOPED_TRACE(testing::Message()
                         << "round " << round << " " << m.w() << "x" << m.h() << " at " << x << "," << y << " angle "
                         << angle << " scales " << sc[0] << "," << sc[1] << " foot " << foot);
            ASSERT_EQ(orv::planes::TestTurnedMask(plane, m.header(), m.hx(), m.hy(), x, y, sc[0], sc[1], angle, foot),
                      Plain(m, x, y, sc[0], sc[1], angle, foot));
            ++asked;
        }
        // The first request is answered plainly, the second paints; the rest use the picture.
        EXPECT_EQ(orv::masks::TurnedPictureHits() - before, static_cast<uint32_t>(asked - 2));
    }
}

TEST_F(PlanePictures, AMaskChangedInPlaceIsPaintedAgain) {
    Mask m(20, 20, 10, 10);
    m.FillAll();
    ASSERT_EQ(FillPlaneRect(&window, 50, 30, 50, 30, 1), 1);
    // The plane pixel at (50, 30) lies under the mask placed at (45, 25) (offset 5, 5).
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(orv::planes::TestTurnedMask(plane, m.header(), 10, 10, 45 + 16, 25 + 5, 1, 1, 90, 0),
                  Plain(m, 45 + 16, 25 + 5, 1, 1, 90, 0));
    EXPECT_EQ(orv::planes::TestTurnedMask(plane, m.header(), 10, 10, 45 + 16, 25 + 5, 1, 1, 90, 0), 1);
    // By now the mask has been asked about often enough to have a picture. Its pixels are cleared
    // through the same object, so only its contents tell that the picture is stale.
    for (int v = 0; v < 20; ++v)
        for (int u = 0; u < 20; ++u) m.Set(u, v, false);
    const uint32_t hits = orv::masks::TurnedPictureHits();
    EXPECT_EQ(orv::planes::TestTurnedMask(plane, m.header(), 10, 10, 45 + 16, 25 + 5, 1, 1, 90, 0), 0)
        << "the old picture is not used";
    EXPECT_EQ(orv::masks::TurnedPictureHits(), hits);
}

// More masks than pictures are kept: the least recently used ones make room, answers stay exact.
TEST_F(PlanePictures, ManyMasksTakeTurns) {
    std::mt19937 rng(6);
    std::vector<Mask> masks;
    for (int i = 0; i < 20; ++i) masks.push_back(RandomMask(rng, 40, 40, 0.5));
    for (int pass = 0; pass < 4; ++pass)
        for (const Mask& m : masks) {
            const int x = static_cast<int>(rng() % 150), y = static_cast<int>(rng() % 70);
            ASSERT_EQ(orv::planes::TestTurnedMask(plane, m.header(), m.hx(), m.hy(), x, y, 1, 1, 30, 0),
                      Plain(m, x, y, 1, 1, 30, 0));
        }
    // Too large to keep: answered plainly every time.
    Mask huge(800, 800, 400, 400);
    huge.FillAll();
    const uint32_t hits = orv::masks::TurnedPictureHits();
    // Three requests would be enough for a hit if this mask were kept. Its solid square reaches at
    // least 400 pixels from the hot spot at any angle, so it covers the whole plane and meets the
    // noise.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(orv::planes::TestTurnedMask(plane, huge.header(), 400, 400, 60, 30, 1, 1, 30, 0), 1);
    EXPECT_EQ(orv::masks::TurnedPictureHits(), hits);
}

}  // namespace
