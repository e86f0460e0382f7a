// What each changing call records in the new state and the flags, and the edge cases of
// creation, hiding, deletion and the accessors.
#include "sprites/sprite_fixture.h"

// RECT lives in the global namespace, where the comparisons must be found.
bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::ostream& operator<<(std::ostream& o, const RECT& r) {
    return o << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

using namespace spritetest;

class SpriteChanges : public SpriteWindow {
protected:
    void SetUp() override {
        SpriteWindow::SetUp();
        image = AddTestImage(10, 6, 3, 2);
        other = AddTestImage(4, 8, 1, 7);
    }
    // The flags as a redraw leaves them.
    static void Drawn(Sprite* s) { s->flags &= ~(SPRITE_CHANGED | SPRITE_NEIGHBOUR_CHANGED | SPRITE_TRANSFORM_STALE); }
    uint32_t image = 0, other = 0;
};

TEST_F(SpriteChanges, CreationTakesTheImageShape) {
    Sprite* s = CreateSprite(&window, 20, 30, image, 1, 0, 0x010203, ~0u, 7);
    ASSERT_NE(s, nullptr);
    // Bookkeeping bits are not the caller's to give; SPRITE_CHANGED is always set.
    EXPECT_EQ(s->flags & (SPRITE_TRANSFORM_STALE | SPRITE_DELETE_PENDING | SPRITE_NEIGHBOUR_CHANGED |
                          SPRITE_OWNER_DRAWN | SPRITE_OWNER_ERASED | SPRITE_SMOOTH_ROTATE),
              0u);
    EXPECT_NE(s->flags & SPRITE_CHANGED, 0u);
    EXPECT_EQ(s->layerKey, 2);            // the back flag was among the flags
    EXPECT_EQ(s->displayed.hotSpotX, 0);  // SPRITE_TOP_LEFT
    EXPECT_EQ(s->displayed.rect, (RECT{20, 30, 30, 36}));
    EXPECT_EQ(s->eraseColour, 0x010203u);

    Sprite* plain = CreateSprite(&window, 20, 30, image, 1, 0, 0x010203, 0, 0);
    EXPECT_EQ(plain->displayed.rect, (RECT{17, 28, 27, 34}));
    EXPECT_EQ(plain->newState.rect, plain->displayed.rect);
    EXPECT_EQ(plain->eraseColour, 0u);  // only kept for erasing by filling
    EXPECT_EQ(plain->ink, SPRITE_INK_TRANSPARENT);
    EXPECT_EQ(plain->savedArea.left, -1);
    EXPECT_EQ(plain->savedArea.top, -1);

    Sprite* missing = CreateSprite(&window, 5, 5, 999, 0, 0, 0, 0, 0);
    EXPECT_EQ(missing->displayed.rect, (RECT{5, 5, 6, 6}));

    // At 8 bits the erase colour becomes an index of the application palette.
    app.modeWord = ORV_CODE_8BIT;
    Sprite* indexed = CreateSprite(&window, 0, 0, image, 0, 0, 0x00FF00, SPRITE_ERASE_FILL, 0);
    EXPECT_EQ(indexed->eraseColour, static_cast<uint32_t>(GetNearestPaletteIndex(app.palette, 0x00FF00)));

    EXPECT_EQ(CreateSprite(nullptr, 0, 0, image, 0, 0, 0, 0, 0), nullptr);
}

TEST_F(SpriteChanges, TransformsAreBroughtIntoRange) {
    Sprite* s = CreateSprite(&window, 50, 40, image, 0, 0, 0, 0, 0);
    const struct {
        float angle, scale, wantAngle, wantScale;
    } cases[] = {{-90.0f, -2.0f, 270.0f, 0.0f},
                 {450.0f, 1.5f, 90.0f, 1.5f},
                 {-720.0f, 1.0f, 0.0f, 1.0f},
                 {359.5f, 3.0f, 359.5f, 3.0f}};
    for (const auto& c : cases) {
        TransformSprite(&window, s, 50, 40, image, c.scale, c.scale, FALSE, c.angle, FALSE);
        int smooth = -1;
        float xs = 0, ys = 0;
        EXPECT_EQ(GetSpriteNewAngle(&window, s, &smooth), c.wantAngle) << c.angle;
        GetSpriteNewScale(&window, s, &xs, &ys, nullptr);
        EXPECT_EQ(xs, c.wantScale);
        EXPECT_EQ(ys, c.wantScale);
        EXPECT_EQ(smooth, 0);
    }
    // The displayed state waits for the redraw.
    float xs = 0, ys = 0;
    GetSpriteScale(&window, s, &xs, &ys, nullptr);
    EXPECT_EQ(xs, 1.0f);
    EXPECT_EQ(GetSpriteAngle(&window, s, nullptr), 0.0f);
}

TEST_F(SpriteChanges, NewRectangleIsScaledThenTurned) {
    Sprite* s = CreateSprite(&window, 50, 40, image, 0, 0, 0, 0, 0);
    for (float angle : {30.0f, 90.0f, 200.0f}) {
        TransformSprite(&window, s, 50, 40, image, 1.5f, 2.0f, TRUE, angle, TRUE);
        RECT box = {0, 0, 15, 12};  // 10 x 6 scaled, hot spot (3, 2) scaled to (4, 4)
        POINT hot = {4, 4};
        RotateRect(&box, &hot, nullptr, angle);
        EXPECT_EQ(s->newState.rect, (RECT{50 - hot.x, 40 - hot.y, 50 - hot.x + box.right, 40 - hot.y + box.bottom}))
            << angle;
        EXPECT_EQ(s->flags & (SPRITE_SMOOTH_SCALE | SPRITE_SMOOTH_ROTATE), SPRITE_SMOOTH_SCALE | SPRITE_SMOOTH_ROTATE);
    }
    // Smoothing is only recorded where it applies.
    TransformSprite(&window, s, 50, 40, image, 1.0f, 1.0f, TRUE, 0.0f, TRUE);
    EXPECT_EQ(s->flags & (SPRITE_SMOOTH_SCALE | SPRITE_SMOOTH_ROTATE), 0u);
    EXPECT_EQ(s->newState.rect, (RECT{47, 38, 57, 44}));
}

TEST_F(SpriteChanges, UnchangedCallsRecordNothing) {
    Sprite* s = CreateSprite(&window, 50, 40, image, 0, 0, 0, SPRITE_RETAINED, 0);
    Drawn(s);
    const uint32_t before = s->flags;
    MoveSprite(&window, s, 50, 40, image);
    ScaleSprite(&window, s, 1.0f, 1.0f, FALSE);
    RotateSprite(&window, s, 360.0f, FALSE);
    TransformSprite(&window, s, 50, 40, image, 1.0f, 1.0f, FALSE, 0.0f, FALSE);
    EXPECT_EQ(s->flags, before);

    // A new image brings its own hot spot and size; untransformed, the cache stays valid.
    MoveSprite(&window, s, 50, 40, other);
    EXPECT_EQ(s->newImage, other);
    EXPECT_EQ(s->image, image);
    EXPECT_EQ(s->newState.rect, (RECT{49, 33, 53, 41}));
    EXPECT_EQ(s->flags & (SPRITE_CHANGED | SPRITE_TRANSFORM_STALE), SPRITE_CHANGED);
    // Transformed, a new image makes the cache stale, also through an unchanged transform.
    RotateSprite(&window, s, 45.0f, FALSE);
    Drawn(s);
    TransformSprite(&window, s, 50, 40, image, 1.0f, 1.0f, FALSE, 45.0f, FALSE);
    EXPECT_EQ(s->flags & (SPRITE_CHANGED | SPRITE_TRANSFORM_STALE), SPRITE_CHANGED | SPRITE_TRANSFORM_STALE);
    Drawn(s);
    ScaleSprite(&window, s, 2.0f, 2.0f, FALSE);
    EXPECT_NE(s->flags & SPRITE_TRANSFORM_STALE, 0u);
}

TEST_F(SpriteChanges, HidingShowingAndDeleting) {
    Sprite* s = CreateSprite(&window, 0, 0, image, 0, 0, 0, SPRITE_RETAINED | SPRITE_COLLIDABLE, 0);
    Drawn(s);
    ShowSprite(&window, s, FALSE);  // never drawn: hidden at once
    EXPECT_EQ(s->flags & (SPRITE_HIDDEN | SPRITE_HIDE_PENDING | SPRITE_CHANGED), SPRITE_HIDDEN);
    ShowSprite(&window, s, TRUE);
    EXPECT_EQ(s->flags & (SPRITE_HIDDEN | SPRITE_HIDE_PENDING | SPRITE_CHANGED), SPRITE_CHANGED);
    Drawn(s);
    s->savedArea = {0, 0, 10, 6};   // as the redraw leaves it
    ShowSprite(&window, s, FALSE);  // the erase pass takes it off first
    EXPECT_EQ(s->flags & (SPRITE_HIDDEN | SPRITE_HIDE_PENDING | SPRITE_CHANGED), SPRITE_HIDE_PENDING | SPRITE_CHANGED);
    ShowSprite(&window, s, TRUE);
    DeleteSprite(&window, s);
    EXPECT_EQ(s->flags & (SPRITE_COLLIDABLE | SPRITE_RETAINED | SPRITE_DELETE_PENDING | SPRITE_CHANGED),
              SPRITE_DELETE_PENDING | SPRITE_CHANGED);
    EXPECT_EQ(List(), std::vector<Sprite*>{s});  // still there until the erase pass
}

TEST_F(SpriteChanges, StateOperationsOnEverySprite) {
    Sprite* plain = CreateSprite(&window, 0, 0, image, 0, 0, 0, SPRITE_RETAINED, 0);
    Sprite* hidden = CreateSprite(&window, 0, 0, image, 0, 0, 0, SPRITE_HIDDEN, 0);
    Sprite* back = CreateSprite(&window, 0, 0, image, 0, 0, 0, SPRITE_BACK | SPRITE_RETAINED, 0);
    Sprite* all[] = {plain, hidden, back};
    const struct {
        int operation;
        uint32_t set, cleared;  // on every sprite
        bool changed[3];        // SPRITE_CHANGED afterwards, per sprite
    } cases[] = {
        {SPRITE_STATE_RETAIN, SPRITE_RETAINED, 0, {true, false, true}},
        {SPRITE_STATE_CHANGED, 0, 0, {true, false, true}},
        {SPRITE_STATE_UNRETAIN, 0, SPRITE_RETAINED, {false, false, false}},
        {SPRITE_STATE_FREEZE, SPRITE_FROZEN, 0, {false, false, false}},
        {SPRITE_STATE_THAW, 0, SPRITE_FROZEN, {false, false, false}},
        {SPRITE_STATE_CHANGED_FRONT, 0, 0, {true, false, false}},
        {5, 0, SPRITE_RETAINED, {false, false, false}},
        {SPRITE_STATE_AREA, 0, SPRITE_RETAINED, {false, false, false}},  // no rectangle given
    };
    for (const auto& c : cases) {
        uint32_t before[3];
        for (int i = 0; i < 3; ++i) {
            Drawn(all[i]);
            all[i]->flags ^= (i == 1 ? SPRITE_FROZEN : 0);
            before[i] = all[i]->flags;
        }
        SetSpriteState(&window, nullptr, c.operation);
        for (int i = 0; i < 3; ++i) {
            const uint32_t want = ((before[i] | c.set) & ~c.cleared) | (c.changed[i] ? SPRITE_CHANGED : 0);
            EXPECT_EQ(all[i]->flags, want) << "operation " << c.operation << ", sprite " << i;
        }
    }
    // One sprite: retaining repaints it.
    Drawn(plain);
    plain->flags &= ~SPRITE_RETAINED;
    SetSpriteState(&window, plain, SPRITE_STATE_RETAIN);
    EXPECT_EQ(plain->flags & (SPRITE_RETAINED | SPRITE_CHANGED), SPRITE_RETAINED | SPRITE_CHANGED);
}

uint32_t ORVANE_CDECL Routine(Sprite* s, int message, uint32_t parameter) {
    auto* log = reinterpret_cast<std::vector<std::pair<int, uint32_t>>*>(static_cast<uintptr_t>(s->userData));
    log->push_back({message, s->image});  // the routine field as the call sees it
    return 0;
}

TEST_F(SpriteChanges, OwnerDrawnSprites) {
    std::vector<std::pair<int, uint32_t>> log;
    const uint32_t user = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&log));
    Sprite* s = CreateOwnerDrawnSprite(&window, 10, 20, 40, 25, 1, 0, 0, SPRITE_OWNER_ERASED, user, Routine);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->flags & (SPRITE_OWNER_DRAWN | SPRITE_OWNER_ERASED), SPRITE_OWNER_DRAWN | SPRITE_OWNER_ERASED);
    EXPECT_EQ(s->image, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&Routine)));
    EXPECT_EQ(s->newImage, 0u);
    EXPECT_EQ(s->displayed.rect, (RECT{10, 20, 40, 25}));
    MoveSprite(&window, s, 12, 22, image);  // the image argument does not replace the routine
    EXPECT_EQ(s->newImage, 0u);
    EXPECT_EQ(s->newState.rect, (RECT{12, 22, 42, 27}));
    SetSpriteRect(&window, s, 0, 0, 8, 9);
    EXPECT_EQ(s->newState.rect, (RECT{0, 0, 8, 9}));
    EXPECT_TRUE(log.empty());
    DestroySprite(&window, s);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], std::make_pair(SPRITE_MSG_DESTROY, 0u));  // cleared before the call
    EXPECT_EQ(Head()->first, nullptr);
    DestroySprite(&window, s);  // a destroyed sprite is not destroyed twice
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(SpriteChanges, DriverWindowsKeepNoOverlapLists) {
    app.modeWord |= APP_MODE_DRIVER;
    Sprite* a = CreateSprite(&window, 0, 0, image, 0, 0, 0, SPRITE_RETAINED, 0);
    Sprite* b = CreateSprite(&window, 1, 1, image, 0, 0, 0, SPRITE_RETAINED, 0);
    EXPECT_NE(a->flags & SPRITE_DRIVER, 0u);
    MoveSprite(&window, b, 2, 2, image);
    EXPECT_EQ(a->overlaps.count, 0);
    EXPECT_EQ(b->overlaps.count, 0);
}

TEST_F(SpriteChanges, AccessorsAndNullSprites) {
    Sprite* s = CreateSprite(&window, 0, 0, image, 3, 0, 0, SPRITE_COLLIDABLE, 42);
    EXPECT_EQ(GetSpriteUserData(nullptr, s), 42u);
    EXPECT_EQ(GetSpriteLayer(nullptr, s), 3);
    EXPECT_EQ(SetSpriteCollidable(nullptr, s, 0), 1);
    EXPECT_EQ(SetSpriteCollidable(nullptr, s, 1), 0);
    const uint32_t old = GetSpriteFlags(nullptr, s);
    EXPECT_EQ(SetSpriteFlags(nullptr, s, 0x5), old);  // the whole word
    EXPECT_EQ(GetSpriteFlags(nullptr, s), 0x5u);
    RECT r = {};
    EXPECT_EQ(GetSpriteRect(nullptr, s, &r), &r);
    EXPECT_EQ(r, (RECT{-3, -2, 7, 4}));
    EXPECT_EQ(GetSpriteNewRect(nullptr, nullptr, &r), nullptr);

    float xs = 0, ys = 0;
    int smooth = -1;
    GetSpriteScale(nullptr, nullptr, &xs, &ys, &smooth);
    EXPECT_EQ(xs, 1.0f);
    EXPECT_EQ(ys, 1.0f);
    EXPECT_EQ(smooth, 0);
    GetSpriteNewScale(nullptr, nullptr, &xs, &ys, nullptr);
    EXPECT_EQ(xs, 1.0f);
    EXPECT_EQ(GetSpriteNewAngle(nullptr, nullptr, nullptr), 0.0f);
    EXPECT_EQ(GetSpriteFlags(nullptr, nullptr), 0u);
    EXPECT_EQ(MoveSprite(&window, nullptr, 1, 1, image), nullptr);
    EXPECT_EQ(MoveSprite(nullptr, s, 1, 1, image), nullptr);
    EXPECT_EQ(s->newState.x, 0);
    EXPECT_EQ(NextSprite(&window, nullptr, 0), nullptr);
}

}  // namespace
