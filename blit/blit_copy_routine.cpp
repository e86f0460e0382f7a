/*
 * Picks one of four kernels from the source's routine table, by transparency and by whether an ink
 * is set, and reports failure before any pixel is written.
 */
#include "blit/blit_copy_routine.h"

namespace orv {

// The rectangle reaches the kernel unchecked, so it must be clipped beforehand.
bool RunCopyRoutine(const PixelInfo* source, const PixelInfo* destination, const BlitRect& r, int mode,
                    const DecodedInk& ink) {
    const SurfaceRoutines* table = source->routines;
    if (!table) return false;
    const bool transparent = mode == BLIT_TRANSPARENT;
    if (ink.ink == INK_NONE) {
        SurfaceCopyFn copy = transparent ? table->transparentCopy : table->opaqueCopy;
        if (!copy) return false;
        copy(destination, r.destX, r.destY, source, r.srcX, r.srcY, r.width, r.height);
    } else {
        SurfaceInkCopyFn copy = transparent ? table->transparentInk : table->opaqueInk;
        if (!copy) return false;
        copy(destination, r.destX, r.destY, source, r.srcX, r.srcY, r.width, r.height, ink.ink, ink.param);
    }
    return true;
}

}  // namespace orv
