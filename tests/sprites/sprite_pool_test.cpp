// The sprite pool against a model of its blocks: first fit in address order, splitting, merging
// on release, and a pool of N slots holding N - 1 sprites.
#include <algorithm>
#include <random>

#include "sprites/sprite_fixture.h"

namespace {

using namespace spritetest;

// The bytes a block occupies once a sprite lives in it. A pool of N slots offers 192 * N - 20
// bytes to its blocks, so the last slot is 20 bytes short and holds no sprite.
constexpr int kSlot = 192;

struct Block {
    int offset;  // from the pool's start
    // Also the distance to the next block: offset + size is where the following block starts.
    int size;
    bool free;
};

// The blocks as the pool should hold them.
class PoolModel {
public:
    explicit PoolModel(int slots) {
        // Four slots give one free block of 748 bytes at offset 16, ending at 764, where the real
        // chain has to show a block size of zero. With no slots the model stays empty and Take
        // returns -1 at once.
        if (slots >= 1) blocks.push_back({16, kSlot * slots - 20, true});
    }
    // The offset of the new slot, -1 when none fits.
    int Take() {
        for (size_t i = 0; i < blocks.size(); ++i) {
            Block& b = blocks[i];
            if (!b.free || b.size < kSlot) continue;
            // A remainder of 20 bytes or less stays with the block. Three slots start with 556
            // bytes, which split into 192 and 364, then 192 and 172; the last 172 are too small to
            // take. A released block of 192 leaves 0 and is reused whole.
            if (b.size - kSlot > 20) {
                // Inserting may move the vector's storage and leave b dangling. The new block is
                // built from b before that happens, and the lines after it go through blocks[i].
                blocks.insert(blocks.begin() + i + 1, {b.offset + kSlot, b.size - kSlot, true});
                blocks[i].size = kSlot;
            }
            blocks[i].free = false;
            return blocks[i].offset;
        }
        return -1;
    }
    void Give(int offset) {
        auto it = std::find_if(blocks.begin(), blocks.end(), [&](const Block& b) { return b.offset == offset; });
        ASSERT_NE(it, blocks.end());
        size_t i = it - blocks.begin();
        blocks[i].free = true;
        // The following block is merged first, because erasing it leaves i valid for the merge
        // with the one before. Releasing 192 bytes at 208 between free blocks at 16 and 400 gives
        // 384 at 208, then 576 at 16 if each neighbour has 192.
        if (i + 1 < blocks.size() && blocks[i + 1].free) {
            blocks[i].size += blocks[i + 1].size;
            blocks.erase(blocks.begin() + i + 1);
        }
        if (i > 0 && blocks[i - 1].free) {
            blocks[i - 1].size += blocks[i].size;
            blocks.erase(blocks.begin() + i);
        }
    }
    std::vector<Block> blocks;
};

class SpritePool : public SpriteWindow {
protected:
    // Read from the window on each call, since ReplacePool can put another pool in place during a
    // test.
    char* Base() { return static_cast<char*>(window.spritePool); }
    int Offset(const void* p) { return static_cast<int>(static_cast<const char*>(p) - Base()); }

    // Reads the chain of blocks and checks the free list and the sprite list against it.
    void ExpectPool(const PoolModel& model, const std::vector<Sprite*>& live) {
        std::vector<Block> chain;
        int previous = 0;
        // The walk starts 16 bytes into the pool and steps by each block's own size until it meets
        // a size of zero.
        for (Sprite* b = reinterpret_cast<Sprite*>(Base() + 16); b->blockSize;
             b = reinterpret_cast<Sprite*>(reinterpret_cast<char*>(b) + b->blockSize)) {
            ASSERT_EQ(b->previousBlockSize, previous) << "block at " << Offset(b);
            ASSERT_TRUE(b->listNumber == 1 || b->listNumber == 2) << "block at " << Offset(b);
            chain.push_back({Offset(b), b->blockSize, b->listNumber == 1});
            previous = b->blockSize;
            // Stops the walk if damaged sizes never lead to the closing zero.
            ASSERT_LT(chain.size(), 1000u);
        }
        // The counts must agree before the loop below indexes both vectors with one index.
        ASSERT_EQ(chain.size(), model.blocks.size());
        for (size_t i = 0; i < chain.size(); ++i) {
            EXPECT_EQ(chain[i].offset, model.blocks[i].offset) << i;
            EXPECT_EQ(chain[i].size, model.blocks[i].size) << i;
            EXPECT_EQ(chain[i].free, model.blocks[i].free) << i;
        }
        // The free list: every free block once, in address order, linked both ways.
        std::vector<int> freeOffsets, listed;
        for (const Block& b : model.blocks) {
            if (b.free) freeOffsets.push_back(b.offset);
        }
        Sprite* last = nullptr;
        for (Sprite* f = Head()->freeFirst; f; f = f->next) {
            ASSERT_EQ(f->previous, last);
            listed.push_back(Offset(f));
            last = f;
            // A list that loops back on itself ends here instead of running forever.
            ASSERT_LE(listed.size(), freeOffsets.size());
        }
        // When no block is free, last is still null, so the tail pointer has to be null as well.
        EXPECT_EQ(Head()->freeLast, last);
        EXPECT_EQ(listed, freeOffsets);
        // The sprite list holds exactly the live sprites, in creation order here (one layer).
        last = nullptr;
        std::vector<Sprite*> sprites;
        for (Sprite* s = Head()->first; s; s = s->next) {
            ASSERT_EQ(s->previous, last);
            sprites.push_back(s);
            last = s;
            ASSERT_LE(sprites.size(), live.size());
        }
        EXPECT_EQ(Head()->last, last);
        EXPECT_EQ(sprites, live);
    }
};

TEST_F(SpritePool, HoldsOneSpriteFewerThanItsSlots) {
    for (int slots : {0, 1, 2, 3, 5}) {
        ASSERT_EQ(ReplacePool(&window, slots), 1);
        // The assertion in the loop body also bounds it, so a pool that never fills up cannot hang
        // the test.
        int made = 0;
        while (CreateSprite(&window, 0, 0, 0, 0, 0, 0, 0, 0)) ASSERT_LE(++made, slots);
        EXPECT_EQ(made, std::max(slots - 1, 0)) << slots << " slots";
        if (slots == 3) {
            // After destroying one the next creation succeeds again.
            DestroySprite(&window, Head()->first);
            EXPECT_NE(CreateSprite(&window, 0, 0, 0, 0, 0, 0, 0, 0), nullptr);
            EXPECT_EQ(CreateSprite(&window, 0, 0, 0, 0, 0, 0, 0, 0), nullptr);
        }
    }
}

TEST_F(SpritePool, RandomCreateAndDestroyFollowTheModel) {
    // The fixed seed repeats the same steps on each run with the same library, so a reported step
    // can be reached again.
    std::mt19937 rng(11);
    for (int slots : {4, 9, 16}) {
        ASSERT_EQ(ReplacePool(&window, slots), 1);
        PoolModel model(slots);
        std::vector<Sprite*> live;  // in creation order, which is list order with equal layer and order
        ExpectPool(model, live);
        for (int step = 0; step < 600; ++step) {
            // Creation is slightly favoured, which drives the pool to full and exercises refusals.
            // An empty list forces a creation, because live.size() - 1 below would wrap around.
            if (live.empty() || std::bernoulli_distribution(0.55)(rng)) {
                const int offset = model.Take();
                Sprite* s = CreateSprite(&window, 0, 0, 0, 0, 0, 0, 0, 0);
                if (offset < 0) {
                    ASSERT_EQ(s, nullptr) << "step " << step;
                } else {
                    ASSERT_NE(s, nullptr) << "step " << step;
                    ASSERT_EQ(Offset(s), offset) << "step " << step;
                    live.push_back(s);
                }
            } else {
                const size_t i = std::uniform_int_distribution<size_t>(0, live.size() - 1)(rng);
                // The offset is taken while live[i] still names this sprite; after the erase the
                // index belongs to the next one.
                const int offset = Offset(live[i]);
                DestroySprite(&window, live[i]);
                live.erase(live.begin() + i);
                model.Give(offset);
            }
            ExpectPool(model, live);
            // A failed assertion in ExpectPool or Give returns from that helper only. This check
            // ends the test at the first step that differs and names it.
            if (HasFailure()) FAIL() << "slots " << slots << ", step " << step;
        }
        // Everything merges back into the one free block.
        DestroyAllSprites(&window);
        ASSERT_EQ(Head()->first, nullptr);
        ASSERT_NE(Head()->freeFirst, nullptr);
        EXPECT_EQ(Head()->freeFirst, Head()->freeLast);
        EXPECT_EQ(Head()->freeFirst->blockSize, kSlot * slots - 20);
    }
}

}  // namespace

namespace {

using namespace spritetest;

uint32_t ORVANE_CDECL CountDestroyed(Sprite* s, int message, uint32_t) {
    // userData carries the address of the fixture's counter as a 32-bit value, so the count needs
    // no global variable but relies on addresses that fit 32 bits.
    if (message == SPRITE_MSG_DESTROY) ++*reinterpret_cast<int*>(static_cast<uintptr_t>(s->userData));
    return 0;
}

class SpritePoolOption : public SpriteWindow {
protected:
    Sprite* Owned() {
        return CreateOwnerDrawnSprite(&window, 0, 0, 4, 4, 0, 0, 0, 0,
                                      static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&destroyed)), CountDestroyed);
    }
    // The record is packed: its pointers are read by value.
    void* Pool() { return window.spritePool; }
    int destroyed = 0;
};

TEST_F(SpritePoolOption, NewPoolDestroysTheSpritesLeft) {
    for (int i = 0; i < 5; ++i) ASSERT_NE(Owned(), nullptr);
    ASSERT_EQ(ReplacePool(&window, 3), 1);
    EXPECT_EQ(destroyed, 5);
    EXPECT_NE(Pool(), nullptr);
    EXPECT_EQ(Head()->first, nullptr);
    // The two calls run in order and both must succeed, which fills the new pool before the next
    // line tries a third.
    EXPECT_TRUE(Owned() && Owned());
    EXPECT_EQ(Owned(), nullptr);  // three slots hold two sprites
}

TEST_F(SpritePoolOption, RefusedCountsKeepTheOldPool) {
    Sprite* s = Owned();
    void* pool = window.spritePool;
    // Besides negative counts, these are sizes that overflow a signed 32-bit int: 0x7FFFFFFF * 192
    // wraps to -192, and 0x00B00000 * 192 is 2214592512, above the limit of 2147483647.
    for (int slots : {-1, -192, 0x7FFFFFFF, 0x00B00000}) {
        EXPECT_EQ(ReplacePool(&window, slots), 0) << slots;
        EXPECT_EQ(Pool(), pool);
    }
    EXPECT_EQ(destroyed, 0);
    // A refusal has to come before anything is torn down: no destroy message was sent and the
    // sprite is still listed.
    EXPECT_EQ(List(), std::vector<Sprite*>{s});
    EXPECT_EQ(ReplacePool(nullptr, 4), 0);
}

TEST_F(SpritePoolOption, FreeingThePoolDestroysItsSprites) {
    for (int i = 0; i < 3; ++i) ASSERT_NE(Owned(), nullptr);
    FreePool(&window);
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(Pool(), nullptr);
    EXPECT_EQ(Owned(), nullptr);  // no pool, no sprites
    EXPECT_EQ(DestroyAllSprites(&window), nullptr);
}

}  // namespace
