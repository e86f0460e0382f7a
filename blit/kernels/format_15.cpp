// Kernels of the 15-bit format (5-5-5 words).
#include "blit/kernels/format_tables.h"
#include "blit/kernels/routine_tables.h"

namespace orv {

constinit const SurfaceRoutines kFormat15Routines = kernels::MakePlainRoutines<Format15>();

}  // namespace orv
