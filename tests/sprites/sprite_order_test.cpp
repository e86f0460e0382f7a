// The drawing order: creation, layer changes and the moves within a layer against a model list,
// and the walking calls against a search of the list.
#include <algorithm>
#include <random>

#include "sprites/sprite_fixture.h"

namespace {

using namespace spritetest;

// Runs the calls that create, destroy and reorder sprites beside a model, a vector of Entry kept
// from back to front, and compares the two. The first three tests pin down single rules by hand.
// The random test makes a call on the window, applies the same change to the model, then has
// ExpectList compare places, keys and orders and ExpectWalks compare the walking calls. A key is
// twice the layer, plus 1 for a sprite without SPRITE_BACK at the time the key is set, so a
// layer's back sprites come before its others.
struct Entry {
    Sprite* sprite;
    int key;
    int order;
};

class SpriteOrder : public SpriteWindow {
protected:
    using Model = std::vector<Entry>;

    // Where a sprite of this key and order goes: after the last entry not sorting after it.
    static size_t PlaceFor(const Model& m, int key, int order) {
        // Scans from the end and stops at the first entry that doesn't sort after the new one, so
        // ties go behind existing equals. With (3,5),(3,5) in the list, a new (3,5) lands at place
        // 2 and a (2,9) at place 0.
        size_t at = m.size();
        while (at > 0 && (m[at - 1].key > key || (m[at - 1].key == key && m[at - 1].order > order))) --at;
        return at;
    }
    static size_t IndexOf(const Model& m, Sprite* s) {
        // Gives m.size() for a sprite that isn't in the model. Callers index with the result
        // unchecked, so the sprite must be present.
        return std::find_if(m.begin(), m.end(), [&](const Entry& e) { return e.sprite == s; }) - m.begin();
    }
    // Moves entry `from` to place `to` (counted before the removal); the orders stay with the places.
    static void MoveKeepingOrders(Model& m, size_t from, size_t to) {
        // Orders belong to places, not sprites, so they are saved before the move and written back
        // after it. A, B, C with orders 1, 4, 7 and A moved from 0 to 3 become B, C, A, still with
        // 1, 4, 7.
        std::vector<int> orders;
        for (const Entry& e : m) orders.push_back(e.order);
        Entry e = m[from];
        m.erase(m.begin() + from);
        // Erasing the entry shifts the places after it down by one, so a target beyond it must
        // drop by one too.
        m.insert(m.begin() + (to > from ? to - 1 : to), e);
        for (size_t i = 0; i < m.size(); ++i) m[i].order = orders[i];
    }
    // The first and last index of the entries with this key.
    static std::pair<size_t, size_t> KeyRange(const Model& m, int key) {
        // Without a matching entry the result is {m.size(), 0}, which is no usable range; the
        // caller passes the key of an entry it has just found.
        size_t first = m.size(), last = 0;
        for (size_t i = 0; i < m.size(); ++i) {
            if (m[i].key != key) continue;
            first = std::min(first, i);
            last = i;
        }
        return {first, last};
    }

    void ExpectList(const Model& m) {
        const std::vector<Sprite*> list = List();
        ASSERT_EQ(list.size(), m.size());
        for (size_t i = 0; i < m.size(); ++i) {
            ASSERT_EQ(list[i], m[i].sprite) << "place " << i;
            ASSERT_EQ(list[i]->layerKey, m[i].key) << "place " << i;
            ASSERT_EQ(list[i]->order, m[i].order) << "place " << i;
            // The division drops the back bit: keys 2 and 3 are both layer 1.
            ASSERT_EQ(GetSpriteLayer(&window, list[i]), m[i].key / 2);
            if (i) {
                ASSERT_FALSE(IsSpriteBehind(&window, list[i], list[i - 1])) << "unsorted at " << i;
            }
        }
    }

    // Every walking call against a search of the list.
    void ExpectWalks(const Model& m) {
        for (int layer = -1; layer < 4; ++layer) {
            for (int back = 0; back < 2; ++back) {
                Sprite *first = nullptr, *last = nullptr;
                for (const Entry& e : m) {
                    // Layer -1 takes in the whole list and ignores back. For a real layer the key
                    // decides, not the sprite's current flag, so a sprite whose back flag was
                    // flipped by hand still counts under its old key.
                    if (layer != -1 && e.key != layer * 2 + (back ? 0 : 1)) continue;
                    if (!first) first = e.sprite;
                    last = e.sprite;
                }
                ASSERT_EQ(FirstSpriteOfLayer(&window, layer, back), first) << layer << " " << back;
                ASSERT_EQ(LastSpriteOfLayer(&window, layer, back), last) << layer << " " << back;
            }
        }
        for (size_t i = 0; i < m.size(); ++i) {
            for (int options = 0; options < 4; ++options) {
                const bool back = options & 1;
                // Unlike the first and last calls, stepping goes by the live SPRITE_BACK flag,
                // which can disagree with the key.
                auto matches = [&](size_t j) { return ((m[j].sprite->flags & SPRITE_BACK) != 0) == back; };
                Sprite *next = nullptr, *previous = nullptr;
                // Option 2 looks only at the directly adjacent entry, which must match both flag
                // and key; otherwise the answer is null. Without it the search passes over entries
                // that don't match and crosses layers.
                if (options & 2) {
                    if (i + 1 < m.size() && matches(i + 1) && m[i + 1].key == m[i].key) next = m[i + 1].sprite;
                    if (i > 0 && matches(i - 1) && m[i - 1].key == m[i].key) previous = m[i - 1].sprite;
                } else {
                    for (size_t j = i + 1; j < m.size() && !next; ++j) next = matches(j) ? m[j].sprite : nullptr;
                    for (size_t j = i; j-- > 0 && !previous;) previous = matches(j) ? m[j].sprite : nullptr;
                }
                ASSERT_EQ(NextSprite(&window, m[i].sprite, options), next) << i << " options " << options;
                ASSERT_EQ(PreviousSprite(&window, m[i].sprite, options), previous) << i << " options " << options;
            }
        }
    }
};

TEST_F(SpriteOrder, EqualLayerAndOrderKeepCreationOrder) {
    Sprite* a = CreateSprite(&window, 0, 0, 0, 1, 5, 0, 0, 0);
    Sprite* b = CreateSprite(&window, 0, 0, 0, 1, 5, 0, 0, 0);
    Sprite* back = CreateSprite(&window, 0, 0, 0, 1, 9, 0, SPRITE_BACK, 0);
    Sprite* low = CreateSprite(&window, 0, 0, 0, 0, 50, 0, 0, 0);
    // The key outranks the order: low has order 50 but key 1, and back has order 9 but key 2, so
    // both precede a and b with key 3 and order 5.
    EXPECT_EQ(List(), (std::vector<Sprite*>{low, back, a, b}));
    EXPECT_EQ(back->layerKey, 2);
    EXPECT_EQ(a->layerKey, 3);
    EXPECT_FALSE(IsSpriteBehind(&window, a, b));  // same key and order: neither sorts first
    EXPECT_FALSE(IsSpriteInFront(&window, a, b));
    EXPECT_TRUE(IsSpriteInFront(&window, a, back));
}

TEST_F(SpriteOrder, LayerChangesGiveTheNextOrderOrOne) {
    Sprite* a = CreateSprite(&window, 0, 0, 0, 1, 7, 0, SPRITE_RETAINED, 0);
    Sprite* b = CreateSprite(&window, 0, 0, 0, 1, 3, 0, 0, 0);
    // The changed mark is cleared first, so that the check below can tell that setting the same
    // layer doesn't raise it.
    SetSpriteFlags(&window, a, a->flags & ~SPRITE_CHANGED);
    SetSpriteLayer(&window, a, 1);  // the current layer: nothing at all
    EXPECT_EQ(a->order, 7);
    EXPECT_EQ(a->flags & SPRITE_CHANGED, 0u);
    EXPECT_EQ(List(), (std::vector<Sprite*>{b, a}));
    SetSpriteLayer(&window, a, 4);  // first of its new layer
    EXPECT_EQ(a->order, 1);
    EXPECT_NE(a->flags & SPRITE_CHANGED, 0u);
    SetSpriteLayer(&window, b, 4);
    EXPECT_EQ(b->order, 2);
    EXPECT_EQ(List(), (std::vector<Sprite*>{a, b}));
}

TEST_F(SpriteOrder, MovesBetweenLayersDoNothing) {
    Sprite* a = CreateSprite(&window, 0, 0, 0, 1, 1, 0, 0, 0);
    Sprite* b = CreateSprite(&window, 0, 0, 0, 2, 1, 0, 0, 0);
    MoveSpriteBehind(&window, b, a);
    MoveSpriteInFront(&window, a, b);
    SwapSprites(&window, a, b);
    EXPECT_EQ(List(), (std::vector<Sprite*>{a, b}));
    EXPECT_EQ(a->layerKey, 3);
    EXPECT_EQ(b->layerKey, 5);
}

TEST_F(SpriteOrder, RandomMovesFollowTheModel) {
    std::mt19937 rng(5);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Model m;
    for (int step = 0; step < 1500; ++step) {
        // Below three sprites the step only creates, so the other operations find a sprite to work
        // on. Both picks may be the same sprite.
        const int op = m.size() < 3 ? 0 : pick(0, 8);
        Sprite* s = m.empty() ? nullptr : m[pick(0, int(m.size()) - 1)].sprite;
        Sprite* other = m.empty() ? nullptr : m[pick(0, int(m.size()) - 1)].sprite;
        switch (op) {
            case 0: {
                // The limit of 40 stays under the fixture's 64 pool slots, so creation must
                // succeed.
                if (m.size() >= 40) break;
                const int layer = pick(0, 3), order = pick(0, 4);
                const uint32_t flags = pick(0, 1) ? SPRITE_BACK : 0;
                Sprite* made = CreateSprite(&window, 0, 0, 0, layer, order, 0, flags, 0);
                ASSERT_NE(made, nullptr);
                const int key = layer * 2 + (flags ? 0 : 1);
                m.insert(m.begin() + PlaceFor(m, key, order), {made, key, order});
                break;
            }
            case 1: {
                const int layer = pick(0, 3);
                // The key is built from the flag as it is now. After a flip by hand, setting the
                // layer the sprite is already in therefore changes its key and moves it.
                const int key = layer * 2 + ((s->flags & SPRITE_BACK) ? 0 : 1);
                SetSpriteLayer(&window, s, layer);
                size_t i = IndexOf(m, s);
                if (key == m[i].key) break;
                Entry e = m[i];
                m.erase(m.begin() + i);
                size_t at = 0;
                for (size_t j = 0; j < m.size(); ++j) {
                    if (m[j].key <= key) at = j + 1;
                }
                e.key = key;
                // The sprite goes last within its new key and takes the order after its
                // predecessor's: 4 gives 5, and an empty key starts at 1.
                e.order = at > 0 && m[at - 1].key == key ? m[at - 1].order + 1 : 1;
                m.insert(m.begin() + at, e);
                break;
            }
            case 2:
            case 3: {
                const bool back = op == 2;
                back ? MoveSpriteToBack(&window, s) : MoveSpriteToFront(&window, s);
                const size_t i = IndexOf(m, s);
                const auto range = KeyRange(m, m[i].key);
                MoveKeepingOrders(m, i, back ? range.first : range.second + 1);
                break;
            }
            case 4: {
                SwapSprites(&window, s, other);
                const size_t i = IndexOf(m, s), j = IndexOf(m, other);
                if (i == j || m[i].key != m[j].key) break;
                std::swap(m[i].sprite, m[j].sprite);  // places and orders exchanged
                break;
            }
            case 5:
            case 6: {
                const bool behind = op == 5;
                behind ? MoveSpriteBehind(&window, s, other) : MoveSpriteInFront(&window, s, other);
                const size_t i = IndexOf(m, s), j = IndexOf(m, other);
                // A move happens only if the sprite is on the wrong side of the other. In A, B, C,
                // putting C behind A gives C, A, B, while putting A behind C changes nothing.
                if (m[i].key != m[j].key || (behind ? j >= i : j <= i)) break;
                MoveKeepingOrders(m, i, behind ? j : j + 1);
                break;
            }
            case 7: {
                // The back flag changed by hand keeps the key: walks follow the flag.
                SetSpriteFlags(&window, s, s->flags ^ SPRITE_BACK);
                break;
            }
            default:
                DestroySprite(&window, s);
                m.erase(m.begin() + IndexOf(m, s));
                break;
        }
        ExpectList(m);
        ExpectWalks(m);
        // A failed ASSERT in the helpers leaves only the helper, so the loop has to stop itself
        // before the model and list drift further apart.
        if (HasFailure()) FAIL() << "step " << step << ", operation " << op;
    }
}

}  // namespace
