// The rules of the collision queries on small hand-made scenes: edges, collision modes and box
// sprites, layer keys with back and platform sprites, the candidate list and foot heights,
// owner-drawn sprites and their routine, the sprite masks, and hostile arguments.
#include <math.h>

#include <string>

#include "sprites/sprite_fixture.h"

namespace {

// Any value other than 0 would do here, because Pattern gives 0 as the transparent colour and the
// tests only ask whether a pixel is solid.
constexpr uint32_t kSolid = 0x00C0FFEE;

// Pattern and Block store images, Make places sprites that use them, and Commit turns the new
// state into the displayed one that the queries read. A test therefore commits after it makes,
// moves, turns or scales sprites and before it asks about them. Collide is the exception for the
// moving sprite: its place and image are arguments, so it is never really moved.
class Collisions : public spritetest::SpriteWindow {
protected:
    void SetUp() override {
        SpriteWindow::SetUp();
        // In mode 1 the masks decide, so holes in an image matter. Tests about plain boxes switch
        // to mode 0 themselves.
        SetCollisionMode(&window, 1);
    }
    // An image from rows of '#' (solid) and '.' (transparent, colour 0).
    uint32_t Pattern(std::vector<const char*> rows, int hx = 0, int hy = 0) {
        // The first row sets the width, so there must be at least one row and no row may be
        // shorter than the first; the loop below reads w characters from each.
        const int w = static_cast<int>(strlen(rows[0])), h = static_cast<int>(rows.size());
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(y) * w + x] = rows[y][x] == '#' ? kSolid : 0;
        // hx and hy are the hot spot, the pixel of the image that lands on the sprite's position
        // unless the sprite has SPRITE_TOP_LEFT.
        const int handle = AddImage(&app, w, h, hx, hy, 0, 0, 0, ORV_CODE_32BIT, pixels.data(), nullptr);
        EXPECT_GT(handle, 0);
        return static_cast<uint32_t>(handle);
    }
    uint32_t Block(int w, int h) {
        std::vector<std::string> rows(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '#'));
        // These pointers lead into the strings held by rows, so they are taken once rows is
        // complete, and rows has to live until Pattern has returned.
        std::vector<const char*> p;
        for (auto& r : rows) p.push_back(r.c_str());
        return Pattern(p);
    }
    // The helper returns a value, so it uses EXPECT_NE: the ASSERT macros only work in functions
    // that return void.
    Sprite* Make(int x, int y, uint32_t image, int layer, uint32_t flags = SPRITE_COLLIDABLE, uint32_t user = 0) {
        Sprite* s = CreateSprite(&window, x, y, image, layer, 0, 0, flags, user);
        EXPECT_NE(s, nullptr);
        return s;
    }
    // Makes the new state the displayed one, as the frame cycle does.
    void Commit() { CommitSprites(&window); }
    // Asks what s would hit if it stood upright and unscaled at (x, y), without moving it. It
    // passes the new image rather than the displayed one. Note that options and foot come in the
    // opposite order to the query's own arguments.
    Sprite* Collide(Sprite* s, int x, int y, uint32_t options = 0, int foot = 0) {
        return FindCollidingSprite(&window, s, s->newImage, x, y, 0, 1, 1, foot, options);
    }
};

TEST_F(Collisions, PointsAndRectanglesOnTheEdges) {
    Sprite* s = Make(10, 10, Block(4, 4), 0);
    Commit();
    // A 4 x 4 block at (10, 10) covers 10 to 13 in both directions, so 13 still hits, while 14 and
    // 9 miss.
    struct {
        int x, y;
        bool hit;
    } points[] = {{10, 10, true}, {13, 13, true}, {14, 10, false}, {10, 14, false}, {9, 10, false}, {10, 9, false}};
    for (auto p : points)
        EXPECT_EQ(FindSpriteAtPoint(&window, nullptr, 0, p.x, p.y, 0), p.hit ? s : nullptr) << p.x << "," << p.y;
    // The square of 4 at (6, 6) ends at 9 and misses, while the square of 5 reaches pixel (10, 10)
    // and hits. A width or height of zero or less finds nothing. In the last case left + width
    // does not fit in 32 bits, and a sum that wrapped round must not turn into a hit.
    struct {
        int left, top, w, h;
        bool hit;
    } rects[] = {{14, 10, 5, 5, false},  {13, 10, 5, 5, true},   {6, 6, 4, 4, false},
                 {6, 6, 5, 5, true},     {11, 11, 0, 3, false},  {11, 11, 3, 0, false},
                 {11, 11, -3, 3, false}, {0, 0, 100, 100, true}, {INT32_MAX - 1, 10, INT32_MAX, 5, false}};
    for (auto r : rects)
        EXPECT_EQ(FindSpriteInRect(&window, nullptr, -1, r.left, r.top, r.w, r.h, 0), r.hit ? s : nullptr)
            << r.left << "," << r.top << " " << r.w << "x" << r.h;
}

TEST_F(Collisions, ModeZeroAndBoxSpritesCollideAtHoles) {
    // The only transparent pixel is (1, 1). Each check below at that point shows whether the mask
    // or the box decided; (2, 1) is the solid pixel next to it.
    const uint32_t ring = Pattern({"###", "#.#", "###"});
    Sprite* s = Make(0, 0, ring, 0);
    Sprite* mover = Make(40, 40, Pattern({"#"}), 0);
    Commit();
    EXPECT_EQ(FindSpriteAtPoint(&window, nullptr, 0, 1, 1, 0), nullptr);
    EXPECT_EQ(FindSpriteInRect(&window, nullptr, 0, 1, 1, 1, 1, 0), nullptr);
    EXPECT_EQ(Collide(mover, 1, 1), nullptr);
    EXPECT_EQ(Collide(mover, 2, 1), s);
    // The call returns the mode that was set before, here the 1 from SetUp.
    EXPECT_EQ(SetCollisionMode(&window, 0), 1);
    EXPECT_EQ(FindSpriteAtPoint(&window, nullptr, 0, 1, 1, 0), s);
    EXPECT_EQ(FindSpriteInRect(&window, nullptr, 0, 1, 1, 1, 1, 0), s);
    EXPECT_EQ(Collide(mover, 1, 1), s);
    // Mode 7 behaves as mask testing, as the miss at the hole further down shows. The hits at the
    // hole right after this therefore come from SPRITE_COLLIDE_BOX alone.
    EXPECT_EQ(SetCollisionMode(&window, 7), 0);
    SetSpriteFlags(&window, s, s->flags | SPRITE_COLLIDE_BOX);
    EXPECT_EQ(FindSpriteAtPoint(&window, nullptr, 0, 1, 1, 0), s);
    EXPECT_EQ(Collide(mover, 1, 1), s);
    // A box mover against the ring's mask: the hole still misses.
    SetSpriteFlags(&window, s, s->flags & ~SPRITE_COLLIDE_BOX);
    SetSpriteFlags(&window, mover, mover->flags | SPRITE_COLLIDE_BOX);
    EXPECT_EQ(Collide(mover, 1, 1), nullptr);
    EXPECT_EQ(Collide(mover, 0, 1), s);
    // Without a window there is no earlier mode to report, and the answer is 0.
    EXPECT_EQ(SetCollisionMode(nullptr, 3), 0);
}

TEST_F(Collisions, TurnedBoxesAreTestedTurned) {
    // With mode 0 no mask can cause the misses below; they come from the shape of the turned box.
    SetCollisionMode(&window, 0);
    // The bar is 10 x 2 and turns about its hot spot at (50, 50). At 45 degrees its bounding
    // rectangle is about (10 + 2) x 0.707 = 8.5 pixels each way, so most of that rectangle is not
    // bar.
    Sprite* s = Make(50, 50, Pattern({"##########", "##########"}, 5, 1), 0);
    RotateSprite(&window, s, 45, FALSE);
    // The rectangle read next belongs to the displayed state, which has the turn only after this
    // commit.
    Commit();
    // The rectangle's corner lies outside the turned bar.
    const RECT& r = s->displayed.rect;
    EXPECT_EQ(FindSpriteAtPoint(&window, nullptr, 0, r.left, r.top, 0), nullptr);
    EXPECT_EQ(FindSpriteAtPoint(&window, nullptr, 0, 50, 50, 0), s);
    EXPECT_EQ(FindSpriteInRect(&window, nullptr, 0, r.left, r.top, 2, 2, 0), nullptr);
    EXPECT_EQ(FindSpriteInRect(&window, nullptr, 0, 49, 49, 2, 2, 0), s);
}

TEST_F(Collisions, TopLeftSpritesCollideWhereTheyAreDrawn) {
    const uint32_t image = Pattern({"#..", "...", "..#"}, 2, 2);
    // The hot spot is (2, 2), but with SPRITE_TOP_LEFT the image's corner goes to the position, so
    // the solid pixels lie at (20, 20) and (22, 22). If the hot spot were applied they would lie
    // at (18, 18) and (20, 20).
    Sprite* s = Make(20, 20, image, 0, SPRITE_COLLIDABLE | SPRITE_TOP_LEFT);
    Sprite* mover = Make(60, 60, Pattern({"#"}), 0);
    Commit();
    EXPECT_EQ(FindSpriteAtPoint(&window, nullptr, 0, 20, 20, 0), s);
    EXPECT_EQ(FindSpriteAtPoint(&window, nullptr, 0, 22, 22, 0), s);
    EXPECT_EQ(FindSpriteAtPoint(&window, nullptr, 0, 21, 21, 0), nullptr);
    // Column 21, rows 20 and 21: inside the sprite's rectangle, but both pixels are transparent.
    EXPECT_EQ(FindSpriteInRect(&window, nullptr, 0, 21, 20, 1, 2, 0), nullptr);
    EXPECT_EQ(Collide(mover, 22, 22), s);
    EXPECT_EQ(Collide(mover, 21, 22), nullptr);
    // Scaled, the same corner pixel grows where it is drawn.
    ScaleSprite(&window, s, 2, 2, FALSE);
    Commit();
    // At scale 2 the solid corner pixel covers 20 to 21 both ways, so (21, 21) now hits, and (22,
    // 21) already belongs to the transparent pixel beside it.
    EXPECT_EQ(FindSpriteAtPoint(&window, nullptr, 0, 21, 21, 0), s);
    EXPECT_EQ(FindSpriteAtPoint(&window, nullptr, 0, 22, 21, 0), nullptr);
}

TEST_F(Collisions, CandidatesAndLayerKeys) {
    const uint32_t block = Block(4, 4);
    // All five sprites cover the same pixels, so only layer, flags and deletion can decide which
    // of them a query names.
    Sprite* low = Make(0, 0, block, 1, SPRITE_COLLIDABLE, 11);
    Sprite* high = Make(0, 0, block, 2, SPRITE_COLLIDABLE, 12);
    Sprite* back = Make(0, 0, block, 2, SPRITE_COLLIDABLE | SPRITE_BACK, 13);
    Sprite* quiet = Make(0, 0, block, 2, 0, 14);
    Sprite* gone = Make(0, 0, block, 2, SPRITE_COLLIDABLE, 15);
    Commit();
    // Deleted after the commit and with no further commit: the sprite has to drop out of the
    // queries at once.
    DeleteSprite(&window, gone);
    // Layer -1 takes every layer, while 0 is an ordinary layer that happens to be empty here.
    // COLLIDE_ALL_SPRITES lets in sprites without the collidable flag but still no back sprites;
    // COLLIDE_BACK_SPRITES swaps the front sprites for the back ones.
    struct {
        int layer;
        uint32_t options;
        std::vector<Sprite*> found;
    } cases[] = {{-1, 0, {low, high}},
                 {1, 0, {low}},
                 {2, 0, {high}},
                 {2, COLLIDE_ALL_SPRITES, {high, quiet}},
                 {-1, COLLIDE_ALL_SPRITES, {low, high, quiet}},
                 {2, COLLIDE_BACK_SPRITES, {back}},
                 {-1, COLLIDE_BACK_SPRITES, {back}},
                 {3, 0, {}},
                 {0, 0, {}}};
    for (auto& c : cases) {
        std::vector<Sprite*> points, rects;
        // Passing the last sprite found continues the search behind it, so the vector holds the
        // matches in list order. The loop ends only because a sprite is not returned again as its
        // own successor.
        for (Sprite* s = FindSpriteAtPoint(&window, nullptr, c.layer, 1, 1, c.options); s;
             s = FindSpriteAtPoint(&window, s, c.layer, 1, 1, c.options))
            points.push_back(s);
        for (Sprite* s = FindSpriteInRect(&window, nullptr, c.layer, 1, 1, 2, 2, c.options); s;
             s = FindSpriteInRect(&window, s, c.layer, 1, 1, 2, 2, c.options))
            rects.push_back(s);
        EXPECT_EQ(points, c.found) << "layer " << c.layer << " options " << c.options;
        EXPECT_EQ(rects, c.found) << "layer " << c.layer << " options " << c.options;
    }

    // A moving sprite meets its own key: front sprites, or the back ones with the option.
    Sprite* mover = Make(30, 30, block, 2, SPRITE_COLLIDABLE);
    Commit();
    // The array needs one entry more than the number of hits, because a null sprite is written
    // after the last one.
    CollisionHit hits[8];
    EXPECT_EQ(FindCollidingSprites(&window, mover, hits, block, 1, 1, 0, 1, 1, 0), 1);
    EXPECT_EQ(hits[0].sprite, high);
    EXPECT_EQ(hits[0].userData, 12u);
    EXPECT_EQ(hits[1].sprite, nullptr);
    // With a null list the query only counts.
    EXPECT_EQ(FindCollidingSprites(&window, mover, nullptr, block, 1, 1, 0, 1, 1, COLLIDE_BACK_SPRITES), 1);
    EXPECT_EQ(Collide(mover, 1, 1, COLLIDE_BACK_SPRITES), back);
    // Without the collidable flag it hits nothing, unless it asks for the back sprites.
    SetSpriteCollidable(&window, mover, 0);
    EXPECT_EQ(Collide(mover, 1, 1), nullptr);
    EXPECT_EQ(FindCollidingSprites(&window, mover, hits, block, 1, 1, 0, 1, 1, 0), 0);
    EXPECT_EQ(hits[0].sprite, nullptr);
    EXPECT_EQ(Collide(mover, 1, 1, COLLIDE_BACK_SPRITES), back);
    // A back mover takes its key with bit 0 cleared or set.
    EXPECT_EQ(Collide(back, 1, 1), high);
    EXPECT_EQ(Collide(back, 1, 1, COLLIDE_BACK_SPRITES), nullptr);  // only itself there
    EXPECT_EQ(Collide(high, 1, 1, COLLIDE_BACK_SPRITES), back);
}

// Hiding a sprite only stops it being drawn: it is still a candidate of every query (an unseen
// trigger area is a hidden collidable sprite); clearing its collidable flag takes it out.
TEST_F(Collisions, HiddenSpritesStillCollide) {
    const uint32_t block = Block(4, 4);
    Sprite* hidden = Make(0, 0, block, 1, SPRITE_COLLIDABLE | SPRITE_HIDDEN, 21);
    Sprite* hiding = Make(10, 0, block, 1, SPRITE_COLLIDABLE, 22);
    Sprite* mover = Make(40, 40, block, 1, SPRITE_COLLIDABLE);
    Commit();
    // Hidden after the commit, whereas the other sprite was created hidden; neither way may change
    // the answers.
    ShowSprite(&window, hiding, FALSE);
    for (Sprite* s : {hidden, hiding}) {
        // One pixel inside the sprite: x is 1 for the first and 11 for the second. The mover's
        // block then covers 1 to 4 or 11 to 14, so it can meet only the sprite being tested, and
        // the count below must be 1.
        const int x = s->displayed.rect.left + 1;
        EXPECT_EQ(FindSpriteAtPoint(&window, nullptr, 1, x, 1, 0), s);
        EXPECT_EQ(FindSpriteInRect(&window, nullptr, -1, x, 1, 2, 2, 0), s);
        EXPECT_EQ(Collide(mover, x, 1), s);
        EXPECT_EQ(FindCollidingSprites(&window, mover, nullptr, block, x, 1, 0, 1, 1, 0), 1);
        // The cleared flag counts straight away, without a commit.
        SetSpriteCollidable(&window, s, 0);
        EXPECT_EQ(FindSpriteAtPoint(&window, nullptr, 1, x, 1, 0), nullptr);
        EXPECT_EQ(Collide(mover, x, 1), nullptr);
    }
}

TEST_F(Collisions, PlatformSpritesByTheirPlatformMasks) {
    Sprite* floor = Make(0, 20, Block(8, 10), 0, SPRITE_COLLIDABLE | SPRITE_BACK | SPRITE_PLATFORM);
    Sprite* mover = Make(50, 50, Block(2, 2), 0);
    Commit();
    // Rows 0-5 of the floor are its platform mask; its row 8 is solid but not in it.
    struct {
        // Top row of the mover, which is two rows high. At 24 it covers floor rows 4 and 5 and
        // still touches the platform mask; at 26 it covers rows 6 and 7 and misses. The point
        // query below asks about row y alone and gives the same answers.
        int y;
        uint32_t options;
        bool hit;
    } cases[] = {{20, COLLIDE_BACK_SPRITES, true},
                 {24, COLLIDE_BACK_SPRITES, true},
                 {26, COLLIDE_BACK_SPRITES, false},
                 {27, COLLIDE_BACK_SPRITES, false},
                 {20, COLLIDE_BACK_SPRITES | COLLIDE_SKIP_PLATFORMS, false},
                 {27, 0, false}};  // front sprites only
    for (auto c : cases) {
        EXPECT_EQ(Collide(mover, 3, c.y, c.options), c.hit ? floor : nullptr) << c.y << " " << c.options;
        EXPECT_EQ(FindSpriteAtPoint(&window, nullptr, 0, 3, c.y, c.options), c.hit ? floor : nullptr)
            << c.y << " " << c.options;
    }
    // Not a platform sprite: the whole image.
    SetSpriteFlags(&window, floor, floor->flags & ~SPRITE_PLATFORM);
    EXPECT_EQ(Collide(mover, 3, 27, COLLIDE_BACK_SPRITES), floor);
    // COLLIDE_SKIP_PLATFORMS leaves out only sprites that carry the platform flag, so this
    // ordinary back sprite is still found.
    EXPECT_EQ(Collide(mover, 3, 27, COLLIDE_BACK_SPRITES | COLLIDE_SKIP_PLATFORMS), floor);
}

TEST_F(Collisions, FootHeightsAndTheCallersList) {
    const uint32_t block = Block(4, 4), tall = Block(2, 10);
    Sprite* a = Make(0, 0, block, 0, SPRITE_COLLIDABLE, 1);
    Sprite* b = Make(10, 0, block, 0, SPRITE_COLLIDABLE, 2);
    Sprite* c = Make(20, 0, block, 0, SPRITE_COLLIDABLE, 3);
    Sprite* other = Make(0, 0, block, 1, SPRITE_COLLIDABLE, 4);
    Sprite* mover = Make(60, 60, tall, 0);
    Commit();
    // The mover's rows run from y to y + 9: with a foot height only the lowest ones touch.
    EXPECT_EQ(Collide(mover, 1, -3), a);
    EXPECT_EQ(Collide(mover, 1, -3, 0, 3), nullptr);  // rows 4-6 lie below the block's rows 0-3
    // The mover's rows run from -3 to 6. Its lowest four are 3 to 6, and row 3 is the last row of
    // the block.
    EXPECT_EQ(Collide(mover, 1, -3, 0, 4), a);
    EXPECT_EQ(FindCollidingSprites(&window, mover, nullptr, tall, 1, 0, 0, 1, 1, 0), 1);
    EXPECT_EQ(FindCollidingSprites(&window, mover, nullptr, tall, 1, 0, 0, 1, 1, COLLIDE_FOOT), 0);  // rows 4-9
    // COLLIDE_FOOT keeps the same image rows 4-9, which at y = -3 lie on rows 1 to 6 and so reach
    // the block.
    EXPECT_EQ(FindCollidingSprites(&window, mover, nullptr, tall, 1, -3, 0, 1, 1, COLLIDE_FOOT), 1);

    // A wide mover over all three: the whole list, or the caller's candidates only.
    const uint32_t wide = Block(30, 2);
    CollisionHit hits[8];
    // The image passed in counts, not the sprite's own. It covers columns 0 to 29 and rows 1 and
    // 2, which crosses a, b and c; `other` is left out because its layer differs.
    EXPECT_EQ(FindCollidingSprites(&window, mover, hits, wide, 0, 1, 0, 1, 1, 0), 3);
    EXPECT_EQ(hits[0].sprite, a);
    EXPECT_EQ(hits[2].sprite, c);
    EXPECT_EQ(hits[2].userData, 3u);
    EXPECT_EQ(hits[3].sprite, nullptr);
    // The list is both input and output: candidates are read up to the null entry, and the hits
    // are written back from the front. The mover among them is skipped.
    CollisionHit list[6] = {{a, 0}, {mover, 0}, {c, 0}, {other, 0}, {b, 0}, {nullptr, 0}};
    // `other` has a greater key: the walk ends there, before b.
    EXPECT_EQ(FindCollidingSprites(&window, mover, list, wide, 0, 1, 0, 1, 1, COLLIDE_FROM_LIST), 2);
    EXPECT_EQ(list[0].sprite, a);
    // The entry went in with 0, so the user data is filled in from the sprite.
    EXPECT_EQ(list[0].userData, 1u);
    EXPECT_EQ(list[1].sprite, c);
    EXPECT_EQ(list[2].sprite, nullptr);
    // No list means no candidates; the query does not fall back to all the sprites.
    EXPECT_EQ(FindCollidingSprites(&window, mover, nullptr, wide, 0, 1, 0, 1, 1, COLLIDE_FROM_LIST), 0);
    CollisionHit none[1] = {{nullptr, 0}};
    EXPECT_EQ(FindCollidingSprites(&window, mover, none, wide, 0, 1, 0, 1, 1, COLLIDE_FROM_LIST), 0);
}

// An owner routine that answers with a mask of its own and notes what it was asked.
CollisionMask* gOwnerMask;
// Holds the parameter of the latest mask request only, so a test reads it right after the query it
// is interested in.
uint32_t gOwnerParameter;
int gOwnerCalls;
uint32_t ORVANE_CDECL OwnerRoutine(Sprite*, int message, uint32_t parameter) {
    // Other messages are answered with 0 and are neither counted nor noted.
    if (message != SPRITE_MSG_MASK) return 0;
    ++gOwnerCalls;
    gOwnerParameter = parameter;
    // The answer carries the mask's address as a 32-bit value. A null gOwnerMask gives 0, which
    // tells the query that there is no mask.
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(gOwnerMask));
}

TEST_F(Collisions, OwnerDrawnSpritesAnswerThroughTheirRoutine) {
    // A 3 x 3 ring: the hole at (1, 1) misses.
    alignas(4) uint8_t block[COLLISION_MASK_HEADER_SIZE + 3 * 2] = {};
    // The mask lives in the test's own array, which must stay in place for as long as gOwnerMask
    // points at it.
    auto* mask = reinterpret_cast<CollisionMask*>(block);
    *mask = {COLLISION_MASK_HEADER_SIZE, 3, 3, 2, 0, 0, {}};
    uint8_t* bits = COLLISION_MASK_BITS(mask);
    // Rows are 2 bytes apart, so bytes 0, 2 and 4 start the three rows. 7 sets all three pixels
    // and 5 leaves out the middle one; the pattern is symmetric, so left and right cannot be mixed
    // up.
    bits[0] = 7, bits[2] = 5, bits[4] = 7;
    gOwnerMask = mask;
    Sprite* owner = CreateOwnerDrawnSprite(&window, 10, 10, 13, 13, 0, 0, 0, SPRITE_COLLIDABLE, 0, OwnerRoutine);
    ASSERT_NE(owner, nullptr);
    Sprite* dot = Make(40, 40, Pattern({"#"}), 0);
    Commit();
    EXPECT_EQ(FindSpriteAtPoint(&window, nullptr, 0, 10, 10, 0), owner);
    EXPECT_EQ(gOwnerParameter & 0x1000u, 0x1000u);  // asked by a query
    EXPECT_EQ(FindSpriteAtPoint(&window, nullptr, 0, 11, 11, 0), nullptr);
    EXPECT_EQ(Collide(dot, 11, 11), nullptr);
    // (12, 11) is column 2 of row 1 in the ring, the solid pixel to the right of the hole.
    EXPECT_EQ(Collide(dot, 12, 11), owner);
    // As the moving sprite, its routine's mask too.
    EXPECT_EQ(FindCollidingSprite(&window, owner, 0, 39, 39, 0, 1, 1, 0, 0), nullptr);  // the hole over the dot
    EXPECT_EQ(FindCollidingSprite(&window, owner, 0, 40, 40, 0, 1, 1, 0, 0), dot);
    // GetSpriteMask passes the flags on as they are.
    EXPECT_EQ(GetSpriteMask(&window, owner, 0, 1), mask);
    EXPECT_EQ(gOwnerParameter, 1u);
    EXPECT_EQ(GetSpriteNewMask(&window, owner, 0, 0x20), mask);
    EXPECT_EQ(gOwnerParameter, 0x20u);
    // An empty mask shows nothing.
    alignas(4) uint8_t empty[COLLISION_MASK_HEADER_SIZE] = {};
    // The swap shows in the very next query, with no commit or other call between.
    gOwnerMask = reinterpret_cast<CollisionMask*>(empty);
    *gOwnerMask = {COLLISION_MASK_HEADER_SIZE, 0, 0, 0, 0, 0, {}};
    EXPECT_EQ(FindSpriteAtPoint(&window, nullptr, 0, 10, 10, 0), nullptr);
    EXPECT_EQ(FindSpriteInRect(&window, nullptr, 0, 10, 10, 3, 3, 0), nullptr);
    EXPECT_EQ(Collide(dot, 10, 10), nullptr);
    EXPECT_EQ(FindCollidingSprite(&window, owner, 0, 40, 40, 0, 1, 1, 0, 0), nullptr);
    // Without a mask it is its box.
    gOwnerMask = nullptr;
    // The same point missed with the ring, whose hole lies here. No mask at all means a full box,
    // unlike the empty mask above, which means nothing is there.
    EXPECT_EQ(FindSpriteAtPoint(&window, nullptr, 0, 11, 11, 0), owner);
    EXPECT_EQ(FindCollidingSprite(&window, owner, 0, 39, 39, 0, 1, 1, 0, 0), dot);
    EXPECT_GT(gOwnerCalls, 0);
}

TEST_F(Collisions, SpriteMasksOfTheDisplayedAndTheNewImage) {
    // The two images differ where it matters: (1, 1) is solid only in the first, and (2, 0) only
    // in the second.
    const uint32_t first = Pattern({"##", ".#"}), second = Block(3, 1);
    Sprite* s = Make(0, 0, first, 0);
    Commit();
    // Changes only the new state, so until the next commit the sprite has two different images.
    MoveSprite(&window, s, 0, 0, second);
    // Image 0 stands for the sprite's own image: the displayed one in GetSpriteMask, the new one
    // in GetSpriteNewMask. A handle given explicitly, as with second below, is used instead.
    EXPECT_EQ(GetSpriteMask(&window, s, 0, 0), GetImageMask(&app, static_cast<int>(first), 0));
    EXPECT_EQ(GetSpriteMask(&window, s, 0, 1), GetImageMask(&app, static_cast<int>(first), IMAGE_MASK_PLATFORM));
    EXPECT_EQ(GetSpriteMask(&window, s, second, 0), GetImageMask(&app, static_cast<int>(second), 0));
    EXPECT_EQ(GetSpriteNewMask(&window, s, 0, 0), GetImageMask(&app, static_cast<int>(second), 0));
    // Two null masks would also compare equal above, so this makes sure that there is one before
    // its width is read.
    ASSERT_NE(GetSpriteNewMask(&window, s, 0, 0), nullptr);
    EXPECT_EQ(GetSpriteNewMask(&window, s, 0, 0)->width, 3);
    // The queries read the displayed image until the frame commits the new one.
    EXPECT_EQ(FindSpriteAtPoint(&window, nullptr, 0, 0, 1, 0), nullptr);
    EXPECT_EQ(FindSpriteAtPoint(&window, nullptr, 0, 1, 1, 0), s);
    Commit();
    EXPECT_EQ(FindSpriteAtPoint(&window, nullptr, 0, 1, 1, 0), nullptr);
    EXPECT_EQ(FindSpriteAtPoint(&window, nullptr, 0, 2, 0, 0), s);
    // A handle with no image behind it gives no mask.
    EXPECT_EQ(GetSpriteMask(&window, s, 9999, 0), nullptr);
}

TEST_F(Collisions, HostileArguments) {
    const uint32_t block = Block(4, 4);
    Sprite* s = Make(0, 0, block, 0);
    Sprite* mover = Make(20, 20, block, 0);
    Sprite* freed = Make(0, 0, block, 0);
    Commit();
    // The pointer is kept on purpose, to pass a sprite that no longer exists to the queries.
    DestroySprite(&window, freed);
    WindowContext other;
    memset(&other, 0, sizeof(other));
    other.app = &app;
    // The second window has a pool of its own, so its sprite is valid there but foreign to the
    // window being asked.
    ASSERT_EQ(spritetest::ReplacePool(&other, 8), 1);
    Sprite* stranger = CreateSprite(&other, 0, 0, block, 0, 0, 0, SPRITE_COLLIDABLE, 0);
    ASSERT_NE(stranger, nullptr);
    CommitSprites(&other);

    // Filled with a real sprite beforehand, so the null found in hits[0] must have been written by
    // the refused call.
    CollisionHit hits[4] = {{s, 7}, {s, 7}, {s, 7}, {s, 7}};
    for (Sprite* bad : {static_cast<Sprite*>(nullptr), freed, stranger}) {
        EXPECT_EQ(FindCollidingSprite(&window, bad, block, 1, 1, 0, 1, 1, 0, 0), nullptr);
        EXPECT_EQ(FindCollidingSprites(&window, bad, hits, block, 1, 1, 0, 1, 1, 0), 0);
        EXPECT_EQ(hits[0].sprite, nullptr);
        // Null is left out because, as a starting point, it is a proper argument meaning the front
        // of the list. A freed or foreign sprite as the starting point ends the search.
        if (bad) {
            EXPECT_EQ(FindSpriteAtPoint(&window, bad, -1, 1, 1, 0), nullptr);
            EXPECT_EQ(FindSpriteInRect(&window, bad, -1, 0, 0, 5, 5, 0), nullptr);
        }
    }
    EXPECT_EQ(FindSpriteAtPoint(nullptr, nullptr, -1, 1, 1, 0), nullptr);
    EXPECT_EQ(FindSpriteInRect(nullptr, nullptr, -1, 0, 0, 5, 5, 0), nullptr);
    EXPECT_EQ(FindCollidingSprite(nullptr, mover, block, 1, 1, 0, 1, 1, 0, 0), nullptr);
    EXPECT_EQ(FindCollidingSprites(nullptr, mover, nullptr, block, 1, 1, 0, 1, 1, 0), 0);
    EXPECT_EQ(GetSpriteMask(nullptr, s, 0, 0), nullptr);
    EXPECT_EQ(GetSpriteMask(&window, nullptr, 0, 0), nullptr);
    EXPECT_EQ(GetSpriteNewMask(&window, nullptr, 0, 0), nullptr);
    EXPECT_EQ(GetSpriteNewMask(nullptr, s, 0, 0), nullptr);
    // A window without a pool.
    WindowContext bare;
    memset(&bare, 0, sizeof(bare));
    bare.app = &app;
    EXPECT_EQ(FindSpriteAtPoint(&bare, nullptr, -1, 1, 1, 0), nullptr);
    EXPECT_EQ(FindCollidingSprite(&bare, mover, block, 1, 1, 0, 1, 1, 0, 0), nullptr);

    // Missing images and unusable scales find nothing; so does an empty image.
    const float nan = NAN;
    // Here image 0 is not shorthand for the sprite's own image, as it is for the mask functions;
    // it finds nothing, just like 9999. The scales cover zero, negative, not-a-number and infinite
    // values.
    struct {
        uint32_t image;
        float angle, sx, sy;
    } moves[] = {{9999, 0, 1, 1},   {0, 0, 1, 1},       {block, 0, 0, 1},       {block, 0, 1, 0},
                 {block, 0, -1, 1}, {block, 0, nan, 1}, {block, 0, INFINITY, 1}};
    for (auto m : moves) {
        // A valid move to (1, 1) would hit s, which covers 0 to 3 both ways, so each miss is due
        // to the bad argument alone.
        EXPECT_EQ(FindCollidingSprite(&window, mover, m.image, 1, 1, m.angle, m.sx, m.sy, 0, 0), nullptr) << m.image;
        EXPECT_EQ(FindCollidingSprites(&window, mover, nullptr, m.image, 1, 1, m.angle, m.sx, m.sy, 0), 0);
    }
    // Angles that are not finite count as upright; extreme positions find nothing far away.
    EXPECT_EQ(FindCollidingSprite(&window, mover, block, 1, 1, nan, 1, 1, 0, 0), s);
    EXPECT_EQ(FindCollidingSprite(&window, mover, block, INT32_MAX, INT32_MIN, 45, 3, 3, 0, 0), nullptr);
    EXPECT_EQ(FindSpriteAtPoint(&window, nullptr, -1, INT32_MIN, INT32_MAX, 0), nullptr);
    // A foot height beyond the sprite's own height takes all its rows, and a negative one does not
    // restrict them either.
    EXPECT_EQ(FindCollidingSprite(&window, mover, block, 1, 1, 0, 1, 1, INT32_MAX, 0), s);
    EXPECT_EQ(FindCollidingSprite(&window, mover, block, 1, 1, 0, 1, 1, INT32_MIN, 0), s);
    // An image without a solid pixel: nothing by masks, its box in mode 0.
    const uint32_t clear = Pattern({"...", "..."});
    // The image is 3 x 2, so its box covers columns 40 to 42 and rows 40 and 41, and (41, 41) lies
    // inside it.
    Sprite* ghost = Make(40, 40, clear, 0);
    Commit();
    EXPECT_EQ(FindSpriteAtPoint(&window, nullptr, 0, 41, 41, 0), nullptr);
    EXPECT_EQ(FindCollidingSprite(&window, mover, clear, 1, 1, 0, 1, 1, 0, 0), nullptr);
    // The ghost as the target: even a solid, turned block placed on it hits nothing.
    EXPECT_EQ(FindCollidingSprite(&window, mover, block, 40, 40, 30, 1, 1, 0, 0), nullptr);
    SetCollisionMode(&window, 0);
    EXPECT_EQ(FindSpriteAtPoint(&window, nullptr, 0, 41, 41, 0), ghost);
    // In mode 0 the clear image counts as its box, which at (1, 1) overlaps s.
    EXPECT_EQ(FindCollidingSprite(&window, mover, clear, 1, 1, 0, 1, 1, 0, 0), s);
    SetCollisionMode(&window, 1);
    // It never finds itself.
    EXPECT_EQ(FindCollidingSprite(&window, mover, block, 20, 20, 0, 1, 1, 0, 0), nullptr);
    // This pool belongs to the local window record, so the test gives it back itself.
    spritetest::FreePool(&other);
}

}  // namespace
