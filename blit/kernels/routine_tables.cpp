/*
 * Maps a format index straight to a table address, so the array order must follow the ORV_FORMAT_
 * index values.
 */
#include "blit/kernels/routine_tables.h"

namespace orv {

const SurfaceRoutines* PlainRoutines(int formatIndex) {
    static const SurfaceRoutines* const kTables[ORV_FORMAT_COUNT] = {
        &kFormat8Routines, &kFormat15Routines, &kFormat16Routines, &kFormat24Routines, &kFormat32Routines,
    };
    if (formatIndex < 0 || formatIndex >= ORV_FORMAT_COUNT) return nullptr;
    return kTables[formatIndex];
}

}  // namespace orv
