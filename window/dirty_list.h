// The dirty-rectangle list of a window that keeps sprites: a count and room for 513 rectangles
// (right and bottom exclusive). Callers read the block through the window, so its size is fixed.
#pragma once

#include <stdint.h>

#include "orvane/types.h"

namespace orv {

constexpr int kDirtyListCapacity = 513;

struct DirtyList {
    int32_t count;
    RECT rects[kDirtyListCapacity];
};
static_assert(sizeof(DirtyList) == 8212, "the dirty list block is 8212 bytes");

}  // namespace orv
