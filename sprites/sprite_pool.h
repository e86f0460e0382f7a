// The sprite pool: one block holding a head, fixed 192-byte sprite slots carved from free blocks,
// and the zero bytes that end its chain of blocks. Every block, free or used, starts with the
// 20-byte header that begins a Sprite record (size, previous size, list number, links), so the
// pool reads all of them through that one type.
#pragma once

#include <stddef.h>

#include "orvane/sprites.h"

namespace orv::sprites {

constexpr size_t kSpriteSlotBytes = 192;
constexpr size_t kSpritePoolOverheadBytes = 36;  // 16-byte head, 20 closing zero bytes
constexpr size_t kWindowSpriteSlots = 400;
// Windows without sprites still get a pool, so that the sprite calls find an empty list.
constexpr size_t kEmptySpritePoolBytes = 56;

constexpr size_t SpritePoolBytes(size_t slots) { return kSpriteSlotBytes * slots + kSpritePoolOverheadBytes; }
static_assert(SpritePoolBytes(kWindowSpriteSlots) == 76836);

constexpr size_t kPoolHeadBytes = 16;
constexpr int32_t kBlockHeaderBytes = 20;
// The free block of a new pool is this much smaller than the pool: the head and 40 zero bytes.
constexpr size_t kPoolUnusableBytes = 56;
constexpr int32_t kListFree = 1;
constexpr int32_t kListSprites = 2;

struct SpritePoolHead {
    Sprite* freeFirst;  // free blocks, in address order
    Sprite* freeLast;
    Sprite* first;  // live sprites, from back to front
    Sprite* last;
};
static_assert(sizeof(SpritePoolHead) == kPoolHeadBytes);

// Writes the head and the one free block into a zero-filled block of `bytes` bytes. A block too
// small for a free block (the empty pool of windows without sprites) gets an empty free list.
void InitSpritePool(void* pool, size_t bytes);
// A zero-filled, initialised pool for `slots` sprite slots (holding slots - 1 sprites), or null
// when the count is negative, too large or the memory cannot be had. Free it with free().
void* NewSpritePool(int slots);

inline SpritePoolHead* PoolHead(void* pool) { return static_cast<SpritePoolHead*>(pool); }

// First fit: a cleared 192-byte slot appended to the end of the sprite list, or null when no free
// block holds one.
Sprite* TakeSlot(SpritePoolHead* head);
// Unlinks a sprite from the list and merges its slot back into the free blocks.
void GiveSlot(SpritePoolHead* head, Sprite* sprite);

// The blocks in memory order: the first one, and the one after a block (the closing block has
// size 0 and no successor).
inline Sprite* FirstBlock(void* pool) { return reinterpret_cast<Sprite*>(static_cast<char*>(pool) + kPoolHeadBytes); }
inline Sprite* BlockAfter(Sprite* block) {
    return reinterpret_cast<Sprite*>(reinterpret_cast<char*>(block) + block->blockSize);
}

}  // namespace orv::sprites
