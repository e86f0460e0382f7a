// The default blit: validation, clipping, driver hand-over, effect decoding, then one kernel of
// the source's routine table, with the alpha-plane copy and edge smoothing on top.
#include "blit/alpha_plane_copy.h"
#include "blit/blit_clip.h"
#include "blit/blit_copy_routine.h"
#include "blit/edge_smoothing.h"
#include "blit/effect_decode.h"
#include "blit/scoped_surfaces.h"
#include "orvane/surface.h"
#include "platform/diag.h"

BOOL cSurfaceImplementation::Blit(cSurfaceImplementation* destination, int destX, int destY, int srcX, int srcY,
                                  int width, int height, int mode, uint32_t effect, uint32_t param, uint32_t flags) {
    if (mode != BLIT_OPAQUE && mode != BLIT_TRANSPARENT) return ORV_REFUSE(kBlit, "Blit: unknown mode %d", mode);
    if ((effect & EFFECT_INK_MASK) >= INK_COUNT)
        return ORV_REFUSE(kBlit, "Blit: unknown ink %u (effect 0x%08X)", effect & EFFECT_INK_MASK, effect);
    if (!destination) return ORV_REFUSE(kBlit, "Blit: destination is null");
    if (destination->IsDeviceOnly())
        return ORV_REFUSE(kBlit, "Blit: destination has no pixels in memory (a device surface)");
    // Compressed image data is shorter than its rows: writing rows into it would run past it.
    if (destination->IsCompressed()) return ORV_REFUSE(kBlit, "Blit: destination is compressed");
    // Edge smoothing places the whole source where the caller put the block.
    const int unclippedX = destX, unclippedY = destY;

    orv::BlitRect r{destX, destY, srcX, srcY, width, height};
    if (!orv::ClipBlitRect(*this, *destination, &r))
        return ORV_REFUSE(kBlit, "Blit: nothing to draw%s: block %dx%d from (%d,%d) of %dx%d to (%d,%d) of %dx%d",
                          destination->width <= 0 ? " (the destination is an empty surface)" : "", width, height, srcX,
                          srcY, this->width, this->height, destX, destY, destination->width, destination->height);

    if (destination->SupportsBlitDriver())
        return destination->BlitDriver(static_cast<int>(reinterpret_cast<intptr_t>(this)), r.destX, r.destY, r.srcX,
                                       r.srcY, r.width, r.height, mode, static_cast<int>(effect),
                                       static_cast<int>(param), static_cast<int>(flags));

    orv::DecodedInk ink;
    switch (orv::DecodeInk(effect, param, &ink)) {
        case orv::InkDecision::kRefused:
            return ORV_REFUSE(kBlit, "Blit: ink %u draws nothing of its own (effect 0x%08X)", effect & EFFECT_INK_MASK,
                              effect);
        case orv::InkDecision::kNothingToDraw:
            return 1;
        case orv::InkDecision::kDraw:
            break;
    }

    if (depth != destination->depth)
        return BlitConvert(destination, r.destX, r.destY, r.srcX, r.srcY, r.width, r.height, mode,
                           static_cast<uint32_t>(ink.ink), ink.param, flags);

    // 8-bit inks and alpha blends map colours back to indices through the destination palette.
    if (depth == 8 && (ink.ink != INK_NONE || alphaBase) && !PreparePaletteCache(destination->palette))
        return ORV_REFUSE(kBlit, "Blit: no colour table for the destination's palette (8 bits, ink %u)", ink.ink);

    orv::LockedPair locks(this, destination);
    if (!locks) return ORV_REFUSE(kBlit, "Blit: cannot lock the source or the destination");
    if (!orv::RunCopyRoutine(this, destination, r, mode, ink))
        return ORV_REFUSE(kBlit, "Blit: no routine for ink %u, mode %d at %d bits", ink.ink, mode, depth);

    if (mode == BLIT_OPAQUE && (flags & BLIT_COPYALPHA)) orv::CopyAlphaPlane(this, destination, r);
    if (flags & BLIT_ANTIALIAS) orv::SmoothEdges(this, destination, unclippedX, unclippedY, ink);
    return 1;
}
