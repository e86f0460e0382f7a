// Stretching and resampling: the stretch flags of the Stretch operations (cSurfaceImplementation
// and cSurfaceObject, orvane/surface.h) and the resampling functions they are built on.
//
// Watch out: Stretch takes the STRETCH_* flags below, not the BLIT_* flags, in its last argument.
//
// Example:
//   picture.Stretch(&canvas, 0, 0, 64, 64, BLIT_OPAQUE, INK_NONE, 0, STRETCH_RESAMPLE);
#pragma once

#include "orvane/surface.h"

// Stretch flags (not the blit flags).
#define STRETCH_RESAMPLE 1u              // filter the source instead of picking the nearest pixel
#define STRETCH_RESAMPLE_TRANSPARENT 2u  // resample; transparent source pixels do not colour the result
#define STRETCH_COPYALPHA 4u             // stretch the alpha plane too (into the destination's, made when missing)

ORVANE_EXTERN_C_BEGIN
    // Resamples the source rectangle (inside the source) into the destination at (0, 0),
    // destWidth x destHeight (inside the destination). keepTransparency: source pixels with alpha
    // 0 (with an alpha plane) or of the transparent colour do not colour the result; a pixel
    // covered more by transparent than by opaque weight becomes the transparent colour.
    ORVANE_API void ORVANE_CDECL StretchResample(cSurfaceImplementation * source, int srcX, int srcY, int srcWidth,
                                                 int srcHeight, cSurfaceImplementation* destination, int destWidth,
                                                 int destHeight, BOOL keepTransparency, OrvColour transparentColour);
    // Its horizontal pass alone: srcHeight rows of destWidth pixels at (0, 0); destHeight is not used.
    ORVANE_API void ORVANE_CDECL ResampleRows(cSurfaceImplementation * source, int srcX, int srcY, int srcWidth,
                                              int srcHeight, cSurfaceImplementation* destination, int destWidth,
                                              int destHeight, BOOL keepTransparency, OrvColour transparentColour);
    // Its vertical pass alone: destHeight rows of srcWidth pixels at (0, 0); destWidth is not used.
    ORVANE_API void ORVANE_CDECL ResampleColumns(cSurfaceImplementation * source, int srcX, int srcY, int srcWidth,
                                                 int srcHeight, cSurfaceImplementation* destination, int destWidth,
                                                 int destHeight, BOOL keepTransparency, OrvColour transparentColour);
ORVANE_EXTERN_C_END
