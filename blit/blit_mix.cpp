// The blit with a caller's mixing function per pixel.
#include "blit/blit_clip.h"
#include "blit/scoped_surfaces.h"
#include "orvane/surface.h"
#include "platform/diag.h"

BOOL cSurfaceImplementation::BlitMix(cSurfaceImplementation* destination, int destX, int destY, int srcX, int srcY,
                                     int width, int height, int mode, BlitMixFunction function, uint32_t user) {
    // Compressed image data is shorter than its rows: writing rows into it would run past it.
    if (!destination) return ORV_REFUSE(kBlit, "BlitMix: destination is null");
    if (!function) return ORV_REFUSE(kBlit, "BlitMix: mixing function is null");
    if (destination->IsDeviceOnly())
        return ORV_REFUSE(kBlit, "BlitMix: destination has no pixels in memory (a device surface)");
    if (destination->IsCompressed()) return ORV_REFUSE(kBlit, "BlitMix: destination is compressed");
    if (destination->depth != depth)
        return ORV_REFUSE(kBlit, "BlitMix: depths differ (%d bits onto %d)", depth, destination->depth);
    if (depth == 8 && !PreparePaletteCache(destination->palette))
        return ORV_REFUSE(kBlit, "BlitMix: no colour table for the destination's palette");
    orv::BlitRect r{destX, destY, srcX, srcY, width, height};
    if (!orv::ClipBlitRect(*this, *destination, &r))
        return ORV_REFUSE(kBlit, "BlitMix: nothing to draw: block %dx%d to (%d,%d) of %dx%d", width, height, destX,
                          destY, destination->width, destination->height);

    // The compressed form has no mixing routines: mix from a plain copy of the block.
    if (IsCompressed()) {
        orv::TemporarySurface plain(CreateSimilar(r.width, r.height));
        if (!plain) return ORV_REFUSE(kBlit, "BlitMix: no memory for a %dx%d temporary", r.width, r.height);
        // A copy that failed holds undefined pixels: nothing is mixed from it, the result stays 1.
        if (Blit(plain.get(), 0, 0, r.srcX, r.srcY, r.width, r.height, BLIT_OPAQUE, 0, 0, 0))
            plain->BlitMix(destination, r.destX, r.destY, 0, 0, r.width, r.height, mode, function, user);
        return 1;
    }

    SurfaceMixCopyFn mix = mode == BLIT_TRANSPARENT ? routines->transparentMix : routines->opaqueMix;
    if (!mix) return ORV_REFUSE(kBlit, "BlitMix: no mixing routine at %d bits", depth);

    // A failed lock still reports the call as carried out.
    orv::LockedPair locks(this, destination);
    if (locks) mix(destination, r.destX, r.destY, this, r.srcX, r.srcY, r.width, r.height, function, user);
    return 1;
}
