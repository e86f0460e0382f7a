// The per-format routine tables that every implementation points at (its `routines` field).
#pragma once

#include "blit/kernels/ink_effects.h"
#include "orvane/surface.h"

namespace orv {

// The table of a format index 0-4 for plain (uncompressed) pixels; null for any other index.
const SurfaceRoutines* PlainRoutines(int formatIndex);

// One table per format, defined by that format's unit.
extern const SurfaceRoutines kFormat8Routines;
extern const SurfaceRoutines kFormat15Routines;
extern const SurfaceRoutines kFormat16Routines;
extern const SurfaceRoutines kFormat24Routines;
extern const SurfaceRoutines kFormat32Routines;

}  // namespace orv
