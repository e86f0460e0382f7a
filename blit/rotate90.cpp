// The exact quarter turn, called on the source. Pixels move whole; the alpha plane turns with them.
#include "blit/kernels/level_kernels.h"
#include "blit/rotate_surfaces.h"
#include "blit/scoped_surfaces.h"
#include "platform/diag.h"

BOOL cSurfaceImplementation::Rotate90(cSurfaceImplementation* destination, BOOL clockwise) {
    if (!orv::CanTurnInto(this, destination))
        return ORV_REFUSE(kRotate, "Rotate90: %s", orv::WhyNoTurnInto(this, destination).c_str());
    // A destination smaller than the turned source would be written past its pixels.
    if (destination->width < height || destination->height < width)
        return ORV_REFUSE(kRotate, "Rotate90: destination %dx%d is smaller than the turned source %dx%d",
                          destination->width, destination->height, height, width);
    const orv::kernels::RotateKernels& kernels = orv::kernels::ActiveKernels().rotate;
    {
        orv::LockedPair locks(this, destination);
        if (!locks) return ORV_REFUSE(kRotate, "Rotate90: cannot lock the source or the destination");

        kernels.quarter[formatIndex](*this, *destination, clockwise != 0);
    }
    if (orv::PrepareAlphaTarget(*this, destination))
        kernels.quarter[ORV_FORMAT_8](orv::AlphaPlaneInfo(*this), orv::AlphaPlaneInfo(*destination), clockwise != 0);
    return 1;
}
