// Kernels of the 8-bit format (palette indices).
#include "blit/kernels/pixel_routines.h"
#include "blit/kernels/routine_tables.h"

namespace orv {

const SurfaceRoutines kFormat8Routines = {
    .storeColour = kernels::StoreColour<Format8>,
    .readPixel = kernels::ReadPixel<Format8>,
    .fill = kernels::FillRect<Format8>,
    // Copies and blends belong to the blit kernels.
    .transparentCopy = nullptr,
    .transparentInk = nullptr,
    .opaqueCopy = nullptr,
    .opaqueInk = nullptr,
    .transparentMix = nullptr,
    .opaqueMix = nullptr,
    .mirror = kernels::MirrorRows<Format8>,
    .replace = kernels::ReplaceValue<Format8>,
    // Conversion and compression belong to the blit kernels too.
    .convert = nullptr,
    .measureCompressed = nullptr,
    .writeCompressed = nullptr,
};

}  // namespace orv
