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
// Moves rows of n bytes, each with memmove semantics, in the order of the given steps.
using BlockMoveFn = void (*)(uint8_t* destination, intptr_t destinationStep, const uint8_t* source, intptr_t sourceStep,
                             size_t n, int rows);

// The row mover for a destination's processor flags; every one has memmove semantics. Callers
// that move many rows pick it once, as OpaqueCopy does.
RowMoveFn RowMoverFor(uint32_t flags);

// The scalar block mover: MoveRow for every row.
void MoveBlock(uint8_t* destination, intptr_t destinationStep, const uint8_t* source, intptr_t sourceStep, size_t n,
               int rows);

// Copies width x bytesPerPixel bytes per row. Within one surface, rows are taken in the order
// that reads every source row before it is overwritten.
void ORVANE_CDECL OpaqueCopy(const PixelInfo* destination, int destX, int destY, const PixelInfo* source, int srcX,
                             int srcY, int width, int height);

}  // namespace kernels
}  // namespace orv
