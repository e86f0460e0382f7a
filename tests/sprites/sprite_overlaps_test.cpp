// Overlap lists and dependency marking against a brute-force model: after every change the
// changed sprite's neighbours are exactly the sprites overlapping the union of its two
// rectangles, and the marked sprites are exactly those reached through retained, unmarked ones.
#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "sprites/sprite_fixture.h"

namespace {

using namespace spritetest;

// Checks which sprites the window lists as overlapping and which it marks for redrawing when a
// neighbour changes. The fixture keeps a symmetric map of neighbours: Update refreshes it for one
// changed sprite, Mark spreads the neighbour mark through it over a snapshot of the flags, and
// ExpectModel compares both with the real records. Update has to run before Mark, which follows
// the refreshed map. The last test uses ordered vectors instead, so that the order of the lists is
// checked as well. Marking passes over a sprite that has one of the flags in kMarked.
constexpr uint32_t kMarked = SPRITE_CHANGED | SPRITE_HIDDEN | SPRITE_FROZEN | SPRITE_NEIGHBOUR_CHANGED;

bool Overlap(const RECT& a, const RECT& b) {
    // The strict comparisons leave out the right and bottom edges, so 0..10 and 10..20 don't
    // overlap. An empty rectangle strictly inside another still counts as overlapping.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

class SpriteOverlaps : public SpriteWindow {
protected:
    using Flags = std::map<Sprite*, uint32_t>;

    // The neighbours the changed sprite must have now.
    void Update(Sprite* x) {
        // The union also covers the ground between the old and the new place: displayed at 0..10
        // and now at 20..30 gives 0..30, so a sprite at 12..18 becomes a neighbour though neither
        // rectangle touches it. The rectangles are read from the record, so this must run after
        // the call under test.
        const RECT u = {std::min(x->displayed.rect.left, x->newState.rect.left),
                        std::min(x->displayed.rect.top, x->newState.rect.top),
                        std::max(x->displayed.rect.right, x->newState.rect.right),
                        std::max(x->displayed.rect.bottom, x->newState.rect.bottom)};
        for (Sprite* s : sprites) {
            if (s == x) continue;
            // The other sprite's two rectangles are tested separately, not as a union. The result
            // can thus depend on which of the two was updated last, which is why the map is
            // carried along and not rebuilt from scratch.
            if (Overlap(u, s->displayed.rect) || Overlap(u, s->newState.rect)) {
                pairs[x].insert(s);
                pairs[s].insert(x);
            } else {
                pairs[x].erase(s);
                pairs[s].erase(x);
            }
        }
    }
    // Dependency marking from the given sprites, on the flags as they were before the call.
    void Mark(Flags& flags, std::vector<Sprite*> pending) {
        while (!pending.empty()) {
            Sprite* current = pending.back();
            pending.pop_back();
            for (Sprite* n : pairs[current]) {
                // A sprite that isn't retained or already has a mark is neither marked nor passed
                // through: in a chain A, B, C with B not retained, a change of A doesn't reach C.
                if (!(flags[n] & SPRITE_RETAINED) || (flags[n] & kMarked)) continue;
                // Marking before queueing means a sprite is queued at most once, so circles of
                // neighbours come to an end.
                flags[n] |= SPRITE_NEIGHBOUR_CHANGED;
                pending.push_back(n);
            }
        }
    }
    Flags Snapshot() {
        Flags f;
        for (Sprite* s : sprites) f[s] = s->flags;
        return f;
    }
    void ExpectModel(const Flags& expected, Sprite* exempt) {
        for (Sprite* s : sprites) {
            std::set<Sprite*> listed;
            for (int i = 0; i < s->overlaps.count; ++i) listed.insert(static_cast<Sprite*>(s->overlaps.storage[i]));
            // The set swallows duplicates, so a neighbour listed twice shows up as a count larger
            // than the set.
            ASSERT_EQ(static_cast<size_t>(s->overlaps.count), listed.size()) << "a neighbour listed twice";
            ASSERT_EQ(listed, pairs[s]) << "neighbours of sprite " << s->userData;
            ASSERT_EQ(s->flags & SPRITE_SCRATCH, 0u);
            // The changed sprite's own flags aren't modelled, and Mark may even have marked it by
            // way of a neighbour. With a null exempt the flags of all sprites are compared.
            if (s != exempt) {
                ASSERT_EQ(s->flags, expected.at(s)) << "flags of sprite " << s->userData;
            }
        }
    }

    std::vector<Sprite*> sprites;
    // Kept symmetric: if a is in b's set, b is in a's.
    std::map<Sprite*, std::set<Sprite*>> pairs;
};

TEST_F(SpriteOverlaps, TouchingRectanglesAreNoNeighbours) {
    const uint32_t image = AddTestImage(10, 10, 0, 0);
    Sprite* a = CreateSprite(&window, 0, 0, image, 0, 0, 0, 0, 0);
    Sprite* b = CreateSprite(&window, 10, 0, image, 0, 0, 0, 0, 0);  // a's right edge is b's left
    Sprite* c = CreateSprite(&window, 0, 10, image, 0, 0, 0, 0, 0);
    EXPECT_EQ(a->overlaps.count, 0);
    EXPECT_EQ(b->overlaps.count, 0);
    EXPECT_EQ(c->overlaps.count, 0);
    // Columns 9..19 against 0..10 share column 9.
    MoveSprite(&window, b, 9, 0, image);  // one pixel in common
    ASSERT_EQ(b->overlaps.count, 1);
    EXPECT_EQ(b->overlaps.storage[0], a);
    EXPECT_EQ(a->overlaps.PointerArrayFind(b), 0);
    DestroySprite(&window, b);
    EXPECT_EQ(a->overlaps.count, 0);
}

TEST_F(SpriteOverlaps, RandomChangesFollowTheModel) {
    std::mt19937 rng(3);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
    const uint32_t images[] = {AddTestImage(8, 6, 2, 3), AddTestImage(5, 12, 0, 11), AddTestImage(14, 4, 7, 2)};
    uint32_t id = 0;
    for (int step = 0; step < 2500; ++step) {
        // Redrawn sprites lose their marks; some keep them, as sprites passed over do.
        for (Sprite* s : sprites) {
            if (chance(0.6)) s->flags &= ~(SPRITE_CHANGED | SPRITE_NEIGHBOUR_CHANGED);
        }
        Sprite* x = sprites.empty() ? nullptr : sprites[pick(0, int(sprites.size()) - 1)];
        const int op = sprites.size() < 4 ? 0 : pick(0, 10);
        // Taken after the marks were thinned out and before the call, because marking depends on
        // the flags the call found.
        Flags flags = Snapshot();
        const int px = pick(0, 60), py = pick(0, 40);
        const uint32_t image = images[pick(0, 2)];
        switch (op) {
            case 0: {
                if (sprites.size() >= 30) break;
                uint32_t f = (chance(0.7) ? SPRITE_RETAINED : 0) | (chance(0.1) ? SPRITE_HIDDEN : 0);
                Sprite* s = CreateSprite(&window, px, py, image, pick(0, 2), 0, 0, f, ++id);
                ASSERT_NE(s, nullptr);
                sprites.push_back(s);
                Update(s);
                // The new sprite isn't in the snapshot, and looking it up there would yield flags
                // of 0.
                flags[s] = s->flags;
                // A hidden sprite still gets its neighbours, but it doesn't mark them.
                if ((f & SPRITE_RETAINED) && !(f & SPRITE_HIDDEN)) Mark(flags, {s});
                x = s;
                break;
            }
            case 1:
            case 2:
            case 3: {
                // Copied because the call overwrites newState; the comparisons below need the old
                // scale and angle to recognise a call that changed nothing and so must leave lists
                // and marks alone.
                const SpriteGeometry before = x->newState;
                const bool moves = px != x->newState.x || py != x->newState.y || image != x->newImage;
                if (op == 1) MoveSprite(&window, x, px, py, image);
                if (op == 2) ScaleSprite(&window, x, pick(1, 8) * 0.25f, pick(1, 8) * 0.25f, FALSE);
                if (op == 3) RotateSprite(&window, x, static_cast<float>(pick(0, 3) * 37), FALSE);
                if (op == 1 && !moves) break;
                if (op == 2 && before.xScale == x->newState.xScale && before.yScale == x->newState.yScale) break;
                if (op == 3 && before.angle == x->newState.angle) break;
                Update(x);
                // A frozen sprite still marks its neighbours when it moves, scales or turns; the
                // ink change below is held back by the frozen flag as well.
                if (!(flags[x] & SPRITE_HIDDEN)) Mark(flags, {x});
                break;
            }
            case 4:
                SetSpriteInk(&window, x, pick(0, 1) ? SPRITE_INK_TRANSPARENT : 0, 0);
                Update(x);
                if (!(flags[x] & (SPRITE_HIDDEN | SPRITE_FROZEN))) Mark(flags, {x});
                break;
            case 5: {
                // The redraw: the new state becomes the displayed one, the lists stay.
                for (Sprite* s : sprites) {
                    if (s->flags & SPRITE_CHANGED) s->displayed = s->newState;
                }
                x = nullptr;
                break;
            }
            case 6: {
                RECT area = {px, py, pick(0, 60), pick(0, 40)};  // in any order
                // With SPRITE_STATE_AREA the sprite argument carries a pointer to a rectangle
                // instead.
                SetSpriteState(&window, reinterpret_cast<Sprite*>(&area), SPRITE_STATE_AREA);
                const RECT ordered = {std::min(area.left, area.right), std::min(area.top, area.bottom),
                                      std::max(area.left, area.right), std::max(area.top, area.bottom)};
                // Sprites touching the area are marked themselves and then spread the mark. Those
                // already reached by an earlier spread are skipped, so the order of this loop
                // doesn't affect the result.
                for (Sprite* s : sprites) {
                    if (!(flags[s] & SPRITE_RETAINED) || (flags[s] & kMarked)) continue;
                    if (!Overlap(ordered, s->displayed.rect) && !Overlap(ordered, s->newState.rect)) continue;
                    flags[s] |= SPRITE_NEIGHBOUR_CHANGED;
                    Mark(flags, {s});
                }
                x = nullptr;
                break;
            }
            case 7: {
                const bool show = chance(0.5);
                if (chance(0.5)) x->savedArea = {px, py, px + 1, py + 1};  // as if drawn
                flags[x] = x->flags;
                // A left and top of -1 together stand for a sprite not drawn yet.
                const bool drawn = !(x->savedArea.left == -1 && x->savedArea.top == -1);
                ShowSprite(&window, x, show);
                const bool wasHidden = flags[x] & SPRITE_HIDDEN;
                // Showing a retained sprite marks its neighbours even if it was visible before.
                // Hiding does so only if it was visible and had been drawn, as otherwise nothing
                // on the surface has to be uncovered.
                if ((show || (!wasHidden && drawn)) && (flags[x] & SPRITE_RETAINED)) Mark(flags, {x});
                break;
            }
            case 8:
                // The sprite is only flagged here; it keeps its record and its neighbours, so the
                // model keeps it too.
                DeleteSprite(&window, x);
                EXPECT_EQ(x->flags & (SPRITE_DELETE_PENDING | SPRITE_CHANGED | SPRITE_COLLIDABLE),
                          SPRITE_DELETE_PENDING | SPRITE_CHANGED);
                if ((flags[x] & SPRITE_RETAINED) && !(flags[x] & SPRITE_HIDDEN)) {
                    EXPECT_EQ(x->flags & SPRITE_RETAINED, 0u);
                    Mark(flags, {x});
                }
                break;
            case 9:
                // Flipped directly in the record, to vary which sprites stop the marking in later
                // steps.
                x->flags ^= chance(0.5) ? SPRITE_FROZEN : SPRITE_RETAINED;
                flags[x] = x->flags;
                break;
            default: {
                DestroySprite(&window, x);
                sprites.erase(std::find(sprites.begin(), sprites.end(), x));
                for (auto& p : pairs) p.second.erase(x);
                pairs.erase(x);
                flags.erase(x);
                // Nothing is exempt after a destroy: the remaining sprites must have the flags of
                // the snapshot, so destroying marks no neighbour.
                x = nullptr;
                break;
            }
        }
        ExpectModel(flags, x);
        if (HasFailure()) FAIL() << "step " << step << ", operation " << op;
    }
}

// The lists themselves, order included, against a walk of the whole list as the update is
// defined: over a large field, with sprites of every size from a few pixels to wider than the
// window, some far away, and the list reordered between moves.
TEST_F(SpriteOverlaps, ListsMatchAWalkOfTheWholeList) {
    std::mt19937 rng(11);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const uint32_t images[] = {AddTestImage(8, 6, 2, 3), AddTestImage(32, 32, 16, 16), AddTestImage(129, 20, 0, 0),
                               AddTestImage(700, 30, 350, 15), AddTestImage(64, 64, 0, 0)};
    std::map<Sprite*, std::vector<Sprite*>> lists;
    // Removal fills the gap with the last element: A, B, C without A becomes C, B. The real lists
    // must show the same order.
    auto drop = [&](std::vector<Sprite*>& list, Sprite* value) {
        auto at = std::find(list.begin(), list.end(), value);
        ASSERT_NE(at, list.end());
        *at = list.back();
        list.pop_back();
    };
    auto update = [&](Sprite* x) {
        const RECT u = {std::min(x->displayed.rect.left, x->newState.rect.left),
                        std::min(x->displayed.rect.top, x->newState.rect.top),
                        std::max(x->displayed.rect.right, x->newState.rect.right),
                        std::max(x->displayed.rect.bottom, x->newState.rect.bottom)};
        // Starts as the old neighbours; those found again are taken out, so what is left at the
        // end no longer overlaps.
        std::set<Sprite*> marked(lists[x].begin(), lists[x].end());
        // The walk runs from back to front, so new neighbours are appended in drawing order.
        for (Sprite* s : List()) {
            if (s == x || !(Overlap(u, s->displayed.rect) || Overlap(u, s->newState.rect))) continue;
            if (!marked.erase(s)) {
                lists[x].push_back(s);
                lists[s].push_back(x);
            }
        }
        // Going downwards, the element moved into a gap has already been looked at. From A, B, C
        // with A and C to go: C is dropped, B stays, then B takes A's place.
        for (int i = int(lists[x].size()) - 1; i >= 0; --i) {
            Sprite* s = lists[x][size_t(i)];
            if (!marked.count(s)) continue;
            lists[x][size_t(i)] = lists[x].back();
            lists[x].pop_back();
            drop(lists[s], x);
        }
    };
    auto place = [&] {
        // Mostly on a 2000 x 1500 field, now and then very far out.
        if (pick(0, 30) == 0) return std::pair{pick(-1000000, 1000000), pick(-1000000, 1000000)};
        return std::pair{pick(-100, 2000), pick(-100, 1500)};
    };
    for (int step = 0; step < 4000; ++step) {
        const int op = sprites.size() < 10 ? 0 : pick(0, 9);
        Sprite* x = sprites.empty() ? nullptr : sprites[size_t(pick(0, int(sprites.size()) - 1))];
        const auto [px, py] = place();
        const uint32_t image = images[pick(0, 4)];
        if (op == 0) {
            if (sprites.size() >= 60) continue;
            Sprite* s = CreateSprite(&window, px, py, image, pick(0, 3), pick(0, 2), 0, SPRITE_RETAINED, 0);
            ASSERT_NE(s, nullptr);
            sprites.push_back(s);
            lists[s];
            update(s);
        } else if (op <= 3) {
            // Small steps, as sprites mostly move.
            const int nx = pick(0, 3) ? x->newState.x + pick(-40, 40) : px;
            const int ny = pick(0, 3) ? x->newState.y + pick(-40, 40) : py;
            // An unchanged move leaves the lists as they are, even if a redraw has made some
            // entries out of date; running the model's update here would drop those.
            if (nx == x->newState.x && ny == x->newState.y && image == x->newImage) continue;
            MoveSprite(&window, x, nx, ny, image);
            update(x);
        } else if (op == 4) {
            const float scale = float(pick(0, 16)) * 0.25f;
            if (scale == x->newState.xScale && scale == x->newState.yScale) continue;
            ScaleSprite(&window, x, scale, scale, FALSE);
            update(x);
        } else if (op == 5) {
            for (Sprite* s : sprites) {
                // Only the rectangles change. Neighbours that no longer overlap stay listed until
                // one of the two is updated again.
                if (s->flags & SPRITE_CHANGED) s->displayed = s->newState;
                s->flags &= ~(SPRITE_CHANGED | SPRITE_NEIGHBOUR_CHANGED);
            }
        } else if (op == 6) {
            SetSpriteLayer(&window, x, pick(0, 3));  // reorders the list; the lists stay
        } else if (op == 7) {
            Sprite* y = sprites[size_t(pick(0, int(sprites.size()) - 1))];
            if (pick(0, 1)) {
                SwapSprites(&window, x, y);
            } else {
                MoveSpriteToFront(&window, x);
            }
        } else if (op == 8) {
            // A caller's flag word with the scratch mark: the next update clears it everywhere.
            SetSpriteFlags(&window, x, x->flags | SPRITE_SCRATCH);
            Sprite* y = sprites[size_t(pick(0, int(sprites.size()) - 1))];
            // One pixel to the side is enough to make this a real move, which an unchanged
            // position wouldn't be.
            MoveSprite(&window, y, y->newState.x + 1, y->newState.y, y->newImage);
            update(y);
        } else {
            // Has to come before the erase, since x's own list tells which lists still hold x.
            for (Sprite* n : lists[x]) drop(lists[n], x);
            lists.erase(x);
            DestroySprite(&window, x);
            sprites.erase(std::find(sprites.begin(), sprites.end(), x));
        }
        for (Sprite* s : sprites) {
            std::vector<Sprite*> actual;
            for (int i = 0; i < s->overlaps.count; ++i) actual.push_back(static_cast<Sprite*>(s->overlaps.storage[i]));
            // Vectors compare element by element, so a right set of neighbours in the wrong order
            // fails too.
            ASSERT_EQ(actual, lists[s]) << "step " << step << ", operation " << op;
            ASSERT_EQ(s->flags & SPRITE_SCRATCH, 0u) << "step " << step << ", operation " << op;
        }
    }
}

}  // namespace
