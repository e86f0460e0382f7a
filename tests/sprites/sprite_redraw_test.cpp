// The redraw passes case by case: what each kind of sprite does to the work surface and the
// dirty list, turned sprites showing their masks on whole frames, layers, pastes and saved areas.
#include "sprites/redraw_fixture.h"

namespace {

// The clear colour handed to AddRandomImage throughout these tests.
constexpr OrvColour kClear = ORV_RGB(0xFF, 0x00, 0xFF);

// Tests take a snapshot, run frames and compare. They call Frame for a complete update, or
// EraseSprites, CommitSprites and DrawSprites in that order when the state between the passes
// matters.
class Redraw : public redrawtest::RedrawWindow {
protected:
    // Compares the work surface as it is now with an earlier snapshot. The right and bottom bounds
    // are excluded, so 0, 0, 15, 15 covers pixels 0 to 14.
    bool Same(const redrawtest::Pixels& a, int x0, int y0, int x1, int y1) {
        const redrawtest::Pixels now = redrawtest::Snapshot(Work());
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (now.At(x, y) != a.At(x, y)) return false;
        return true;
    }
    // Tells whether a dirty rectangle covers the pixel. Right and bottom edges lie outside, so a
    // rectangle from 5 to 11 covers 10 but not 11.
    bool Marked(int x, int y) {
        for (int i = 0; i < Dirty()->count; ++i) {
            const RECT& r = Dirty()->rects[i];
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
        }
        return false;
    }
};

// A whole frame shows a turned or scaled sprite exactly where its collision mask is solid (within
// its rectangle), and the background everywhere else.
TEST_F(Redraw, TurnedAndScaledSpritesShowTheirMasksOnWholeFrames) {
    for (int depth : {8, 16, 32}) {
        SCOPED_TRACE(depth);
        // The window of the previous depth has to go before MakeWindow builds the next one; the
        // last window is left to the fixture's own TearDown.
        TearDown();
        MakeWindow(depth, 80, 64, 0, 7);
        // A plain background, so that every pixel the sprite shows differs from it.
        const OrvColour ground = ORV_RGB(0, 0, 0);
        Work()->FillRect(0, 0, 80, 64, ground);
        // The fixture's snapshot is taken again, because the fill has replaced what it held. The
        // ground's raw value is read back from it, since the stored value for black depends on the
        // depth.
        background = redrawtest::Snapshot(Work());
        const uint32_t groundValue = background.At(0, 0);
        std::mt19937 rng(99);
        const uint32_t image = AddRandomImage(13, 7, 6, 3, kClear, 3, rng);
        // The image must not hold the ground's value, or solid pixels could look like ground.
        cSurfaceObject bound;
        ASSERT_TRUE(BindImageSurface(&app, static_cast<int>(image), &bound, IMAGE_BIND_IN_PLACE));
        // Flipping the lowest bit gives a value that surely differs from the ground: 0 becomes 1.
        // The changes go through the surface bound in place, as the sprite has to be drawn with
        // them.
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                if (redrawtest::ReadValue(bound.implementation, x, y) == groundValue)
                    redrawtest::WriteValue(bound.implementation, x, y, groundValue ^ 1);
        // Fetched after the pixels are adjusted, so that the mask and the drawn sprite come from
        // the same image.
        const CollisionMask* mask = GetImageMask(&app, static_cast<int>(image), 0);
        ASSERT_NE(mask, nullptr);
        // A mask of one solid pixel. Testing it at x, y against the sprite's mask asks whether the
        // turned and scaled mask covers exactly that point.
        const uint8_t probe[2] = {1, 0};
        Sprite* s = CreateSprite(&window, 40, 32, image, 0, 0, 0, SPRITE_RETAINED, 0);
        ASSERT_NE(s, nullptr);
        // Nine angles with four scales make 36 frames for each depth: quarter turns, slanted
        // angles, one just below a full turn, and scales that enlarge, shrink or stretch unevenly.
        const float angles[] = {0, 30, 45, 90, 180, 270, 359.9f, 12.5f, 200};
        const float scales[][2] = {{1, 1}, {2, 2}, {0.5f, 0.5f}, {1.5f, 0.75f}};
        int shown = 0;
        for (float angle : angles)
            for (const auto& sc : scales) {
                TransformSprite(&window, s, 40, 32, image, sc[0], sc[1], 0, angle, 0);
                // The frame must also remove the shape of the round before. A pixel left over from
                // it would differ from the ground where the new mask is clear, and fail the
                // comparison below.
                Frame();
                // Read after the frame: TransformSprite changes only the new state, and displayed
                // follows when the frame commits it.
                const RECT r = s->displayed.rect;
                const redrawtest::Pixels now = redrawtest::Snapshot(Work());
                for (int y = 0; y < 64; ++y)
                    for (int x = 0; x < 80; ++x) {
                        const bool inRect = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                        const bool hit = TestMaskMaskTransformed(probe, COLLISION_MASK_BITS(mask), x, y, 1, 1, 40, 32,
                                                                 mask->hotSpotX, mask->hotSpotY, mask->width,
                                                                 mask->height, sc[0], sc[1], angle, 0) != 0;
                        const bool seen = now.At(x, y) != groundValue;
                        // The comparison works both ways, so a missing pixel fails just like an
                        // extra one. The rectangle is part of it because the mask test may hit
                        // just outside the area that is drawn.
                        ASSERT_EQ(seen, inRect && hit)
                            << "angle " << angle << " scale " << sc[0] << "," << sc[1] << " at " << x << "," << y;
                        shown += seen;
                    }
            }
        // Without this, a sprite that never appeared and a mask that never hit would agree on
        // every pixel and pass.
        EXPECT_GT(shown, 0);
    }
}

TEST_F(Redraw, RetainedUnchangedSpritesAreLeftAloneAndMarkNothing) {
    MakeWindow(32, 40, 30, 0, 3);
    std::mt19937 rng(1);
    const uint32_t image = AddRandomImage(7, 5, 0, 0, kClear, 0, rng);
    Sprite* kept = CreateSprite(&window, 2, 2, image, 0, 0, 0, SPRITE_RETAINED, 0);
    Sprite* moving = CreateSprite(&window, 20, 20, image, 0, 0, 0, SPRITE_RETAINED, 0);
    Frame();
    // Drops the marks of the first frame, in which both sprites were new, so that the list below
    // comes from the move alone.
    ClearDirtyRects(&window);
    // Painting over the kept sprite shows whether a pass touches it.
    const redrawtest::Pixels before = redrawtest::Snapshot(Work());
    MoveSprite(&window, moving, 25, 20, image);
    Frame();
    // The kept sprite spans x 2 to 8 and y 2 to 6, well inside this area and clear of the moving
    // one, which starts at x 20.
    EXPECT_TRUE(Same(before, 0, 0, 15, 15));
    EXPECT_EQ(kept->flags & (SPRITE_CHANGED | SPRITE_NEIGHBOUR_CHANGED), 0u);
    // The old place starts at x 20 and the new one at 25, so a rectangle starting further left
    // would belong to the kept sprite.
    for (int i = 0; i < Dirty()->count; ++i) EXPECT_GE(Dirty()->rects[i].left, 20);
    // Nothing changed at all: no dirty rectangle.
    ClearDirtyRects(&window);
    Frame();
    EXPECT_EQ(Dirty()->count, 0);
}

TEST_F(Redraw, SpritesOffTheSurfaceSaveNothingAndComeBack) {
    MakeWindow(16, 40, 30, 0, 4);
    std::mt19937 rng(2);
    const uint32_t image = AddRandomImage(6, 6, 0, 0, kClear, 0, rng);
    Sprite* s = CreateSprite(&window, 5, 5, image, 0, 0, 0, SPRITE_RETAINED, 0);
    Frame();
    EXPECT_EQ(s->savedArea.left, 5);
    MoveSprite(&window, s, 100, 5, image);
    Frame();
    // Left and top of -1 mean that nothing is saved. At x 100 the sprite lies wholly outside the
    // 40 pixel wide surface, yet the frame still has to restore its old place.
    EXPECT_EQ(s->savedArea.left, -1);
    EXPECT_EQ(s->savedArea.top, -1);
    EXPECT_TRUE(Same(background, 0, 0, 40, 30));
    MoveSprite(&window, s, 10, 10, image);
    Frame();
    EXPECT_EQ(s->savedArea.left, 10);
    EXPECT_FALSE(Same(background, 10, 10, 16, 16));
    // The changed flag has to be used up by the frame, or the retained sprite would be redrawn
    // each time.
    EXPECT_EQ(s->flags & SPRITE_CHANGED, 0u);
}

TEST_F(Redraw, InvisibleInkIsNeverPainted) {
    MakeWindow(32, 40, 30, 0, 5);
    std::mt19937 rng(3);
    const uint32_t image = AddRandomImage(6, 6, 0, 0, kClear, 0, rng);
    Sprite* s = CreateSprite(&window, 5, 5, image, 0, 0, 0, SPRITE_RETAINED, 0);
    SetSpriteInk(&window, s, SPRITE_INK_TRANSPARENT | INK_SEMITRANSPARENT, 128);
    // Several frames, so that painting on a later pass would show as well as painting on the
    // first.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(Same(background, 0, 0, 40, 30));
    EXPECT_EQ(s->savedArea.left, -1);
    // The list is not cleared anywhere in this test, so creating the sprite and setting its ink
    // may not mark anything either.
    EXPECT_EQ(Dirty()->count, 0);
}

TEST_F(Redraw, HidingRestoresTheBackgroundThenHides) {
    // The first round lets the window keep one background surface for all sprites; the second
    // forbids it, and the sprite has to save what lies under it.
    for (uint16_t store : {uint16_t{0}, uint16_t{DISPLAY_FLAG_NO_BACKGROUND}}) {
        TearDown();
        MakeWindow(8, 40, 30, store, 6);
        std::mt19937 rng(4);
        const uint32_t image = AddRandomImage(6, 6, 0, 0, kClear, 0, rng);
        Sprite* s = CreateSprite(&window, 5, 5, image, 0, 0, 0, SPRITE_RETAINED, 0);
        Frame();
        // Each sprite keeps its own store when the window may not make a background surface.
        cSurfaceObject* madeBackground = window.background;  // the record is packed: read by value
        if (store) {
            EXPECT_EQ(madeBackground, nullptr);
            EXPECT_NE(s->saveSurface, nullptr);
        } else {
            EXPECT_NE(madeBackground, nullptr);
            EXPECT_EQ(s->saveSurface, nullptr);
        }
        ShowSprite(&window, s, 0);
        // Hiding is only requested here. The sprite is still on the surface, and the erase pass
        // needs to know that it must restore the background before the sprite counts as hidden.
        EXPECT_EQ(s->flags & (SPRITE_HIDE_PENDING | SPRITE_HIDDEN), SPRITE_HIDE_PENDING);
        // Cleared so that the marks checked below can only come from the erase pass.
        ClearDirtyRects(&window);
        EraseSprites(&window);
        EXPECT_TRUE(Same(background, 0, 0, 40, 30));
        EXPECT_EQ(s->flags & (SPRITE_HIDE_PENDING | SPRITE_HIDDEN), SPRITE_HIDDEN);
        EXPECT_EQ(s->saveSurface, nullptr);
        // The sprite covers 5 to 10 both ways, so these are its first and last pixels.
        EXPECT_TRUE(Marked(5, 5) && Marked(10, 10));
        CommitSprites(&window);
        DrawSprites(&window);
        EXPECT_TRUE(Same(background, 0, 0, 40, 30));
    }
}

TEST_F(Redraw, DeletedSpritesAreErasedThenFreed) {
    MakeWindow(32, 40, 30, 0, 8);
    std::mt19937 rng(5);
    const uint32_t image = AddRandomImage(6, 6, 0, 0, kClear, 0, rng);
    Sprite* s = CreateSprite(&window, 5, 5, image, 0, 0, 0, 0, 0);
    Frame();
    DeleteSprite(&window, s);
    Frame();
    EXPECT_TRUE(Same(background, 0, 0, 40, 30));
    // The sprite is looked up through the list because s may not be read any more: the frame that
    // erased it also released its record.
    EXPECT_EQ(FirstSpriteOfLayer(&window, -1, 0), nullptr);
}

// Edge smoothing may touch a pixel around the rectangle: it is saved, restored and marked too.
TEST_F(Redraw, SpillingInkSavesAndMarksAPixelAround) {
    MakeWindow(32, 40, 30, 0, 9);
    std::mt19937 rng(6);
    const uint32_t image = AddRandomImage(6, 6, 0, 0, kClear, 2, rng);
    Sprite* s = CreateSprite(&window, 5, 5, image, 0, 0, 0, 0, 0);
    SetSpriteInk(&window, s, SPRITE_INK_TRANSPARENT | SPRITE_INK_ANTIALIAS, 0);
    Frame();
    // The image covers 5 to 10, so its rectangle is 5 to 11. One pixel more on each side makes the
    // saved area 4 to 12, with 12 excluded.
    EXPECT_EQ(s->savedArea.left, 4);
    EXPECT_EQ(s->savedArea.right, 12);
    // Pixel 12 lies just outside the saved area, so the dirty rectangle has to reach at least 13.
    EXPECT_TRUE(Marked(4, 4) && Marked(12, 12));
    MoveSprite(&window, s, 20, 20, image);
    Frame();
    // Covers the old place with its border and stops short of x and y 19, where the border of the
    // new place begins.
    EXPECT_TRUE(Same(background, 0, 0, 18, 18));
}

TEST_F(Redraw, EraseFillAndOwnerDrawnSprites) {
    MakeWindow(16, 40, 30, 0, 10);
    struct Calls {
        static uint32_t ORVANE_CDECL Routine(Sprite* s, int message, uint32_t) {
            ++counts()[message];
            return 0;
        }
        // The counters sit in a function because a local class cannot have static data members.
        // The message number is the index, so it has to stay below 5.
        static int* counts() {
            static int c[5];
            return c;
        }
    };
    // The counters outlive the test, so a repeated run in the same process would otherwise start
    // from the old counts.
    memset(Calls::counts(), 0, 5 * sizeof(int));
    Sprite* owner = CreateOwnerDrawnSprite(&window, 2, 2, 8, 8, 0, 0, 0, SPRITE_OWNER_ERASED, 0, Calls::Routine);
    ASSERT_NE(owner, nullptr);
    Frame();
    Frame();  // not retained: erased and drawn again
    // The first frame saves and draws. The second restores, saves and draws again, which makes two
    // draws, two saves and one restore.
    EXPECT_EQ(Calls::counts()[SPRITE_MSG_DRAW], 2);
    EXPECT_EQ(Calls::counts()[SPRITE_MSG_SAVE], 2);
    EXPECT_EQ(Calls::counts()[SPRITE_MSG_RESTORE], 1);
    DestroySprite(&window, owner);
    EXPECT_EQ(Calls::counts()[SPRITE_MSG_DESTROY], 1);

    std::mt19937 rng(7);
    const uint32_t image = AddRandomImage(6, 6, 0, 0, kClear, 0, rng);
    const OrvColour fill = ORV_RGB(0, 0xFC, 0);  // kept exactly at 16 bits
    Sprite* s = CreateSprite(&window, 20, 20, image, 0, 0, fill, SPRITE_ERASE_FILL, 0);
    Frame();
    MoveSprite(&window, s, 30, 20, image);
    Frame();
    OrvColour got = 0;
    // Pixel 21, 21 was under the sprite at 20, 20 and is clear of its new place from x 30. It has
    // to show the fill colour, not the background that was there before.
    ASSERT_TRUE(Work()->GetPixel(21, 21, &got));
    EXPECT_EQ(got, fill);
}

TEST_F(Redraw, PasteImageDrawsAndMarks) {
    MakeWindow(32, 40, 30, 0, 11);
    std::mt19937 rng(8);
    const uint32_t image = AddRandomImage(6, 4, 2, 1, kClear, 0, rng);
    cSurfaceObject bound;
    ASSERT_TRUE(BindImageSurface(&app, static_cast<int>(image), &bound, IMAGE_BIND_IN_PLACE));
    struct Case {
        uint32_t flags;
        int x, y;       // where the call is asked to draw
        // The hot spot of the image is 2, 1, so a paste at the hot spot of 10, 10 lands at 8, 9.
        // The other two land where they are asked to.
        int left, top;  // where the image lands
    } cases[] = {{0, 10, 10, 10, 10}, {PASTE_AT_HOT_SPOT, 10, 10, 8, 9}, {PASTE_OPAQUE, 20, 20, 20, 20}};
    for (const Case& c : cases) {
        ClearDirtyRects(&window);
        PasteImage(&window, image, c.x, c.y, c.flags);
        ASSERT_EQ(Dirty()->count, 1);
        const RECT r = Dirty()->rects[0];
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
        EXPECT_EQ(r.right, c.left + 6);
        EXPECT_EQ(r.bottom, c.top + 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(redrawtest::ReadValue(Work(), c.left + x, c.top + y),
                          redrawtest::ReadValue(bound.implementation, x, y));
    }
    // The work surface's origin applies.
    window.workSurface->SetOrigin(5, 5);
    ClearDirtyRects(&window);
    PasteImage(&window, image, 5, 5, 0);
    ASSERT_EQ(Dirty()->count, 1);
    // The call's coordinates count from the origin and the dirty list from the surface's corner: 5
    // - 5 gives 0.
    EXPECT_EQ(Dirty()->rects[0].left, 0);
    PasteImage(&window, 999, 5, 5, 0);  // no such image: nothing
    // The count is still the 1 left by the paste before, so the missing image added no rectangle.
    EXPECT_EQ(Dirty()->count, 1);
}

TEST_F(Redraw, SavedAreasComeBackAndAreReleased) {
    MakeWindow(16, 40, 30, 0, 12);
    SavedArea area = {nullptr, {0, 0, 0, 0}};
    // Outside the clip rectangle nothing is saved.
    EXPECT_EQ(SaveArea(&window, &area, 50, 50, 60, 60), -1);
    EXPECT_EQ(area.surface, nullptr);
    ASSERT_EQ(SaveArea(&window, &area, 2, 3, 21, 22), 0);  // inclusive: 20 x 20
    ASSERT_NE(area.surface, nullptr);
    // SaveArea takes inclusive corners but keeps an exclusive rectangle: 21 becomes 22 and 22
    // becomes 23.
    EXPECT_EQ(area.rect.right, 22);
    EXPECT_EQ(area.rect.bottom, 23);
    cSurfaceImplementation* first = area.surface;
    // A smaller area reuses the larger surface, which still holds the first area's pixels.
    Work()->FillRect(0, 0, 40, 30, ORV_RGB(9, 9, 9));
    ASSERT_EQ(SaveArea(&window, &area, 30, 20, 34, 24), 0);
    EXPECT_EQ(area.surface, first);
    // Nothing is drawn between the save and this snapshot, so it holds the same pixels that the
    // saved area should bring back.
    const redrawtest::Pixels saved = redrawtest::Snapshot(Work());
    Work()->FillRect(0, 0, 40, 30, ORV_RGB(200, 0, 0));
    const redrawtest::Pixels painted = redrawtest::Snapshot(Work());
    ClearDirtyRects(&window);
    RestoreArea(&window, &area);
    // Only the 5 x 5 area comes back; the stale rest of the surface stays where it is.
    const redrawtest::Pixels now = redrawtest::Snapshot(Work());
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool in = x >= 30 && x < 35 && y >= 20 && y < 25;
            ASSERT_EQ(now.At(x, y), in ? saved.At(x, y) : painted.At(x, y)) << x << "," << y;
        }
    ASSERT_EQ(Dirty()->count, 1);
    EXPECT_EQ(Dirty()->rects[0].left, 30);
    EXPECT_EQ(Dirty()->rects[0].right, 35);
    // Takes the address of the pointer so that it can null it, which makes a second release
    // harmless. The copy in first may not be used from here on.
    ReleaseObject(&area.surface);
    EXPECT_EQ(area.surface, nullptr);
    ReleaseObject(&area.surface);  // null is ignored
    ReleaseObject(nullptr);
}

TEST_F(Redraw, LayerTable) {
    MakeWindow(32, 20, 20, 0, 13);
    ASSERT_EQ(SetLayerCount(&window, 3), 1);
    for (int i = 0; i < 3; ++i) {
        LayerRecord* l = GetLayer(&window, i);
        ASSERT_NE(l, nullptr);
        // A new table starts out neutral: no effect, and the factors looked at are 1.
        EXPECT_EQ(l->effect, 0u);
        EXPECT_EQ(l->factors[0], 1.0f);
        EXPECT_EQ(l->factors[2], 1.0f);
    }
    // Only indices inside the table are written; a negative one would land in front of it.
    struct Case {
        int index;
        bool written;
    } cases[] = {{-1, false}, {-100, false}, {3, false}, {0, true}, {2, true}};
    for (const Case& c : cases) {
        SetLayerEffect(&window, c.index, INK_ADD, 77, LAYER_FLAG_DIRECT);
        LayerRecord* l = GetLayer(&window, c.index);
        // GetLayer serves as the range check here: it returns null for the same indices that
        // SetLayerEffect has to ignore.
        EXPECT_EQ(l != nullptr, c.written) << c.index;
        if (l) {
            EXPECT_EQ(l->parameter, 77u);
        }
    }
    // Layers 0 and 2 were written on either side of it, so a write at the wrong place would show
    // here.
    EXPECT_EQ(GetLayer(&window, 1)->effect, 0u);
    // A count of zero is valid and drops the table, unlike -1 below, which is refused.
    EXPECT_EQ(SetLayerCount(&window, 0), 1);
    EXPECT_EQ(GetLayer(&window, 0), nullptr);
    void* layers = window.layers;
    EXPECT_EQ(layers, nullptr);
    EXPECT_EQ(SetLayerCount(&window, -1), 0);
    EXPECT_EQ(GetLayer(nullptr, 0), nullptr);
    SetLayerEffect(nullptr, 0, 0, 0, 0);
}

TEST_F(Redraw, NullWindowsAndWindowsWithoutWorkSurfaces) {
    EraseSprites(nullptr);
    CommitSprites(nullptr);
    DrawSprites(nullptr);
    PasteImage(nullptr, 1, 0, 0, 0);
    SavedArea area = {nullptr, {0, 0, 0, 0}};
    // The same -1 that SaveArea returns when the area lies outside the clip rectangle: nothing was
    // saved.
    EXPECT_EQ(SaveArea(nullptr, &area, 0, 0, 1, 1), -1);
    RestoreArea(nullptr, &area);
    MakeWindow(32, 20, 20, 0, 14);
    EXPECT_EQ(SaveArea(&window, nullptr, 0, 0, 1, 1), -1);
}

}  // namespace
