// The default stretch: validation, the visible part of the destination, driver hand-over and
// effect decoding as for the blit, then either the direct path (resampling into a temporary, or
// the nearest-neighbour rows straight into the destination) or, for effects, transparency and
// format changes, a temporary of the visible part that the ordinary blit then draws.
#include "blit/effect_decode.h"
#include "blit/scoped_surfaces.h"
#include "blit/stretch_geometry.h"
#include "blit/stretch_nearest.h"
#include "blit/stretch_resample.h"
#include "orvane/stretch.h"
#include "orvane/surface.h"
#include "platform/diag.h"

namespace {

// The 64-bit sums keep a far-off x from wrapping: x = 2147483647 with width 1 gives 2147483648,
// which fails the test, where a 32-bit sum could turn negative and pass. Touching the edge is
// allowed: x = 60 with width 40 fits a source 100 wide. Zero and negative sizes fail here, so the
// later steps can count on at least one source row and column.
bool SourceRectInside(const PixelInfo& s, int x, int y, int width, int height) {
    return x >= 0 && width >= 1 && static_cast<int64_t>(x) + width <= s.width && y >= 0 && height >= 1 &&
           static_cast<int64_t>(y) + height <= s.height;
}

}  // namespace

// The object is the source and supplies transparentColour and the alpha plane. The method may call
// itself with a simpler job: from a plain copy when the source is compressed, or into a temporary
// without ink when a blit has to finish the work.
BOOL cSurfaceImplementation::Stretch(cSurfaceImplementation* destination, int destX, int destY, int destWidth,
                                     int destHeight, int srcX, int srcY, int srcWidth, int srcHeight, int mode,
                                     uint32_t effect, uint32_t param, uint32_t flags) {
    // Of the stretch flags only the alpha copy is passed on to the blits; the resampling bits are
    // dropped here.
    const uint32_t blitFlags = (flags & STRETCH_COPYALPHA) ? BLIT_COPYALPHA : 0;
    // Equal sizes leave nothing to scale, so this case goes to the blit before the checks below
    // have run, and the resampling flags have no effect on it.
    if (destWidth == srcWidth && destHeight == srcHeight)
        return Blit(destination, destX, destY, srcX, srcY, srcWidth, srcHeight, mode, effect, param, blitFlags);

    if (mode != BLIT_OPAQUE && mode != BLIT_TRANSPARENT) return ORV_REFUSE(kStretch, "Stretch: unknown mode %d", mode);
    if ((effect & EFFECT_INK_MASK) >= INK_COUNT)
        return ORV_REFUSE(kStretch, "Stretch: unknown ink %u (effect 0x%08X)", effect & EFFECT_INK_MASK, effect);
    if (!destination) return ORV_REFUSE(kStretch, "Stretch: destination is null");
    if (destination->IsDeviceOnly())
        return ORV_REFUSE(kStretch, "Stretch: destination has no pixels in memory (a device surface)");
    // Compressed image data is shorter than its rows: writing rows into it would run past it.
    if (destination->IsCompressed()) return ORV_REFUSE(kStretch, "Stretch: destination is compressed");
    // The source rectangle is never clipped: it must lie inside the source.
    if (!SourceRectInside(*this, srcX, srcY, srcWidth, srcHeight))
        return ORV_REFUSE(kStretch, "Stretch: source rectangle %dx%d at (%d,%d) does not lie inside the %dx%d source",
                          srcWidth, srcHeight, srcX, srcY, width, height);
    orv::StretchGeometry g{destX, destY, destWidth, destHeight, srcX, srcY, srcWidth, srcHeight, 0, 0, 0, 0, false};
    // Fills in the visible part and clipped, which start as zeros and false. It stands before the
    // driver and the ink decoding, so a rectangle wholly outside the clip is refused whatever its
    // ink.
    if (!orv::ClipStretch(*destination, &g))
        return ORV_REFUSE(kStretch, "Stretch: nothing to draw%s: %dx%d at (%d,%d) on %dx%d",
                          destination->width <= 0 ? " (the destination is an empty surface)" : "", destWidth,
                          destHeight, destX, destY, destination->width, destination->height);

    // The driver gets the whole rectangle and the effect, neither clipped nor decoded, and its
    // result is returned as it is.
    if (destination->SupportsStretchDriver())
        return destination->StretchDriver(static_cast<int>(reinterpret_cast<intptr_t>(this)), destX, destY, destWidth,
                                          destHeight, srcX, srcY, srcWidth, srcHeight, mode, static_cast<int>(effect),
                                          static_cast<int>(param), static_cast<int>(flags));

    orv::DecodedInk ink;
    // From here on the decoded ink and its param stand in for effect and param. An ink with
    // nothing to draw ends the call as a success, unlike a refused one.
    switch (orv::DecodeInk(effect, param, &ink)) {
        case orv::InkDecision::kRefused:
            return ORV_REFUSE(kStretch, "Stretch: ink %u draws nothing of its own (effect 0x%08X)",
                              effect & EFFECT_INK_MASK, effect);
        case orv::InkDecision::kNothingToDraw:
            return 1;
        case orv::InkDecision::kDraw:
            break;
    }

    if (IsCompressed()) {
        // Compressed pixels are stretched from a plain copy of the source rectangle.
        orv::TemporarySurface plain(CreateSimilar(srcWidth, srcHeight));
        if (!plain || !Blit(plain.get(), 0, 0, srcX, srcY, srcWidth, srcHeight, BLIT_OPAQUE, 0, 0, BLIT_COPYALPHA))
            return ORV_REFUSE(kStretch, "Stretch: no plain copy of the compressed %dx%d source rectangle", srcWidth,
                              srcHeight);
        // The copy begins at the corner of the source rectangle, so the source position becomes
        // 0,0. The plain surface is released only after this inner call has returned.
        return plain->Stretch(destination, destX, destY, destWidth, destHeight, 0, 0, srcWidth, srcHeight, mode,
                              static_cast<uint32_t>(ink.ink), ink.param, flags);
    }

    const bool resample = (flags & (STRETCH_RESAMPLE | STRETCH_RESAMPLE_TRANSPARENT)) != 0;
    // The nearest-neighbour rows neither convert formats nor apply transparency or ink, so without
    // resampling this path needs equal depth, opaque mode and no ink. Resampling needs no such
    // limits, because the blit from its temporary takes care of them.
    if (resample || (depth == destination->depth && mode == BLIT_OPAQUE && ink.ink == INK_NONE)) {
        if (!Lock()) return ORV_REFUSE(kStretch, "Stretch: cannot lock the source");
        // The result is kept instead of refusing at once, so that the source's lock is given back
        // below on both outcomes.
        const BOOL destinationLocked = destination->Lock();
        if (destinationLocked) {
            if (resample) {
                // A source with an alpha plane keeps transparency while filtering even when the
                // caller set only STRETCH_RESAMPLE.
                if (alphaBase) flags |= STRETCH_RESAMPLE_TRANSPARENT;
                const bool keep = (flags & STRETCH_RESAMPLE_TRANSPARENT) != 0;
                // Drawn straight into the destination when the blit from the temporary would be a
                // plain copy of every pixel (same format, no palette between, nothing clipped).
                const bool straight = mode == BLIT_OPAQUE && ink.ink == INK_NONE && depth == destination->depth &&
                                      depth != 8 && !g.clipped && !alphaBase && destination != this &&
                                      destination->pixelBase != pixelBase;
                // Shared pixels rule this out because a pass goes on reading source rows after it
                // has written its first results.
                if (straight) {
                    orv::ResampleInto(this, srcX, srcY, srcWidth, srcHeight, destination, destX, destY, destWidth,
                                      destHeight, keep, transparentColour, orv::ResamplePasses::kBoth);
                } else if (orv::TemporarySurface scaled(CreateSimilar(destWidth, destHeight)); scaled) {
                    if (scaled->Lock()) {
                        // The temporary takes the whole rectangle at 0,0, unclipped; clipping is
                        // left to the blit below.
                        orv::ResampleInto(this, srcX, srcY, srcWidth, srcHeight, scaled.get(), 0, 0, destWidth,
                                          destHeight, keep, transparentColour, orv::ResamplePasses::kBoth);
                        // Alpha bytes are resampled only for a transparent blit or an alpha copy.
                        // If the plane cannot be made, the pixels are still drawn.
                        if (alphaBase && (mode == BLIT_TRANSPARENT || (flags & STRETCH_COPYALPHA)) &&
                            (scaled->alphaBase || scaled->CreateAlphaBuffer()))
                            orv::ResampleAlphaInto(this, srcX, srcY, srcWidth, srcHeight, scaled.get(), 0, 0, destWidth,
                                                   destHeight);
                        scaled->Unlock();
                        scaled->Blit(destination, destX, destY, 0, 0, destWidth, destHeight, mode,
                                     static_cast<uint32_t>(ink.ink), ink.param, blitFlags);
                    }
                }
            } else {
                orv::StretchNearest(this, destination, g, (flags & STRETCH_COPYALPHA) != 0);
            }
            destination->Unlock();
        }
        Unlock();
        if (!destinationLocked) return ORV_REFUSE(kStretch, "Stretch: cannot lock the destination");
        return destinationLocked;
    }

    // Only the visible part is allocated: a rectangle 10000 wide that shows 50 columns needs a
    // temporary 50 wide.
    orv::TemporarySurface part(CreateSimilar(g.visWidth, g.visHeight));
    if (!part) return ORV_REFUSE(kStretch, "Stretch: no memory for a %dx%d temporary", g.visWidth, g.visHeight);

    part->FillRect(0, 0, g.visWidth, g.visHeight, transparentColour);
    const uint32_t innerFlags = (mode == BLIT_TRANSPARENT || (flags & STRETCH_COPYALPHA)) ? STRETCH_COPYALPHA : 0;
    // Shifting the origin keeps the scale and phase of the whole rectangle: with destX = 30 and
    // visX = 50 the inner call starts at -20, so column 0 of the temporary is column 20 of the
    // stretched image. Opaque mode, no ink and no resampling flag lead the inner call to the
    // nearest-neighbour path when the depths match.
    if (Stretch(part.get(), destX - g.visX, destY - g.visY, destWidth, destHeight, srcX, srcY, srcWidth, srcHeight,
                BLIT_OPAQUE, 0, 0, innerFlags))
        part->Blit(destination, g.visX, g.visY, 0, 0, g.visWidth, g.visHeight, mode, static_cast<uint32_t>(ink.ink),
                   ink.param, blitFlags);
    return 1;
}
