#include "blit/kernels/opaque_copy.h"

#include <string.h>

#include "blit/kernels/row_cursor.h"

namespace orv {

void MoveRow(uint8_t* destination, const uint8_t* source, size_t n) { memmove(destination, source, n); }

namespace kernels {

void ORVANE_CDECL OpaqueCopy(const PixelInfo* destination, int destX, int destY, const PixelInfo* source, int srcX,
                             int srcY, int width, int height) {
    if (width <= 0 || height <= 0) return;
    const int bytesPerPixel = source->bytesPerPixel;
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(bytesPerPixel);
    RowCursor at(destination, destX, destY, source, srcX, srcY, bytesPerPixel);
    const RowMoveFn move = RowMoverFor(destination->flags);
    // Same pixels, destination higher in memory: walk from the highest addresses down.
    const bool sameBuffer = destination->pixelBase == source->pixelBase;
    if (sameBuffer && (at.destination > at.source) == (at.destinationStep > 0)) {
        at.destination += static_cast<intptr_t>(height - 1) * at.destinationStep;
        at.source += static_cast<intptr_t>(height - 1) * at.sourceStep;
        at.destinationStep = -at.destinationStep;
        at.sourceStep = -at.sourceStep;
    }
    for (int row = 0; row < height; ++row) {
        move(at.destination, at.source, rowBytes);
        at.destination += at.destinationStep;
        at.source += at.sourceStep;
    }
}

}  // namespace kernels
}  // namespace orv
