/*
 * Gates the rotations and sets up their alpha pass: a surface pair is checked, a refusal is put
 * into words, and the alpha planes are then described as 8-bit images for the same kernels.
 */
#include "blit/rotate_surfaces.h"

#include <stdio.h>

namespace orv {

bool CanTurnInto(cSurfaceImplementation* source, cSurfaceImplementation* destination) {
    if (!destination || destination->IsDeviceOnly() || destination->depth != source->depth) return false;
    // Callers index their kernel tables with this value unchecked, so it must be in range here.
    if (source->formatIndex < 0 || source->formatIndex >= ORV_FORMAT_COUNT) return false;
    return !source->IsCompressed() && !destination->IsCompressed();
}

WhyNoTurnInto::WhyNoTurnInto(cSurfaceImplementation* source, cSurfaceImplementation* destination) {
    // Stands when no test below matches; after a refusal by CanTurnInto, that leaves only the
    // format index out of range.
    const char* why = "source has no pixel format";
    if (!destination) {
        why = "destination is null";
    } else if (destination->IsDeviceOnly()) {
        why = "destination has no pixels in memory (a device surface)";
    } else if (destination->depth != source->depth) {
        snprintf(text_, sizeof text_, "source and destination differ in depth (%d and %d bits)", source->depth,
                 destination->depth);
        return;
    } else if (source->IsCompressed()) {
        why = "source is compressed";
    } else if (destination->IsCompressed()) {
        why = "destination is compressed";
    }
    snprintf(text_, sizeof text_, "%s", why);
}

PixelInfo AlphaPlaneInfo(const cSurfaceImplementation& s) {
    PixelInfo a = {};
    a.width = s.width;
    a.height = s.height;
    a.clipRight = s.width;
    a.clipBottom = s.height;
    a.depth = 8;
    a.formatIndex = ORV_FORMAT_8;
    // The plane is borrowed, not copied: kernels write through these pointers into the surface
    // itself, so describe a destination only after PrepareAlphaTarget has run.
    a.pixelBase = s.alphaBase;
    a.firstRow = s.alphaFirstRow;
    a.pitch = s.alphaPitch;
    a.rowStep = s.alphaRowStep;
    a.bytesPerPixel = 1;
    a.bottomUp = s.alphaRowStep < 0;
    return a;
}

bool PrepareAlphaTarget(const cSurfaceImplementation& source, cSurfaceImplementation* destination) {
    if (!source.alphaBase) return false;
    // An existing plane is kept with its contents; creation is tried only without one.
    return destination->alphaBase || destination->CreateAlphaBuffer();
}

}  // namespace orv
