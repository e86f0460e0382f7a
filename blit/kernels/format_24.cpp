// Kernels of the 24-bit format (blue, green, red bytes).
#include "blit/kernels/format_tables.h"
#include "blit/kernels/routine_tables.h"

namespace orv {

constinit const SurfaceRoutines kFormat24Routines = kernels::MakePlainRoutines<Format24>();

}  // namespace orv
