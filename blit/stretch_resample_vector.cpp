#include "blit/stretch_resample.h"

namespace orv {

bool ResampleVector(cSurfaceImplementation*, int, int, int, int, cSurfaceImplementation*, int, int, int, int, bool,
                    ResamplePasses) {
    return false;
}

}  // namespace orv
