// The per-format routine tables that every implementation points at (its `routines` field), and
// the ink-effect tables that the effect copies look up.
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

extern const kernels::InkEffectTable kFormat8Inks;
extern const kernels::InkEffectTable kFormat15Inks;
extern const kernels::InkEffectTable kFormat16Inks;
extern const kernels::InkEffectTable kFormat24Inks;
extern const kernels::InkEffectTable kFormat32Inks;

}  // namespace orv
