// The blit with a caller's mixing function per pixel.
#include "blit/blit_clip.h"
#include "blit/scoped_surfaces.h"
#include "orvane/surface.h"

BOOL cSurfaceImplementation::BlitMix(cSurfaceImplementation* destination, int destX, int destY, int srcX, int srcY,
                                     int width, int height, int mode, BlitMixFunction function, uint32_t user) {
    // Compressed image data is shorter than its rows: writing rows into it would run past it.
    if (!destination || !function || destination->IsDeviceOnly() || destination->IsCompressed() ||
        destination->depth != depth)
        return 0;
    if (depth == 8 && !PreparePaletteCache(destination->palette)) return 0;
    orv::BlitRect r{destX, destY, srcX, srcY, width, height};
    if (!orv::ClipBlitRect(*this, *destination, &r)) return 0;

    // The compressed form has no mixing routines: mix from a plain copy of the block.
    if (IsCompressed()) {
        orv::TemporarySurface plain(CreateSimilar(r.width, r.height));
        if (!plain) return 0;
        // A copy that failed holds undefined pixels: nothing is mixed from it, the result stays 1.
        if (Blit(plain.get(), 0, 0, r.srcX, r.srcY, r.width, r.height, BLIT_OPAQUE, 0, 0, 0))
            plain->BlitMix(destination, r.destX, r.destY, 0, 0, r.width, r.height, mode, function, user);
        return 1;
    }

    SurfaceMixCopyFn mix = mode == BLIT_TRANSPARENT ? routines->transparentMix : routines->opaqueMix;
    if (!mix) return 0;
    // A failed lock still reports the call as carried out.
    orv::LockedPair locks(this, destination);
    if (locks) mix(destination, r.destX, r.destY, this, r.srcX, r.srcY, r.width, r.height, function, user);
    return 1;
}
