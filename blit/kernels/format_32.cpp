// Kernels of the 32-bit format (blue, green, red and a fourth byte).
#include "blit/kernels/pixel_routines.h"
#include "blit/kernels/routine_tables.h"

namespace orv {

const SurfaceRoutines kFormat32Routines = {
    .storeColour = kernels::StoreColour<Format32>,
    .readPixel = kernels::ReadPixel<Format32>,
    .fill = kernels::FillRect<Format32>,
    // Copies and blends belong to the blit kernels.
    .transparentCopy = nullptr,
    .transparentInk = nullptr,
    .opaqueCopy = nullptr,
    .opaqueInk = nullptr,
    .transparentMix = nullptr,
    .opaqueMix = nullptr,
    .mirror = kernels::MirrorRows<Format32>,
    .replace = kernels::ReplaceValue<Format32>,
    // Conversion and compression belong to the blit kernels too.
    .convert = nullptr,
    .measureCompressed = nullptr,
    .writeCompressed = nullptr,
};

}  // namespace orv
