// The sprite list of a window: finding the pool, telling live sprites, and the moves that keep the
// list sorted from back to front by layer key and order.
#pragma once

#include "orvane/sprites.h"
#include "orvane/window.h"
#include "sprites/sprite_pool.h"

namespace orv::sprites {

// The window's pool head, null without a window or pool.
inline SpritePoolHead* PoolOf(WindowContext* window) {
    return window && window->spritePool ? PoolHead(window->spritePool) : nullptr;
}

// A sprite still in a pool's list: destroyed slots read as free or merged blocks.
inline bool IsLive(const Sprite* sprite) { return sprite && sprite->listNumber == kListSprites; }

// The key is 16 bits wide: layers beyond its range wrap.
inline uint16_t LayerKey(int layer, uint32_t flags) {
    return static_cast<uint16_t>(static_cast<uint32_t>(layer) * 2u + ((flags & SPRITE_BACK) ? 0u : 1u));
}

// a sorts before b by key, then order.
inline bool SortsBefore(const Sprite* a, const Sprite* b) {
    return a->layerKey < b->layerKey || (a->layerKey == b->layerKey && a->order < b->order);
}

// Moves the sprite at the end of the list toward the back past every sprite that sorts after it;
// sprites of equal key and order stay in creation order.
void InsertInOrder(SpritePoolHead* head, Sprite* sprite);
// The sprite and the one in front of it exchange places; the orders stay with their sprites.
void ExchangeWithNext(SpritePoolHead* head, Sprite* sprite);
// Two sprites exchange places, adjacent or not.
void ExchangePlaces(SpritePoolHead* head, Sprite* a, Sprite* b);

}  // namespace orv::sprites
