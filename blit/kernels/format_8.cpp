// Kernels of the 8-bit format (palette indices).
#include "blit/kernels/format_tables.h"
#include "blit/kernels/routine_tables.h"

namespace orv {

constinit const SurfaceRoutines kFormat8Routines = kernels::MakePlainRoutines<Format8>();

}  // namespace orv
