#include "blit/rotate_surfaces.h"

namespace orv {

bool CanTurnInto(cSurfaceImplementation* source, cSurfaceImplementation* destination) {
    if (!destination || destination->IsDeviceOnly() || destination->depth != source->depth) return false;
    if (source->formatIndex < 0 || source->formatIndex >= ORV_FORMAT_COUNT) return false;
    return !source->IsCompressed() && !destination->IsCompressed();
}

const char* WhyNoTurnInto(cSurfaceImplementation* source, cSurfaceImplementation* destination) {
    if (!destination) return "destination is null";
    if (destination->IsDeviceOnly()) return "destination has no pixels in memory (a device surface)";
    if (destination->depth != source->depth) return "source and destination differ in depth";
    if (source->IsCompressed()) return "source is compressed";
    if (destination->IsCompressed()) return "destination is compressed";
    return "source has no pixel format";
}

PixelInfo AlphaPlaneInfo(const cSurfaceImplementation& s) {
    PixelInfo a = {};
    a.width = s.width;
    a.height = s.height;
    a.clipRight = s.width;
    a.clipBottom = s.height;
    a.depth = 8;
    a.formatIndex = ORV_FORMAT_8;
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
    return destination->alphaBase || destination->CreateAlphaBuffer();
}

}  // namespace orv
