// Sprite queries answered through kept pictures of turned and scaled masks give the answers of
// the plain tests: asked again and again (so that pictures are painted and used), with more
// placements than the cache keeps, and after images are released and others stored in their
// place, or their masks rebuilt.
#include <random>

#include "masks/mask_tests.h"
#include "masks/turned_mask_cache.h"
#include "sprites/sprite_fixture.h"

namespace {

class CollisionPictures : public spritetest::SpriteWindow {
protected:
    void SetUp() override {
        SpriteWindow::SetUp();
        orv::masks::ForgetTurnedPictures();
        SetCollisionMode(&window, 1);
    }
    void TearDown() override {
        orv::masks::SetReferencePathOnly(false);
        orv::masks::ForgetTurnedPictures();
        SpriteWindow::TearDown();
    }
    // A random blob: solid pixels with the given chance, the rest transparent (colour 0).
    uint32_t Blob(std::mt19937& rng, int w, int h, double density) {
        std::bernoulli_distribution on(density);
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
        for (uint32_t& p : pixels) p = on(rng) ? 0x00C0FFEEu : 0;
        const int handle = AddImage(&app, w, h, w / 2, h / 3, 0, 0, 0, ORV_CODE_32BIT, pixels.data(), nullptr);
        EXPECT_GT(handle, 0);
        return static_cast<uint32_t>(handle);
    }
    // For every sprite, the sprites it touches where it is shown, as one list of user data.
    std::vector<uint32_t> Touches() {
        std::vector<uint32_t> out;
        CollisionHit hits[65];
        for (Sprite* s : sprites) {
            const SpriteGeometry& g = s->displayed;
            const int n = FindCollidingSprites(&window, s, hits, s->image, g.x, g.y, g.angle, g.xScale, g.yScale, 0);
            out.push_back(0xFFFFFFFFu);
            for (int k = 0; k < n; ++k) out.push_back(hits[k].userData);
        }
        return out;
    }
    std::vector<uint32_t> PlainTouches() {
        orv::masks::SetReferencePathOnly(true);
        std::vector<uint32_t> plain = Touches();
        orv::masks::SetReferencePathOnly(false);
        return plain;
    }
    // Places every sprite anew: turned, scaled, or upright, close enough to meet.
    void Scatter(std::mt19937& rng, const std::vector<uint32_t>& images) {
        const float angles[] = {0, 30, 90, 12.5f, 200, 333.3f, 45};
        const float scales[] = {1, 1, 1.5f, 0.75f, 2};
        for (size_t i = 0; i < sprites.size(); ++i) {
            const float angle = angles[rng() % 7], scale = scales[rng() % 5];
            TransformSprite(&window, sprites[i], static_cast<int>(rng() % 120), static_cast<int>(rng() % 90),
                            images[rng() % images.size()], scale, scale, FALSE, angle, FALSE);
        }
        CommitSprites(&window);
    }
    std::vector<Sprite*> sprites;
};

TEST_F(CollisionPictures, QueriesAnswerAsThePlainTests) {
    std::mt19937 rng(21);
    std::vector<uint32_t> images;
    for (int i = 0; i < 4; ++i) images.push_back(Blob(rng, 12 + 9 * i, 30 - 4 * i, 0.35));
    for (uint32_t i = 0; i < 40; ++i) {
        sprites.push_back(CreateSprite(&window, 0, 0, images[0], 0, 0, 0, SPRITE_COLLIDABLE, i));
        ASSERT_NE(sprites.back(), nullptr);
    }
    const uint32_t before = orv::masks::TurnedPictureHits();
    int touching = 0;
    for (int round = 0; round < 12; ++round) {
        // Forty sprites at up to 35 placements: more than the cache keeps at once.
        Scatter(rng, images);
        const std::vector<uint32_t> plain = PlainTouches();
        touching += static_cast<int>(plain.size() - sprites.size());
        for (int ask = 0; ask < 3; ++ask) ASSERT_EQ(Touches(), plain) << "round " << round << " ask " << ask;
        if (round % 4 == 3) {
            // Release an image and store another (the bank may reuse its handle and its mask's
            // memory), then rebuild another image's mask in place.
            const uint32_t gone = images[round / 4 % images.size()];
            for (Sprite* s : sprites)
                if (s->image == gone || s->newImage == gone)
                    MoveSprite(&window, s, s->newState.x, s->newState.y, images[(round / 4 + 1) % images.size()]);
            CommitSprites(&window);
            ReleaseImage(&app, static_cast<int>(gone));
            images[round / 4 % images.size()] = Blob(rng, 20, 20, 0.5);
            ReleaseImageMasks(&app, static_cast<int>(images[(round / 4 + 2) % images.size()]));
        }
    }
    EXPECT_GT(touching, 100) << "the scenes have pairs to test";
    EXPECT_GT(orv::masks::TurnedPictureHits(), before) << "pictures answered";
}

}  // namespace
