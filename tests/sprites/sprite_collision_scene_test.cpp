// What is seen is what collides, on whole scenes: random scenes of upright, turned and scaled
// sprites are drawn by the frame cycle at 8, 16 and 32 bits on a background of one value that no
// sprite uses, and every sprite is also drawn alone in a window of its own. The point query must
// name exactly the sprites whose lone drawing covers the point, the frontmost last and its pixel
// on top, and the rectangle query those that cover a pixel inside; the sprite queries must name exactly the sprites
// whose lone drawings share a pixel with the moving sprite's, drawn alone where it would be.
#include <algorithm>
#include <memory>

#include "sprites/redraw_fixture.h"

namespace {

using redrawtest::CodeOfDepth;
using redrawtest::Pixels;
using redrawtest::Prototype;
using redrawtest::ReadValue;
using redrawtest::Snapshot;
using redrawtest::ValueMask;
using redrawtest::WriteValue;

constexpr int kWidth = 200, kHeight = 160, kMargin = 44;
constexpr OrvColour kTransparentColour = ORV_RGB(0xF0, 0x08, 0xF0);

// A window record with a memory work surface of one value, sharing the application (and its
// image bank) of the scene.
struct SoloWindow {
    WindowContext window;
    void Make(AppContext* app, int depth, uint32_t background) {
        memset(&window, 0, sizeof(window));
        window.app = app;
        cSurfaceObject* work = cSurfaceObject::NewSurface();
        ASSERT_NE(work, nullptr);
        window.workSurface = work;
        ASSERT_NE(work->Create(kWidth, kHeight, Prototype(depth)), nullptr);
        if (depth == 8) work->SetPalette(app->palette, 0);
        window.workImplementation = work->implementation;
        window.workWidth = kWidth;
        window.workHeight = kHeight;
        // The record is packed: its pointers are read by value, never bound by reference.
        void* list = calloc(1, sizeof(DirtyList));
        ASSERT_NE(list, nullptr);
        window.dirtyList = list;
        ASSERT_EQ(spritetest::ReplacePool(&window, 8), 1);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) WriteValue(work->implementation, x, y, background);
    }
    ~SoloWindow() {
        if (!window.workSurface) return;
        spritetest::FreePool(&window);
        if (window.background) cSurfaceObject::DeleteSurface(window.background);
        cSurfaceObject::DeleteSurface(window.workSurface);
        free(window.dirtyList);
    }
};

// Where a sprite is and how it shows.
struct Pose {
    uint32_t image;
    int x, y;
    float angle, sx, sy;
    uint32_t flags;
};

// The pixels a sprite covers when drawn alone: true where its window differs from the background.
struct Coverage {
    std::vector<uint8_t> on;
    std::vector<uint32_t> value;  // the drawn pixels
    RECT rect;
    bool At(int x, int y) const { return on[static_cast<size_t>(y) * kWidth + x] != 0; }
};

class CollisionScene : public redrawtest::RedrawWindow {
protected:
    void MakeScene(int depth, uint32_t seed) {
        MakeWindow(depth, kWidth, kHeight, 0, seed);
        rng_.seed(seed);
        clear_ = TransparentValue(kTransparentColour);
        do background_ = static_cast<uint32_t>(rng_()) & ValueMask(depth);
        while (background_ == clear_);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) WriteValue(Work(), x, y, background_);
        SetCollisionMode(&window, 1);
        for (int i = 0; i < 5; ++i) {
            const int w = 4 + static_cast<int>(rng_() % 22), h = 3 + static_cast<int>(rng_() % 20);
            images_.push_back(AddImage(w, h, static_cast<int>(rng_() % w), static_cast<int>(rng_() % h)));
        }
    }

    // Random values other than the transparent one and the background; about a third of the
    // pixels transparent, and a whole transparent column now and then.
    uint32_t AddImage(int w, int h, int hx, int hy) {
        const int bytes = depth_ == 8 ? 1 : depth_ == 16 ? 2 : 4;
        const int pitch = depth_ == 8 ? (w + 1) & ~1 : w * bytes;
        std::vector<uint8_t> data(static_cast<size_t>(pitch) * h, 0);
        const int emptyColumn = static_cast<int>(rng_() % (2 * w));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t v;
                do v = static_cast<uint32_t>(rng_()) & ValueMask(depth_);
                while (v == clear_ || v == background_);
                if (rng_() % 3 == 0 || x == emptyColumn) v = clear_;
                memcpy(&data[static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * bytes], &v,
                       static_cast<size_t>(bytes));
            }
        const int handle =
            ::AddImage(&app, w, h, hx, hy, 0, 0, kTransparentColour, CodeOfDepth(depth_), data.data(), nullptr);
        EXPECT_GT(handle, 0);
        return static_cast<uint32_t>(handle);
    }

    // Upright, turned (quarter turns among them), scaled, or both; the rectangle stays on the
    // work surface, where everything it covers can be seen.
    Pose RandomPose() {
        static const float kAngles[] = {90, 180, 270, 30, 45, 12.5f, 200, 333.3f, 359.9f};
        Pose p;
        p.image = images_[rng_() % images_.size()];
        p.x = kMargin + static_cast<int>(rng_() % (kWidth - 2 * kMargin));
        p.y = kMargin + static_cast<int>(rng_() % (kHeight - 2 * kMargin));
        const int kind = static_cast<int>(rng_() % 4);
        p.angle = kind & 1 ? kAngles[rng_() % 9] : 0.0f;
        p.sx = p.sy = 1.0f;
        if (kind & 2) {
            p.sx = 0.5f + static_cast<float>(rng_() % 4) * 0.4f;
            p.sy = rng_() % 2 ? p.sx : 0.75f + static_cast<float>(rng_() % 3) * 0.5f;
        }
        p.flags = SPRITE_COLLIDABLE | (rng_() % 5 == 0 ? SPRITE_TOP_LEFT : 0);
        return p;
    }

    Sprite* Place(WindowContext* w, const Pose& p, int layer, uint32_t userData = 0) {
        Sprite* s = CreateSprite(w, p.x, p.y, p.image, layer, 0, 0, p.flags, userData);
        EXPECT_NE(s, nullptr);
        if (s && (p.angle != 0 || p.sx != 1 || p.sy != 1))
            TransformSprite(w, s, p.x, p.y, p.image, p.sx, p.sy, FALSE, p.angle, FALSE);
        return s;
    }

    // The pose drawn alone.
    Coverage Alone(const Pose& p) {
        SoloWindow solo;
        solo.Make(&app, depth_, background_);
        Sprite* s = Place(&solo.window, p, 0);
        EraseSprites(&solo.window);
        CommitSprites(&solo.window);
        DrawSprites(&solo.window);
        Coverage c;
        c.rect = s->displayed.rect;
        c.on.resize(static_cast<size_t>(kWidth) * kHeight);
        c.value.resize(c.on.size());
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const size_t i = static_cast<size_t>(y) * kWidth + x;
                c.value[i] = ReadValue(solo.window.workImplementation, x, y);
                c.on[i] = c.value[i] != background_;
            }
        return c;
    }

    // a and b share a covered pixel in rows from `top` on.
    static bool Meet(const Coverage& a, const Coverage& b, int top = 0) {
        for (int y = top < 0 ? 0 : top; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (a.At(x, y) && b.At(x, y)) return true;
        return false;
    }

    std::mt19937 rng_;
    uint32_t clear_ = 0, background_ = 0;
    std::vector<uint32_t> images_;
};

TEST_F(CollisionScene, SeenEqualsCollides) {
    for (int depth : {8, 16, 32})
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(testing::Message() << "depth " << depth << " seed " << seed);
            TearDown();
            made_ = false;
            images_.clear();
            MakeScene(depth, seed * 977 + depth);
            if (HasFatalFailure()) return;
            const int count = 12;
            std::vector<Sprite*> sprites;
            std::vector<Coverage> alone;
            for (int i = 0; i < count; ++i) {
                const Pose p = RandomPose();
                sprites.push_back(Place(&window, p, static_cast<int>(rng_() % 2), 100u + i));
                alone.push_back(Alone(p));
            }
            Frame();
            const Pixels scene = Snapshot(Work());
            // The list from back to front, each sprite with its lone drawing.
            std::vector<std::pair<Sprite*, const Coverage*>> order;
            for (Sprite* s = FirstSpriteOfLayer(&window, -1, FALSE); s; s = s->next)
                order.push_back({s, &alone[std::find(sprites.begin(), sprites.end(), s) - sprites.begin()]});

            for (int n = 0; n < 3000; ++n) {
                // Half of the points inside some sprite's rectangle, where the masks decide.
                int x = static_cast<int>(rng_() % kWidth), y = static_cast<int>(rng_() % kHeight);
                if (n & 1) {
                    const RECT& r = sprites[rng_() % count]->displayed.rect;
                    x = r.left + static_cast<int>(rng_() % static_cast<unsigned>(r.right - r.left));
                    y = r.top + static_cast<int>(rng_() % static_cast<unsigned>(r.bottom - r.top));
                }
                std::vector<Sprite*> expected, found;
                for (auto& [s, c] : order)
                    if (c->At(x, y)) expected.push_back(s);
                for (Sprite* s = FindSpriteAtPoint(&window, nullptr, -1, x, y, 0); s;
                     s = FindSpriteAtPoint(&window, s, -1, x, y, 0))
                    found.push_back(s);
                ASSERT_EQ(found, expected) << "point " << x << "," << y;
                if (expected.empty()) {
                    ASSERT_EQ(scene.At(x, y), background_) << "point " << x << "," << y;
                } else {
                    // The frontmost sprite's pixel is the one on top.
                    const Coverage* front = nullptr;
                    for (auto& [s, c] : order)
                        if (s == expected.back()) front = c;
                    ASSERT_EQ(scene.At(x, y), front->value[static_cast<size_t>(y) * kWidth + x])
                        << "point " << x << "," << y;
                }
                // A one-pixel rectangle finds the backmost of them.
                ASSERT_EQ(FindSpriteInRect(&window, nullptr, -1, x, y, 1, 1, 0),
                          expected.empty() ? nullptr : expected.front());
            }

            // Rectangles: the backmost sprite with a covered pixel inside, and each one after it.
            for (int n = 0; n < 400; ++n) {
                const int left = static_cast<int>(rng_() % kWidth) - 10, top = static_cast<int>(rng_() % kHeight) - 10;
                const int w = 1 + static_cast<int>(rng_() % 30), h = 1 + static_cast<int>(rng_() % 30);
                std::vector<Sprite*> expected, found;
                for (auto& [s, c] : order) {
                    bool covered = false;
                    for (int y = top < 0 ? 0 : top; y < top + h && y < kHeight && !covered; ++y)
                        for (int x = left < 0 ? 0 : left; x < left + w && x < kWidth && !covered; ++x)
                            covered = c->At(x, y);
                    if (covered) expected.push_back(s);
                }
                for (Sprite* s = FindSpriteInRect(&window, nullptr, -1, left, top, w, h, 0); s;
                     s = FindSpriteInRect(&window, s, -1, left, top, w, h, 0))
                    found.push_back(s);
                ASSERT_EQ(found, expected) << "rectangle " << left << "," << top << " " << w << "x" << h;
            }

            // Each sprite where it is, and somewhere else with another pose.
            for (int i = 0; i < count; ++i) {
                Sprite* mover = sprites[i];
                Pose where = {mover->image,
                              mover->displayed.x,
                              mover->displayed.y,
                              mover->displayed.angle,
                              mover->displayed.xScale,
                              mover->displayed.yScale,
                              mover->flags & SPRITE_TOP_LEFT};
                for (int trial = 0; trial < 4; ++trial) {
                    Coverage other;
                    const Coverage* m = &alone[i];
                    if (trial > 0) {
                        where = RandomPose();
                        where.flags = mover->flags & SPRITE_TOP_LEFT;
                        other = Alone(where);
                        m = &other;
                    }
                    SCOPED_TRACE(testing::Message()
                                 << "sprite " << i << " trial " << trial << " at " << where.x << "," << where.y
                                 << " angle " << where.angle << " scale " << where.sx << "," << where.sy);
                    std::vector<Sprite*> expected;
                    for (auto& [s, c] : order)
                        if (s != mover && s->layerKey == mover->layerKey && Meet(*m, *c)) expected.push_back(s);
                    CollisionHit hits[16];
                    const int n = FindCollidingSprites(&window, mover, hits, where.image, where.x, where.y, where.angle,
                                                       where.sx, where.sy, 0);
                    ASSERT_EQ(n, static_cast<int>(expected.size()));
                    ASSERT_EQ(hits[n].sprite, nullptr);
                    for (int k = 0; k < n; ++k) {
                        ASSERT_EQ(hits[k].sprite, expected[k]) << k;
                        ASSERT_EQ(hits[k].userData, expected[k]->userData);
                    }
                    ASSERT_EQ(FindCollidingSprite(&window, mover, where.image, where.x, where.y, where.angle, where.sx,
                                                  where.sy, 0, 0),
                              expected.empty() ? nullptr : expected.front());
                    // Only the lowest rows of the moving sprite's rectangle.
                    const int foot = 1 + static_cast<int>(rng_() % 8);
                    const int top = m->rect.bottom - foot > m->rect.top ? m->rect.bottom - foot : m->rect.top;
                    Sprite* first = nullptr;
                    for (auto& [s, c] : order)
                        if (!first && s != mover && s->layerKey == mover->layerKey && Meet(*m, *c, top)) first = s;
                    ASSERT_EQ(FindCollidingSprite(&window, mover, where.image, where.x, where.y, where.angle, where.sx,
                                                  where.sy, foot, 0),
                              first)
                        << "foot " << foot;
                }
            }
        }
}

}  // namespace
