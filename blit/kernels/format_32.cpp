// Kernels of the 32-bit format (blue, green, red and a fourth byte).
#include "blit/kernels/format_tables.h"
#include "blit/kernels/routine_tables.h"

namespace orv {

constinit const SurfaceRoutines kFormat32Routines = kernels::MakePlainRoutines<Format32>();

}  // namespace orv
