// Routine tables of image surfaces whose pixels are stored in the compressed form.
#include "blit/kernels/format_tables.h"
#include "surface/surface_classes.h"

namespace {

using namespace orv;
using namespace orv::kernels;

constinit const SurfaceRoutines kCompressed[ORV_FORMAT_COUNT] = {
    MakeCompressedRoutines<Format8>(),  MakeCompressedRoutines<Format15>(), MakeCompressedRoutines<Format16>(),
    MakeCompressedRoutines<Format24>(), MakeCompressedRoutines<Format32>(),
};

}  // namespace

const SurfaceRoutines* orv::CompressedRoutines(int formatIndex) {
    if (formatIndex < 0 || formatIndex >= ORV_FORMAT_COUNT) formatIndex = 0;
    return &kCompressed[formatIndex];
}
