// Kernels of the 24-bit format (blue, green, red bytes).
#include "blit/kernels/format_tables.h"
#include "blit/kernels/routine_tables.h"

namespace orv {

constinit const SurfaceRoutines kFormat24Routines = kernels::MakePlainRoutines<Format24>();
constinit const kernels::InkEffectTable kFormat24Inks = kernels::MakeInkTable<Format24>();

}  // namespace orv
