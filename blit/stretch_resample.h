// The resampling stretch: separable, the horizontal pass first, each pass a weighted sum over
// the weight table of its axis (stretch_weights.h) on rows in the 24-bit form.
#pragma once

#include "orvane/surface.h"

namespace orv {

enum class ResamplePasses {
    kBoth,     // the horizontal pass, the vertical pass, or both through an intermediate
    kRows,     // only the horizontal pass: srcHeight rows of destWidth pixels
    kColumns,  // only the vertical pass: destHeight rows of srcWidth pixels
};

// Resamples the source rectangle into the destination rectangle at (destX, destY). With both
// passes, only the pass of a changing dimension runs (the horizontal one when neither changes);
// when both change, the horizontal pass writes an intermediate made by the source's
// CreateSimilar, in the source's format, that the vertical pass reads. keepTransparency: taps
// that are transparent (alpha 0 with a source alpha plane, else the transparent colour's
// channels) do not colour the result. Both surfaces are locked and the rectangles lie inside
// them; an intermediate or table that cannot be made leaves the destination as it was.
void ResampleInto(cSurfaceImplementation* source, int srcX, int srcY, int srcWidth, int srcHeight,
                  cSurfaceImplementation* destination, int destX, int destY, int destWidth, int destHeight,
                  bool keepTransparency, OrvColour transparentColour, ResamplePasses passes);

// The source's alpha plane resampled into the destination's alpha plane by the same weights
// and rounding, one channel, transparency not kept. Both planes exist; the rectangles lie
// inside them.
void ResampleAlphaInto(const cSurfaceImplementation* source, int srcX, int srcY, int srcWidth, int srcHeight,
                       cSurfaceImplementation* destination, int destX, int destY, int destWidth, int destHeight);

// The vector path of ResampleInto for the cases it covers (pixels of 15, 16, 24 or 32 bits on
// both sides, tables small enough); false when the caller must run the reference. keyChannels:
// the transparent colour as a channel word. Palette images stay with the reference: each pixel
// is read through its palette and written through the nearest-colour cache.
bool ResampleVector(cSurfaceImplementation* source, int srcX, int srcY, int srcWidth, int srcHeight,
                    cSurfaceImplementation* destination, int destX, int destY, int destWidth, int destHeight,
                    bool keepTransparency, uint32_t keyChannels, ResamplePasses passes);

// The vector path of ResampleAlphaInto; false when the caller must run the reference.
bool ResampleAlphaVector(const cSurfaceImplementation* source, int srcX, int srcY, int srcWidth, int srcHeight,
                         cSurfaceImplementation* destination, int destX, int destY, int destWidth, int destHeight);

}  // namespace orv
