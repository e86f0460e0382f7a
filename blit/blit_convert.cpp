// The blit between different depths. Everything but a plain opaque copy is converted into a
// temporary of the destination's format first and then blitted from there with the effect.
#include "blit/alpha_plane_copy.h"
#include "blit/blit_clip.h"
#include "blit/drawable_inks.h"
#include "blit/scoped_surfaces.h"
#include "orvane/surface.h"
#include "platform/diag.h"

namespace {

// The flags of an inner copy: no smoothing, alpha plane along.
inline uint32_t InnerCopyFlags(uint32_t flags) { return (flags & ~BLIT_ANTIALIAS) | BLIT_COPYALPHA; }

}  // namespace

BOOL cSurfaceImplementation::BlitConvert(cSurfaceImplementation* destination, int destX, int destY, int srcX, int srcY,
                                         int width, int height, int mode, uint32_t effect, uint32_t param,
                                         uint32_t flags) {
    // Called from outside too: the same refusals as the blit, and the same clipping (which a
    // rectangle the blit already clipped passes unchanged).
    const uint32_t ink = effect & EFFECT_INK_MASK;
    if (mode != BLIT_OPAQUE && mode != BLIT_TRANSPARENT) return ORV_REFUSE(kBlit, "BlitConvert: unknown mode %d", mode);
    if (!orv::IsAcceptedInk(ink)) return ORV_REFUSE(kBlit, "BlitConvert: ink %u is refused", ink);
    if (!destination) return ORV_REFUSE(kBlit, "BlitConvert: destination is null");
    if (destination->IsDeviceOnly())
        return ORV_REFUSE(kBlit, "BlitConvert: destination has no pixels in memory (a device surface)");
    // Compressed image data is shorter than its rows: writing rows into it would run past it.
    if (destination->IsCompressed()) return ORV_REFUSE(kBlit, "BlitConvert: destination is compressed");
    orv::BlitRect r{destX, destY, srcX, srcY, width, height};
    if (!orv::ClipBlitRect(*this, *destination, &r))
        return ORV_REFUSE(kBlit, "BlitConvert: nothing to draw: block %dx%d to (%d,%d) of %dx%d", width, height, destX,
                          destY, destination->width, destination->height);

    if (IsCompressed()) {
        orv::TemporarySurface plain(CreateSimilar(r.width, r.height));
        if (!plain) return ORV_REFUSE(kBlit, "BlitConvert: no memory for a %dx%d temporary", r.width, r.height);
        // A copy that failed holds undefined pixels: nothing is drawn from it, the result stays 1.
        if (Blit(plain.get(), 0, 0, r.srcX, r.srcY, r.width, r.height, BLIT_OPAQUE, 0, 0, InnerCopyFlags(flags)))
            plain->BlitConvert(destination, r.destX, r.destY, 0, 0, r.width, r.height, mode, ink, param, flags);
        return 1;
    }

    if (mode != BLIT_OPAQUE || ink != INK_NONE || (flags & BLIT_ANTIALIAS)) {
        orv::TemporarySurface converted(destination->CreateSimilar(r.width, r.height));
        if (!converted) return ORV_REFUSE(kBlit, "BlitConvert: no memory for a %dx%d temporary", r.width, r.height);
        // Transparent pixels stay transparent: the temporary keys on the same colour.
        converted->SetTransparentColour(GetTransparentColour());
        if (BlitConvert(converted.get(), 0, 0, r.srcX, r.srcY, r.width, r.height, BLIT_OPAQUE, 0, 0,
                        InnerCopyFlags(flags)))
            converted->Blit(destination, r.destX, r.destY, 0, 0, r.width, r.height, mode, ink, param, flags);
        return 1;
    }

    if (depth == 8 && !PreparePaletteCache(palette))
        return ORV_REFUSE(kBlit, "BlitConvert: no colour table for the source's palette");
    if (destination->depth == 8 && !PreparePaletteCache(destination->palette))
        return ORV_REFUSE(kBlit, "BlitConvert: no colour table for the destination's palette");
    orv::LockedPair locks(this, destination);
    if (!locks) return ORV_REFUSE(kBlit, "BlitConvert: cannot lock the source or the destination");
    if (!routines || !routines->convert)
        return ORV_REFUSE(kBlit, "BlitConvert: no conversion from %d to %d bits", depth, destination->depth);

    routines->convert(destination, r.destX, r.destY, r.width * destination->bytesPerPixel, this, r.srcX, r.srcY,
                      r.width, r.height);
    if (flags & BLIT_COPYALPHA) orv::CopyAlphaPlane(this, destination, r);
    return 1;
}
