// A plain copy of a surface whose pixels are stored compressed.
#pragma once

#include "orvane/surface.h"

namespace orv {

// Compressed image data has no rows to scan: scans run on a plain copy of the image, which
// keeps its transparent value. Null when the copy cannot be made.
cSurfaceImplementation* PlainCopy(cSurfaceImplementation* s);

}  // namespace orv
