// Moving a block of pixels within one surface, the source and destination possibly overlapping.
#include <stdint.h>

#include "blit/kernels/opaque_copy.h"
#include "orvane/surface.h"

namespace {

// start and start + length within 0..limit, with a positive length.
bool Inside(int start, int length, int limit) { return length > 0 && start >= 0 && int64_t{start} + length <= limit; }

}  // namespace

BOOL cSurfaceImplementation::MoveRect(int dx, int dy, int sx, int sy, int w, int h) {
    // The surface bounds decide, not the clip rectangle.
    if (!Inside(sx, w, width) || !Inside(dx, w, width) || !Inside(sy, h, height) || !Inside(dy, h, height)) return 0;
    if (IsCompressed()) return 0;
    // A failed lock moves nothing and still answers 1.
    if (!Lock()) return 1;
    const size_t rowBytes = static_cast<size_t>(w) * static_cast<size_t>(bytesPerPixel);
    // Rows are taken from the far end when the source lies before the destination, so that every
    // source row is read before it is overwritten; the row mover handles overlap within a row.
    const bool backwards = sy < dy || (sy == dy && sx < dx);
    const orv::kernels::RowMoveFn moveRow = orv::kernels::RowMoverFor(flags);  // the processor's widest
    for (int i = 0; i < h; ++i) {
        const int row = backwards ? h - 1 - i : i;
        uint8_t* to = firstRow + static_cast<intptr_t>(dy + row) * rowStep + static_cast<intptr_t>(dx) * bytesPerPixel;
        const uint8_t* from =
            firstRow + static_cast<intptr_t>(sy + row) * rowStep + static_cast<intptr_t>(sx) * bytesPerPixel;
        moveRow(to, from, rowBytes);
    }
    Unlock();
    return 1;
}
