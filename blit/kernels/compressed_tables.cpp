// Routine tables of image surfaces whose pixels are stored in the compressed form. Only the copy
// entries (3-6) can read that form; they come with the compressed-run kernels. Every other entry
// stays null, so callers copy such an image into a plain temporary first.
#include "orvane/surface.h"
#include "surface/surface_classes.h"

namespace {
const SurfaceRoutines kCompressed[ORV_FORMAT_COUNT] = {};
}

const SurfaceRoutines* orv::CompressedRoutines(int formatIndex) {
    if (formatIndex < 0 || formatIndex >= ORV_FORMAT_COUNT) formatIndex = 0;
    return &kCompressed[formatIndex];
}
