// Point, rectangle and sprite tests against the planes, each compared with a per-pixel answer on
// the pixel model.
#include <math.h>

#include <algorithm>
#include <string.h>

#include "sprites/collision_plane_model.h"

namespace {

using namespace planetest;

// The mask an owner-drawn sprite's routine hands out.
const CollisionMask* g_routineMask = nullptr;
// Reads g_routineMask at the time of the call, so a test can swap the mask of a living sprite by
// changing the global. A null global gives 0, the same answer as for any other message, which
// stands for a routine without a mask.
uint32_t ORVANE_CDECL MaskRoutine(Sprite*, int message, uint32_t) {
    return message == SPRITE_MSG_MASK ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(g_routineMask)) : 0;
}

// Holds the window under test next to a pixel model that receives the same writes, clips and
// origins. MakeScenery fills both, AddMaskImage turns a mask into a bank image, and ModelRect and
// ModelSprite work out the expected answer from the model alone. A test that changes the window's
// planes or origin has to change the model too before it asks either of them.
class PlaneQueries : public PlaneWindow {
protected:
    void SetUp() override {
        PlaneWindow::SetUp();
        // Mode 1 lets sprites answer with their masks. Tests of the rectangle answer set the mode
        // themselves.
        window.collisionMode = 1;
    }
    // Scenery: a ground with steps, a floating platform and scattered pixels, in both planes.
    void MakeScenery(int planes, std::mt19937& rng) {
        Make(planes);
        Mask dots(model.Width(), model.Rows());
        dots.Fill(rng, 0.04);
        StampMaskIntoPlanes(&window, dots.header(), static_cast<int>(model.left), static_cast<int>(model.top),
                            PLANES_BOTH, PLANES_BOTH);
        model.Stamp(dots, static_cast<int>(model.left), static_cast<int>(model.top), PLANES_BOTH, PLANES_BOTH);
        // Each row is left, top, right, bottom (all inclusive) and the plane values: 1 obstacle, 2
        // platform, 3 both. The last one is a wall down the left side, which makes the planes'
        // top-left corner solid. In a window with only an obstacle plane the obstacle value
        // counts, so the fill with value 2 clears its rectangle there.
        const int fills[][5] = {{-16, 50, 143, 64, 3}, {20, 40, 45, 49, 1}, {70, 20, 110, 22, 2}, {-16, -5, -5, 64, 1}};
        for (const auto& f : fills) {
            FillPlaneRect(&window, f[0], f[1], f[2], f[3], f[4]);
            model.Fill(f[0], f[1], f[2], f[3], f[4]);
        }
        // Checks the writes before any query is made, so that a later mismatch points to the query
        // and not to the scenery.
        ExpectSame(window, model);
    }
    // An image whose solid pixels are the mask's, with its hot spot.
    int AddMaskImage(const Mask& m, int hx, int hy) {
        std::vector<uint8_t> pixels(static_cast<size_t>(m.w()) * m.h() * 4);
        // The bytes are stored blue first: the key colour ORV_RGB(0xF8, 0x00, 0x08) becomes 08 00
        // F8 00. Pixels in the key colour are the clear ones, and paint only has to differ from
        // it.
        const uint8_t key[4] = {0x08, 0x00, 0xF8, 0x00}, paint[4] = {0x40, 0x80, 0x20, 0x00};
        for (int y = 0; y < m.h(); ++y)
            for (int x = 0; x < m.w(); ++x)
                memcpy(&pixels[(static_cast<size_t>(y) * m.w() + x) * 4], m.Get(x, y) ? paint : key, 4);
        const int image = AddImage(&app, m.w(), m.h(), hx, hy, 0, 0, ORV_RGB(0xF8, 0x00, 0x08), ORV_CODE_32BIT,
                                   pixels.data(), nullptr);
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_GT(image, 0);
        return image;
    }
    // Some pixel of the model plane set in the window rectangle [x, x + w) x [y, y + h).
    bool ModelRect(int which, int64_t x, int64_t y, int64_t w, int64_t h) {
        // A width or height of zero or less runs no loop and gives false. The clip plays no part
        // here, and the cost grows with the area, so huge rectangles need an expectation worked
        // out by hand.
        for (int64_t Y = y; Y < y + h; ++Y)
            for (int64_t X = x; X < x + w; ++X) {
                // From window to plane pixel: add the origin, then subtract the planes' corner.
                // With origin 3 and left -16, window x = 0 is column 19. Pixels outside the planes
                // count as clear.
                const int64_t i = X + model.originX - model.left, j = Y + model.originY - model.top;
                if (i >= 0 && i < model.Width() && j >= 0 && j < model.Rows() &&
                    model.Get(which, static_cast<int>(i), static_cast<int>(j)))
                    return true;
            }
        return false;
    }
    // The per-pixel answer for a mask with hot spot (hx, hy) shown at window point (x, y).
    bool ModelSprite(int which, const Mask& m, int hx, int hy, int x, int y, float angle, float sx, float sy,
                     int foot) {
        Mask plane = model.AsMask(which);
        const int px = static_cast<int>(x + model.originX - model.left),
                  py = static_cast<int>(y + model.originY - model.top);
        // The reference for turned masks takes the foot height itself. Only the upright cases
        // below have to cut the mask first.
        if (angle != 0)
            return masktest::ReferenceTransformed(plane, 0, 0, &m, m.w(), m.h(), px, py, hx, hy, sx, sy, angle, foot);
        // Upright: the mask rows covering the lowest `foot` screen rows, left where they were shown.
        const bool unscaled = sx == 1 && sy == 1;
        const int shown = unscaled ? m.h() : static_cast<int>(m.h() * static_cast<double>(sy));
        int kept = m.h();
        // The foot is given in screen rows and is turned back into mask rows, rounding down. A
        // foot of 6 at scale 2 keeps 3 rows. For 9 rows at scale 0.75, 6 are shown, and a foot of
        // 200 is capped to 6 and keeps 8 rows. A foot of 0 or less keeps them all.
        if (foot > 0) kept = std::clamp(static_cast<int>(std::min(foot, shown) / static_cast<double>(sy)), 0, m.h());
        // Happens when the foot is smaller than one scaled row: a foot of 1 at scale 3 gives 1 /
        // 3, rounded down to 0, so nothing can touch.
        if (kept == 0) return false;
        Mask lowest(m.w(), kept);
        for (int v = 0; v < kept; ++v)
            for (int u = 0; u < m.w(); ++u)
                if (m.Get(u, m.h() - kept + v)) lowest.Set(u, v);
        if (unscaled) return masktest::ReferenceMaskMask(plane, 0, 0, lowest, px - hx, py - hy + m.h() - kept);
        const int left = px - static_cast<int>(hx * static_cast<double>(sx));
        // Each product is cut to a whole number on its own, so they must not be merged into one.
        // With 9 rows at scale 1.5, 13 are shown; a foot of 6 keeps 4 mask rows, which take 6
        // screen rows, so the cut mask starts 13 - 6 = 7 rows below the top of the whole one.
        const int top = py - static_cast<int>(hy * static_cast<double>(sy)) + shown -
                        static_cast<int>(kept * static_cast<double>(sy));
        return masktest::ReferenceScaled(plane, 0, 0, lowest, left, top, sx, sy);
    }
};

TEST_F(PlaneQueries, PointsAndRectanglesMatchTheModel) {
    std::mt19937 rng(21);
    // Both ends are included. The remainder is unsigned and is cast to int before lo is added, so
    // a negative lo works.
    auto any = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    for (int planes : {PLANES_OBSTACLE, PLANES_BOTH}) {
        MakeScenery(planes, rng);
        for (int round = 0; round < 6; ++round) {
            const RECT clip = {any(-20, 40), any(-10, 30), any(30, 150), any(20, 70)};
            ASSERT_EQ(SetPlaneClip(&window, round == 0 ? nullptr : &clip), 1);
            model.SetClip(round == 0 ? nullptr : &clip);
            const int ox = any(-9, 9), oy = any(-5, 5);
            ASSERT_EQ(SetPlaneOrigin(&window, ox, oy), 1);
            model.originX = ox, model.originY = oy;
            // 7 names no plane. The query is expected to answer it from the obstacle plane, which
            // is why the next line maps it to 0.
            for (int which : {PLANE_OBSTACLE, PLANE_PLATFORM, 7}) {
                const int m = which == PLANE_PLATFORM ? 1 : 0;
                for (int y = -15; y < 80; ++y)
                    for (int x = -30; x < 160; ++x) {
                        const int64_t X = x + model.originX, Y = y + model.originY;
                        // The clip is checked first, so the model is read only at points it
                        // accepts; all others are expected to be 0.
                        const int want = model.InClip(X, Y) ? model.Get(m, static_cast<int>(X - model.left),
                                                                        static_cast<int>(Y - model.top))
                                                            : 0;
                        ASSERT_EQ(TestPlanePoint(&window, x, y, which), want) << x << "," << y << " plane " << which;
                    }
                for (int k = 0; k < 300; ++k) {
                    // Sizes from -2 bring in empty and inverted rectangles, which must give 0.
                    const int x = any(-40, 160), y = any(-20, 80), w = any(-2, 30), h = any(-2, 20);
                    ASSERT_EQ(TestPlaneRect(&window, x, y, w, h, which), ModelRect(m, x, y, w, h) ? 1 : 0)
                        << x << "," << y << " " << w << "x" << h;
                }
            }
        }
        // A point on the clip's right edge is tested; one beyond it is not.
        const RECT clip = {0, 0, 40, 30};
        ASSERT_EQ(SetPlaneClip(&window, &clip), 1);
        ASSERT_EQ(SetPlaneOrigin(&window, 0, 0), 1);
        ASSERT_EQ(FillPlaneRect(&window, 40, 10, 40, 10, 1), 1);
        // The clip is lifted so that it cannot keep the fill from column 41. Otherwise the 0
        // expected from the point test could simply mean that the pixel was never set.
        ASSERT_EQ(SetPlaneClip(&window, nullptr), 1);
        ASSERT_EQ(FillPlaneRect(&window, 41, 10, 41, 10, 1), 1);
        ASSERT_EQ(SetPlaneClip(&window, &clip), 1);
        EXPECT_EQ(TestPlanePoint(&window, 40, 10, PLANE_OBSTACLE), 1);
        EXPECT_EQ(TestPlanePoint(&window, 41, 10, PLANE_OBSTACLE), 0);
        EXPECT_EQ(TestPlaneRect(&window, 41, 10, 1, 1, PLANE_OBSTACLE), 1) << "the rectangle test ignores the clip";
        // Rectangles far outside, and huge ones, clip exactly.
        EXPECT_EQ(TestPlaneRect(&window, INT32_MAX - 5, 0, 100, 100, PLANE_OBSTACLE), 0);
        // [INT32_MIN, -1] in both directions reaches the planes' top-left corner, which is solid.
        EXPECT_EQ(TestPlaneRect(&window, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, PLANE_OBSTACLE), 1);
        // INT32_MIN + INT32_MAX - 100 is -101, so the rectangle ends far to the left of the
        // planes' first column, -16.
        EXPECT_EQ(TestPlaneRect(&window, INT32_MIN, 0, INT32_MAX - 100, 10, PLANE_OBSTACLE), 0);
        EXPECT_EQ(TestPlaneRect(&window, -1000000, -1000000, INT32_MAX, INT32_MAX, PLANE_OBSTACLE), 1);
        EXPECT_EQ(TestPlanePoint(&window, INT32_MAX, INT32_MIN, PLANE_OBSTACLE), 0);
    }
}

// Sprites with masks, upright, scaled and turned, with foot heights: the same answer as a
// per-pixel test of the mask's placement against the model, however often the same sprite is
// asked about.
TEST_F(PlaneQueries, SpritesWithMasksMatchThePerPixelPlacement) {
    std::mt19937 rng(33);
    auto any = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    const float angles[] = {0, 30, 90, 180, 270, 45.5f, 359.9f, -123.25f};
    const float scales[][2] = {{1, 1}, {1.5f, 1.5f}, {0.5f, 2}, {2, 0.75f}, {1, 3}, {-1, 1}};
    const int feet[] = {0, 1, 6, 200};
    int hits = 0, cases = 0;
    for (int planes : {PLANES_OBSTACLE, PLANES_BOTH}) {
        MakeScenery(planes, rng);
        const int ox = any(0, 7), oy = any(-3, 3);
        ASSERT_EQ(SetPlaneOrigin(&window, ox, oy), 1);
        model.originX = ox, model.originY = oy;
        for (int round = 0; round < 70; ++round) {
            Mask m = RandomMask(rng, 40, 30, 0.5);
            // The rounds take turns: owner-drawn, image placed by its top-left corner, image
            // placed by its hot spot.
            const bool owner = round % 3 == 0, topLeft = round % 3 == 1;
            Sprite* s;
            int hx = m.hx(), hy = m.hy();
            if (owner) {
                g_routineMask = m.header();
                s = CreateOwnerDrawnSprite(&window, 0, 0, 5, 5, 0, 0, 0, SPRITE_COLLIDABLE, 0, MaskRoutine);
            } else {
                const int image = AddMaskImage(m, hx, hy);
                s = CreateSprite(&window, 0, 0, static_cast<uint32_t>(image), 0, 0, 0,
                                 SPRITE_COLLIDABLE | (topLeft ? SPRITE_TOP_LEFT : 0), 0);
                // The flag puts the image's corner at the given point, so the expected placement
                // must not subtract the hot spot.
                if (topLeft) hx = hy = 0;
            }
            ASSERT_NE(s, nullptr);
            for (int k = 0; k < 4; ++k) {
                const float angle = angles[rng() % 8];
                const float* sc = scales[rng() % 6];
                const int foot = feet[rng() % 4], x = any(-50, 170), y = any(-40, 90);
                const int which = rng() % 2 ? PLANE_PLATFORM : PLANE_OBSTACLE;
                SCOPED_TRACE(testing::Message() << "round " << round << " mask " << m.w() << "x" << m.h() << " hot "
                                                << hx << "," << hy << " at " << x << "," << y << " angle " << angle
                                                << " scales " << sc[0] << "," << sc[1] << " foot " << foot
                                                << (owner     ? " owner-drawn"
                                                    : topLeft ? " top-left"
                                                              : ""));
                const int want = ModelSprite(which == PLANE_PLATFORM, m, hx, hy, x, y, angle, sc[0], sc[1], foot);
                // Turned masks can be answered from a kept picture after the first requests, so
                // the same question is repeated and each answer is held against the same
                // expectation.
                for (int again = 0; again < 3; ++again)
                    ASSERT_EQ(TestSpriteAgainstPlane(&window, s, 0, x, y, angle, sc[0], sc[1], foot, which), want)
                        << "asked " << again + 1 << " times";
                hits += want, ++cases;
            }
            // The sprite goes before m leaves scope, because an owner-drawn one reaches m through
            // g_routineMask.
            DestroySprite(&window, s);
        }
    }
    // Both answers occur often enough for the comparison to mean something.
    EXPECT_GT(hits, cases / 5);
    EXPECT_LT(hits, cases * 4 / 5);
}

// A foot height of 6 on a 20-row mask: only its lowest 6 rows touch.
TEST_F(PlaneQueries, AFootHeightKeepsTheLowestRows) {
    Make(PLANES_OBSTACLE);
    ASSERT_EQ(FillPlaneRect(&window, 0, 30, 99, 30, 1), 1);  // one solid row at y = 30
    Mask m(8, 20);
    m.FillAll();
    g_routineMask = m.header();
    Sprite* s = CreateOwnerDrawnSprite(&window, 0, 0, 8, 20, 0, 0, 0, SPRITE_COLLIDABLE, 0, MaskRoutine);
    ASSERT_NE(s, nullptr);
    // The mask covers rows y .. y + 19; with the foot, only y + 14 .. y + 19.
    for (int y = 5; y <= 35; ++y) {
        // 360 places the mask exactly as 0 does but does not compare equal to 0, so a shortcut for
        // upright masks does not have to catch it. Both must agree.
        for (float angle : {0.0f, 360.0f}) {
            // The whole mask touches row 30 for y = 11 to 30, the foot only for y = 11 to 16. At y
            // = 17 the lowest six rows are 31 to 36, already past it.
            const int whole = y <= 30 && y + 19 >= 30, foot = y + 14 <= 30 && y + 19 >= 30;
            EXPECT_EQ(TestSpriteAgainstPlane(&window, s, 0, 10, y, angle, 1, 1, 0, PLANE_OBSTACLE), whole) << y;
            EXPECT_EQ(TestSpriteAgainstPlane(&window, s, 0, 10, y, angle, 1, 1, 6, PLANE_OBSTACLE), foot)
                << y << " angle " << angle;
        }
    }
    DestroySprite(&window, s);
}

// Without a mask (collision mode 0, SPRITE_COLLIDE_BOX, an owner routine without one, an image
// the bank does not have) the sprite is its rectangle, upright and unscaled.
TEST_F(PlaneQueries, SpritesWithoutMasksAreTheirRectangles) {
    std::mt19937 rng(8);
    auto any = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    MakeScenery(PLANES_BOTH, rng);
    Mask holey(12, 9, 3, 4);  // only its corners are solid: as a rectangle it is all solid
    holey.Set(0, 0), holey.Set(11, 8);
    const int image = AddMaskImage(holey, 3, 4), other = AddMaskImage(holey, 5, 1);
    Sprite* plain = CreateSprite(&window, 40, 30, static_cast<uint32_t>(image), 0, 0, 0, SPRITE_COLLIDABLE, 0);
    Sprite* box = CreateSprite(&window, 40, 30, static_cast<uint32_t>(image), 0, 0, 0, SPRITE_COLLIDE_BOX, 0);
    Sprite* topLeft = CreateSprite(&window, 40, 30, static_cast<uint32_t>(image), 0, 0, 0, SPRITE_TOP_LEFT, 0);
    g_routineMask = nullptr;
    Sprite* owner = CreateOwnerDrawnSprite(&window, 30, 20, 47, 26, 0, 0, 0, 0, 0, MaskRoutine);
    ASSERT_TRUE(plain && box && topLeft && owner);
    struct Case {
        Sprite* s;
        uint32_t image;
        bool displayedRect;  // else the image's size at its hot spot
        int mode;
    };
    // Image 0 and the sprite's own image both mean the rectangle on screen, and so does 999, which
    // the bank lacks. Another image that exists brings its own size, 12 x 9, placed by its hot
    // spot (5, 1) or, with SPRITE_TOP_LEFT, by its corner.
    const Case cases[] = {{plain, 0, true, 0},
                          {plain, static_cast<uint32_t>(image), true, 0},
                          {box, 0, true, 1},
                          {owner, 0, true, 1},
                          {plain, 999, true, 1},
                          {plain, static_cast<uint32_t>(other), false, 0},
                          {box, static_cast<uint32_t>(other), false, 1},
                          {topLeft, static_cast<uint32_t>(other), false, 0}};
    for (const Case& c : cases) {
        window.collisionMode = static_cast<uint16_t>(c.mode);
        for (int k = 0; k < 400; ++k) {
            const int x = any(-30, 150), y = any(-20, 80), foot = k % 3 == 0 ? any(1, 12) : 0;
            const int which = k % 2 ? PLANE_PLATFORM : PLANE_OBSTACLE;
            int64_t left, top, w, h;
            if (c.displayedRect) {
                const RECT r = c.s->displayed.rect;
                // Shifts the displayed rectangle by the distance from the displayed position to
                // the asked one. If the sprite is shown at x = 40 with its left edge at 37, asking
                // at 50 puts the edge at 47.
                left = r.left + int64_t{x} - c.s->displayed.x, top = r.top + int64_t{y} - c.s->displayed.y;
                w = r.right - r.left, h = r.bottom - r.top;
            } else {
                const bool tl = c.s->flags & SPRITE_TOP_LEFT;
                left = x - (tl ? 0 : 5), top = y - (tl ? 0 : 1), w = 12, h = 9;
            }
            // Keeps the bottom edge in place: of 9 rows, a foot of 4 moves the top down by 5. A
            // foot of 9 or more changes nothing.
            if (foot > 0 && foot < h) top += h - foot, h = foot;
            // The angle of 30 and the scales 2 and 0.5 are left out of the expectation on purpose,
            // since a rectangle must ignore them.
            ASSERT_EQ(TestSpriteAgainstPlane(&window, c.s, c.image, x, y, 30.0f, 2.0f, 0.5f, foot, which),
                      ModelRect(which == PLANE_PLATFORM, left, top, w, h) ? 1 : 0)
                << "case " << (&c - cases) << " at " << x << "," << y << " foot " << foot;
        }
    }
}

// The test reads what is on screen: the displayed image and rectangle, not the ones the next
// redraw will show.
TEST_F(PlaneQueries, SpritesAnswerForTheirDisplayedState) {
    Make(PLANES_OBSTACLE);
    ASSERT_EQ(FillPlaneRect(&window, 19, 19, 19, 19, 1), 1);
    Mask big(10, 10), dot(1, 1);
    big.FillAll(), dot.FillAll();
    const int shown = AddMaskImage(big, 0, 0), next = AddMaskImage(dot, 0, 0);
    Sprite* s = CreateSprite(&window, 5, 5, static_cast<uint32_t>(shown), 0, 0, 0, SPRITE_COLLIDABLE, 0);
    ASSERT_NE(s, nullptr);
    // Nothing redraws after this move, so the big image at (5, 5) stays the displayed state while
    // position and image for the next redraw differ.
    ASSERT_EQ(MoveSprite(&window, s, 70, 40, static_cast<uint32_t>(next)), s);
    EXPECT_EQ(TestSpriteAgainstPlane(&window, s, 0, 10, 10, 0, 1, 1, 0, PLANE_OBSTACLE), 1) << "the shown image";
    // Naming the image overrides the displayed one: the single pixel at (10, 10) misses the solid
    // one at (19, 19), which the big image just reached with its last row and column.
    EXPECT_EQ(TestSpriteAgainstPlane(&window, s, static_cast<uint32_t>(next), 10, 10, 0, 1, 1, 0, PLANE_OBSTACLE), 0);
    window.collisionMode = 0;
    EXPECT_EQ(TestSpriteAgainstPlane(&window, s, 0, 15, 15, 0, 1, 1, 0, PLANE_OBSTACLE), 1)
        << "the shown rectangle, moved";
    EXPECT_EQ(TestSpriteAgainstPlane(&window, s, 0, 25, 25, 0, 1, 1, 0, PLANE_OBSTACLE), 0);
}

TEST_F(PlaneQueries, HostileSpriteArgumentsGiveNoContact) {
    Make(PLANES_OBSTACLE);
    // Clearing with the obstacle value sets every pixel. On a solid plane an answer of 0 can only
    // come from the arguments, not from a gap in the scenery.
    ASSERT_EQ(ClearPlanes(&window, PLANES_OBSTACLE), 1);
    model.Clear(PLANES_OBSTACLE);
    Mask m(6, 6, 2, 2), empty(0, 0);
    m.FillAll();
    g_routineMask = m.header();
    Sprite* s = CreateOwnerDrawnSprite(&window, 0, 0, 6, 6, 0, 0, 0, SPRITE_COLLIDABLE, 0, MaskRoutine);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(TestSpriteAgainstPlane(&window, s, 0, 10, 10, 0, 1, 1, 0, PLANE_OBSTACLE), 1) << "all solid";
    EXPECT_EQ(TestSpriteAgainstPlane(&window, nullptr, 0, 10, 10, 0, 1, 1, 0, PLANE_OBSTACLE), 0);
    EXPECT_EQ(TestSpriteAgainstPlane(nullptr, s, 0, 10, 10, 0, 1, 1, 0, PLANE_OBSTACLE), 0);
    for (float angle : {0.0f, 30.0f}) {
        EXPECT_EQ(TestSpriteAgainstPlane(&window, s, 0, 10, 10, angle, 0, 1, 0, PLANE_OBSTACLE), 0) << "zero scale";
        EXPECT_EQ(TestSpriteAgainstPlane(&window, s, 0, 10, 10, angle, 1, 0, 0, PLANE_OBSTACLE), 0) << "zero scale";
        EXPECT_EQ(TestSpriteAgainstPlane(&window, s, 0, 10, 10, angle, NAN, 1, 0, PLANE_OBSTACLE), 0);
        EXPECT_EQ(TestSpriteAgainstPlane(&window, s, 0, INT32_MAX, INT32_MIN, angle, 1, 1, 0, PLANE_OBSTACLE), 0);
        // Scales that make the mask huge or tiny: upright, the scaled size (saturated, or 0)
        // decides; turned, the placement shows the hot spot's pixel at any scale.
        for (float scale : {1e30f, 1e-30f, -1e-30f}) {
            // ModelSprite cannot serve the upright case, because converting 6 * 1e30 to int is
            // undefined. The comparison gives 1 for the huge scale and 0 for both tiny ones, whose
            // size rounds to 0.
            const int want = angle == 0 ? scale > 1 : ModelSprite(0, m, 2, 2, 10, 10, angle, scale, scale, 0);
            EXPECT_EQ(TestSpriteAgainstPlane(&window, s, 0, 10, 10, angle, scale, scale, 0, PLANE_OBSTACLE), want)
                << "scale " << scale << " angle " << angle;
        }
        // A negative foot height means the whole mask, as 0 does. INT32_MIN is the hardest of
        // them, since its negation does not fit in an int.
        EXPECT_EQ(TestSpriteAgainstPlane(&window, s, 0, 10, 10, angle, 1, 1, INT32_MIN, PLANE_OBSTACLE), 1);
    }
    EXPECT_EQ(TestSpriteAgainstPlane(&window, s, 0, 10, 10, NAN, 1, 1, 0, PLANE_OBSTACLE), 0);
    EXPECT_EQ(TestSpriteAgainstPlane(&window, s, 0, 10, 10, INFINITY, 1, 1, 0, PLANE_OBSTACLE), 0);
    // The sprite stays the same and only the mask its routine returns changes.
    g_routineMask = empty.header();
    EXPECT_EQ(TestSpriteAgainstPlane(&window, s, 0, 10, 10, 0, 1, 1, 0, PLANE_OBSTACLE), 0) << "an empty mask";
    EXPECT_EQ(TestSpriteAgainstPlane(&window, s, 0, 10, 10, 30, 1, 1, 0, PLANE_OBSTACLE), 0);
    g_routineMask = m.header();
    EXPECT_EQ(TestSpriteAgainstPlane(&window, s, 0, 10, 10, 0, 1, 1, 0, PLANE_PLATFORM), 1) << "the obstacle plane";
    DestroySprite(&window, s);
    // The pool keeps the freed record: it reads as no sprite, also as a rectangle.
    for (int mode : {0, 1}) {
        // The mask is usable again and the plane still solid, so the 0 below has to come from the
        // freed record itself.
        window.collisionMode = static_cast<uint16_t>(mode);
        EXPECT_EQ(TestSpriteAgainstPlane(&window, s, 0, 10, 10, 0, 1, 1, 0, PLANE_OBSTACLE), 0)
            << "freed, mode " << mode;
    }
}

}  // namespace
