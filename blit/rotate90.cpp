// The exact quarter turn, called on the source. Pixels move whole; the alpha plane turns with them.
#include "blit/kernels/level_kernels.h"
#include "blit/rotate_surfaces.h"
#include "blit/scoped_surfaces.h"

BOOL cSurfaceImplementation::Rotate90(cSurfaceImplementation* destination, BOOL clockwise) {
    if (!orv::CanTurnInto(this, destination)) return 0;
    // A destination smaller than the turned source would be written past its pixels.
    if (destination->width < height || destination->height < width) return 0;
    const orv::kernels::RotateKernels& kernels = orv::kernels::ActiveKernels().rotate;
    {
        orv::LockedPair locks(this, destination);
        if (!locks) return 0;
        kernels.quarter[formatIndex](*this, *destination, clockwise != 0);
    }
    if (orv::PrepareAlphaTarget(*this, destination))
        kernels.quarter[ORV_FORMAT_8](orv::AlphaPlaneInfo(*this), orv::AlphaPlaneInfo(*destination), clockwise != 0);
    return 1;
}
