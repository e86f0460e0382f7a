/*
 * Copies rectangles as raw bytes: OpaqueCopy settles the order of the rows, the block mover of the
 * destination's level follows it, and memmove semantics cover overlap within a row.
 */
#include "blit/kernels/opaque_copy.h"

#include <string.h>

#include "blit/kernels/level_kernels.h"
#include "blit/kernels/row_cursor.h"

namespace orv {

void MoveRow(uint8_t* destination, const uint8_t* source, size_t n) { memmove(destination, source, n); }

namespace kernels {

void MoveBlock(uint8_t* destination, intptr_t destinationStep, const uint8_t* source, intptr_t sourceStep, size_t n,
               int rows) {
    for (int row = 0; row < rows; ++row, destination += destinationStep, source += sourceStep)
        MoveRow(destination, source, n);
}

void ORVANE_CDECL OpaqueCopy(const PixelInfo* destination, int destX, int destY, const PixelInfo* source, int srcX,
                             int srcY, int width, int height) {
    if (width <= 0 || height <= 0) return;
    // The source's pixel size serves both surfaces, as no conversion takes place.
    const int bytesPerPixel = source->bytesPerPixel;
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(bytesPerPixel);
    RowCursor at(destination, destX, destY, source, srcX, srcY, bytesPerPixel);
    // Same pixels, destination higher in memory: walk from the highest addresses down.
    const bool sameBuffer = destination->pixelBase == source->pixelBase;
    // A negative step flips the test, as rows then run down in memory. With steps of 100, copying
    // rows 0 to 2 onto 1 to 3 top first would overwrite row 1 before it is read; reversed, row 2
    // goes to 3 first.
    if (sameBuffer && (at.destination > at.source) == (at.destinationStep > 0)) {
        at.destination += static_cast<intptr_t>(height - 1) * at.destinationStep;
        at.source += static_cast<intptr_t>(height - 1) * at.sourceStep;
        at.destinationStep = -at.destinationStep;
        at.sourceStep = -at.sourceStep;
    }
    KernelsFor(destination->flags)
        .moveBlock(at.destination, at.destinationStep, at.source, at.sourceStep, rowBytes, height);
}

}  // namespace kernels
}  // namespace orv
