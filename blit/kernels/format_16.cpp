// Kernels of the 16-bit format (5-6-5 words).
#include "blit/kernels/format_tables.h"
#include "blit/kernels/routine_tables.h"

namespace orv {

constinit const SurfaceRoutines kFormat16Routines = kernels::MakePlainRoutines<Format16>();

}  // namespace orv
