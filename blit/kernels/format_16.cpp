// Kernels of the 16-bit format (5-6-5 words).
#include "blit/kernels/pixel_routines.h"
#include "blit/kernels/routine_tables.h"

namespace orv {

const SurfaceRoutines kFormat16Routines = {
    .storeColour = kernels::StoreColour<Format16>,
    .readPixel = kernels::ReadPixel<Format16>,
    .fill = kernels::FillRect<Format16>,
    // Copies and blends belong to the blit kernels.
    .transparentCopy = nullptr,
    .transparentInk = nullptr,
    .opaqueCopy = nullptr,
    .opaqueInk = nullptr,
    .transparentMix = nullptr,
    .opaqueMix = nullptr,
    .mirror = kernels::MirrorRows<Format16>,
    .replace = kernels::ReplaceValue<Format16>,
    // Conversion and compression belong to the blit kernels too.
    .convert = nullptr,
    .measureCompressed = nullptr,
    .writeCompressed = nullptr,
};

}  // namespace orv
