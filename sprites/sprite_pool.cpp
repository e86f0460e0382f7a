// Carving sprite slots out of the pool's free blocks and merging them back.
#include "sprites/sprite_pool.h"

#include "sprites/sprite_index.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace orv::sprites {

namespace {

// A signed copy of the slot size, so that it compares and subtracts with the int32_t block sizes
// without a conversion.
constexpr int32_t kSlot = static_cast<int32_t>(kSpriteSlotBytes);

// A previous size of 0 marks the first block, which has nothing below it. The step back is right
// only while every change of a block's size is also written into the block after it.
Sprite* BlockBefore(Sprite* block) {
    if (!block->previousBlockSize) return nullptr;
    return reinterpret_cast<Sprite*>(reinterpret_cast<char*>(block) - block->previousBlockSize);
}

bool IsFree(const Sprite* block) { return block->blockSize != 0 && block->listNumber == kListFree; }

void UnlinkFree(SpritePoolHead* head, Sprite* block) {
    (block->previous ? block->previous->next : head->freeFirst) = block->next;
    (block->next ? block->next->previous : head->freeLast) = block->previous;
}

// `block` takes the place of `old` in the free list.
void ReplaceFree(SpritePoolHead* head, Sprite* old, Sprite* block) {
    block->previous = old->previous;
    block->next = old->next;
    (block->previous ? block->previous->next : head->freeFirst) = block;
    (block->next ? block->next->previous : head->freeLast) = block;
}

// A null `after` puts the block at the head of the list.
void InsertFreeAfter(SpritePoolHead* head, Sprite* after, Sprite* block) {
    block->previous = after;
    block->next = after ? after->next : head->freeFirst;
    (block->next ? block->next->previous : head->freeLast) = block;
    (after ? after->next : head->freeFirst) = block;
}

// A block swallowed by its neighbour no longer reads as a live sprite through a stale pointer.
void Retire(Sprite* block) { block->listNumber = 0; }

}  // namespace

void InitSpritePool(void* pool, size_t bytes) {
    SpritePoolHead* head = PoolHead(pool);
    memset(head, 0, sizeof(*head));
    // Below 76 bytes no free block fits, and the cleared head already describes a pool without
    // blocks.
    if (bytes < kPoolUnusableBytes + kBlockHeaderBytes) return;
    Sprite* block = FirstBlock(pool);
    // The block ends 40 bytes before the pool does, so the zeros there read as the closing block
    // of size 0. They are not written here: the caller must supply them.
    block->blockSize = static_cast<int32_t>(bytes - kPoolUnusableBytes);
    block->previousBlockSize = 0;
    block->listNumber = kListFree;
    block->previous = nullptr;
    block->next = nullptr;
    head->freeFirst = head->freeLast = block;
}

void* NewSpritePool(int slots) {
    // The division rules out a size_t overflow before SpritePoolBytes multiplies. The second test
    // keeps the size within the int32_t block sizes, which allows at most 11184810 slots.
    if (slots < 0 || static_cast<size_t>(slots) > (SIZE_MAX - kSpritePoolOverheadBytes) / kSpriteSlotBytes ||
        SpritePoolBytes(static_cast<size_t>(slots)) > static_cast<size_t>(INT32_MAX)) {
        return nullptr;
    }
    const size_t bytes = SpritePoolBytes(static_cast<size_t>(slots));
    void* pool = calloc(1, bytes);
    if (pool) InitSpritePool(pool, bytes);
    return pool;
}

Sprite* TakeSlot(SpritePoolHead* head) {
    Sprite* block = head->freeFirst;
    while (block && block->blockSize < kSlot) block = block->next;
    if (!block) return nullptr;
    // A rest of 20 bytes or less could hold no more than a header, so the sprite keeps the whole
    // block, at most 212 bytes. With 400 slots the free block starts at 76780 bytes; 399 splits
    // leave 172, too small for another sprite.
    if (block->blockSize - kSlot > kBlockHeaderBytes) {
        // The rest stays free, in the split block's place in the list.
        auto* rest = reinterpret_cast<Sprite*>(reinterpret_cast<char*>(block) + kSlot);
        rest->blockSize = block->blockSize - kSlot;
        rest->previousBlockSize = kSlot;
        rest->listNumber = kListFree;
        ReplaceFree(head, block, rest);
        BlockAfter(rest)->previousBlockSize = rest->blockSize;
        block->blockSize = kSlot;
    } else {
        UnlinkFree(head, block);
    }
    block->listNumber = kListSprites;
    // Clearing starts behind the header, because the block sizes there must survive for GiveSlot
    // to merge by. The links are set just below.
    memset(reinterpret_cast<char*>(block) + kBlockHeaderBytes, 0, sizeof(Sprite) - kBlockHeaderBytes);
    block->previous = head->last;
    block->next = nullptr;
    (head->last ? head->last->next : head->first) = block;
    head->last = block;
    ListReordered(head);
    return block;
}

void GiveSlot(SpritePoolHead* head, Sprite* sprite) {
    (sprite->previous ? sprite->previous->next : head->first) = sprite->next;
    (sprite->next ? sprite->next->previous : head->last) = sprite->previous;
    // The header's links served the sprite list until here; from now on they belong to the free
    // list, so the unlinking above has to come first.
    sprite->listNumber = kListFree;

    // Both neighbours are found before any size changes, since BlockAfter steps by the block's
    // current size.
    Sprite* before = BlockBefore(sprite);
    Sprite* after = BlockAfter(sprite);
    const bool afterFree = IsFree(after);
    if (before && IsFree(before)) {
        // The block below already has its place in the free list and only grows. Three free blocks
        // of 192 bytes in a row become one of 576.
        before->blockSize += sprite->blockSize;
        Retire(sprite);
        if (afterFree) {
            UnlinkFree(head, after);
            before->blockSize += after->blockSize;
            Retire(after);
        }
        BlockAfter(before)->previousBlockSize = before->blockSize;
    } else if (afterFree) {
        // No free block lies between the two, so taking over the place of `after` keeps the
        // address order.
        ReplaceFree(head, after, sprite);
        sprite->blockSize += after->blockSize;
        Retire(after);
        BlockAfter(sprite)->previousBlockSize = sprite->blockSize;
    } else {
        // Keep the free list in address order: after the last free block below this one.
        Sprite* below = nullptr;
        for (Sprite* f = head->freeFirst; f && f < sprite; f = f->next) below = f;
        InsertFreeAfter(head, below, sprite);
    }
}

}  // namespace orv::sprites
