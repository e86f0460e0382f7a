// Entry 5, the opaque copy, one routine for every format, and the row mover it is built on.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "orvane/surface.h"

namespace orv {

// Moves n bytes with memmove semantics (the rows may overlap either way).
void MoveRow(uint8_t* destination, const uint8_t* source, size_t n);

namespace kernels {

using RowMoveFn = void (*)(uint8_t* destination, const uint8_t* source, size_t n);

// The row mover for a destination's processor flags; every one has memmove semantics.
RowMoveFn RowMoverFor(uint32_t flags);

// Copies width x bytesPerPixel bytes per row. Within one surface, rows are taken in the order
// that reads every source row before it is overwritten.
void ORVANE_CDECL OpaqueCopy(const PixelInfo* destination, int destX, int destY, const PixelInfo* source, int srcX,
                             int srcY, int width, int height);

}  // namespace kernels
}  // namespace orv
