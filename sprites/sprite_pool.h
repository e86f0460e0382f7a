// The sprite pool's size: one block holding a head, fixed 192-byte sprite slots, and the zero
// bytes that end its chain of blocks. Windows that keep sprites start with 400 slots.
#pragma once

#include <stddef.h>

namespace orv::sprites {

constexpr size_t kSpriteSlotBytes = 192;
constexpr size_t kSpritePoolOverheadBytes = 36;  // 16-byte head, 20 closing zero bytes
constexpr size_t kWindowSpriteSlots = 400;
// Windows without sprites still get a pool, so that the sprite calls find an empty list.
constexpr size_t kEmptySpritePoolBytes = 56;

constexpr size_t SpritePoolBytes(size_t slots) { return kSpriteSlotBytes * slots + kSpritePoolOverheadBytes; }
static_assert(SpritePoolBytes(kWindowSpriteSlots) == 76836);

}  // namespace orv::sprites
