// Kernels of the 24-bit format (blue, green, red bytes).
#include "blit/kernels/pixel_routines.h"
#include "blit/kernels/routine_tables.h"

namespace orv {

const SurfaceRoutines kFormat24Routines = {
    .storeColour = kernels::StoreColour<Format24>,
    .readPixel = kernels::ReadPixel<Format24>,
    .fill = kernels::FillRect<Format24>,
    // Copies and blends belong to the blit kernels.
    .transparentCopy = nullptr,
    .transparentInk = nullptr,
    .opaqueCopy = nullptr,
    .opaqueInk = nullptr,
    .transparentMix = nullptr,
    .opaqueMix = nullptr,
    .mirror = kernels::MirrorRows<Format24>,
    .replace = kernels::ReplaceValue<Format24>,
    // Conversion and compression belong to the blit kernels too.
    .convert = nullptr,
    .measureCompressed = nullptr,
    .writeCompressed = nullptr,
};

}  // namespace orv
