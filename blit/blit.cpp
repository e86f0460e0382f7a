// The default blit: validation, clipping, driver hand-over, effect decoding, then one kernel of
// the source's routine table, with the alpha-plane copy and edge smoothing on top.
#include "blit/alpha_plane_copy.h"
#include "blit/blit_clip.h"
#include "blit/blit_copy_routine.h"
#include "blit/edge_smoothing.h"
#include "blit/effect_decode.h"
#include "blit/scoped_surfaces.h"
#include "orvane/surface.h"

BOOL cSurfaceImplementation::Blit(cSurfaceImplementation* destination, int destX, int destY, int srcX, int srcY,
                                  int width, int height, int mode, uint32_t effect, uint32_t param, uint32_t flags) {
    if ((mode != BLIT_OPAQUE && mode != BLIT_TRANSPARENT) || (effect & EFFECT_INK_MASK) >= INK_COUNT) return 0;
    // Compressed image data is shorter than its rows: writing rows into it would run past it.
    if (!destination || destination->IsDeviceOnly() || destination->IsCompressed()) return 0;
    // Edge smoothing places the whole source where the caller put the block.
    const int unclippedX = destX, unclippedY = destY;

    orv::BlitRect r{destX, destY, srcX, srcY, width, height};
    if (!orv::ClipBlitRect(*this, *destination, &r)) return 0;

    if (destination->SupportsBlitDriver())
        return destination->BlitDriver(static_cast<int>(reinterpret_cast<intptr_t>(this)), r.destX, r.destY, r.srcX,
                                       r.srcY, r.width, r.height, mode, static_cast<int>(effect),
                                       static_cast<int>(param), static_cast<int>(flags));

    orv::DecodedInk ink;
    switch (orv::DecodeInk(effect, param, &ink)) {
        case orv::InkDecision::kRefused:
            return 0;
        case orv::InkDecision::kNothingToDraw:
            return 1;
        case orv::InkDecision::kDraw:
            break;
    }

    if (depth != destination->depth)
        return BlitConvert(destination, r.destX, r.destY, r.srcX, r.srcY, r.width, r.height, mode,
                           static_cast<uint32_t>(ink.ink), ink.param, flags);

    // 8-bit inks and alpha blends map colours back to indices through the destination palette.
    if (depth == 8 && (ink.ink != INK_NONE || alphaBase) && !PreparePaletteCache(destination->palette)) return 0;

    orv::LockedPair locks(this, destination);
    if (!locks) return 0;
    if (!orv::RunCopyRoutine(this, destination, r, mode, ink)) return 0;
    if (mode == BLIT_OPAQUE && (flags & BLIT_COPYALPHA)) orv::CopyAlphaPlane(this, destination, r);
    if (flags & BLIT_ANTIALIAS) orv::SmoothEdges(this, destination, unclippedX, unclippedY, ink);
    return 1;
}
