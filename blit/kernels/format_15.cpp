// Kernels of the 15-bit format (5-5-5 words).
#include "blit/kernels/pixel_routines.h"
#include "blit/kernels/routine_tables.h"

namespace orv {

const SurfaceRoutines kFormat15Routines = {
    .storeColour = kernels::StoreColour<Format15>,
    .readPixel = kernels::ReadPixel<Format15>,
    .fill = kernels::FillRect<Format15>,
    // Copies and blends belong to the blit kernels.
    .transparentCopy = nullptr,
    .transparentInk = nullptr,
    .opaqueCopy = nullptr,
    .opaqueInk = nullptr,
    .transparentMix = nullptr,
    .opaqueMix = nullptr,
    .mirror = kernels::MirrorRows<Format15>,
    .replace = kernels::ReplaceValue<Format15>,
    // Conversion and compression belong to the blit kernels too.
    .convert = nullptr,
    .measureCompressed = nullptr,
    .writeCompressed = nullptr,
};

}  // namespace orv
