// The turn by any angle, called on the source: the destination is covered by the source turned
// about both centres, by nearest pixel or bilinear mix, with the fill colour where it falls outside.
#include "blit/kernels/level_kernels.h"
#include "blit/rotate_surfaces.h"
#include "blit/rotation_geometry.h"
#include "blit/scoped_surfaces.h"
#include "surface/pixel_format.h"
#include "platform/diag.h"

namespace {

using orv::kernels::RotateJob;

// Destination pixel (0, 0) samples the source at
//   (sw/2 - dw/2 cos + dh/2 sin, sh/2 - dw/2 sin - dh/2 cos).
RotateJob JobFor(const PixelInfo& source, const PixelInfo& destination, const orv::Turn& turn) {
    RotateJob job = {};
    job.source = &source;
    job.destination = &destination;
    job.cos = static_cast<float>(turn.cos);
    job.sin = static_cast<float>(turn.sin);
    const float halfW = 0.5f * static_cast<float>(destination.width);
    const float halfH = 0.5f * static_cast<float>(destination.height);
    job.startX = 0.5f * static_cast<float>(source.width) - halfW * job.cos + halfH * job.sin;
    job.startY = 0.5f * static_cast<float>(source.height) - halfW * job.sin - halfH * job.cos;
    return job;
}

}  // namespace

BOOL cSurfaceImplementation::Rotate(cSurfaceImplementation* destination, float angle, BOOL smooth, OrvColour fillColour,
                                    BOOL keepTransparent) {
    // No turn and the half turn move whole pixels: a copy, mirrored both ways for the half turn.
    if (angle == 0.0f || angle == 180.0f) {
        BOOL copied = Blit(destination, 0, 0, 0, 0, width, height, BLIT_OPAQUE, 0, 0, BLIT_COPYALPHA);
        if (copied && angle == 180.0f) {
            destination->FlipHorizontal(0, 0, width, height);
            destination->FlipVertical(0, 0, width, height);
        }
        return copied;
    }
    if (!orv::CanTurnInto(this, destination))
        return ORV_REFUSE(kRotate, "Rotate: %s", orv::WhyNoTurnInto(this, destination).c_str());

    // Mixed palette colours map back to indices through the palette's cache, as blits do; without
    // one the nearest entry is searched each time.
    if (smooth && formatIndex == ORV_FORMAT_8) PreparePaletteCache(palette);
    const orv::Turn turn = orv::TurnOf(angle);
    const orv::kernels::RotateKernels& kernels = orv::kernels::ActiveKernels().rotate;
    {
        orv::LockedPair locks(this, destination);
        if (!locks) return ORV_REFUSE(kRotate, "Rotate: cannot lock the source or the destination");

        RotateJob job = JobFor(*this, *destination, turn);
        job.fill = orv::ColourToPixel(depth, palette, fillColour);
        job.keepTransparent = keepTransparent && !alphaBase;
        job.palette = palette;
        (smooth ? kernels.smooth : kernels.nearest)[formatIndex](job);
    }

    // The alpha plane takes the same turn, with 0 outside the source.
    if (orv::PrepareAlphaTarget(*this, destination)) {
        const PixelInfo from = orv::AlphaPlaneInfo(*this), to = orv::AlphaPlaneInfo(*destination);
        RotateJob job = JobFor(from, to, turn);
        (smooth ? kernels.smoothGrey : kernels.nearest[ORV_FORMAT_8])(job);
    }
    return 1;
}
