// The routines that fill the slots of the surface routine tables that have nothing to do. Every
// slot of every table holds a routine, so no caller can reach a missing one; these refuse with
// the failure their callers expect (nothing drawn, a read of 0, a size of 0). The ink tables'
// refusals sit beside those tables (ink_effects.h).
#pragma once

#include "orvane/surface.h"

namespace orv::kernels {

// Slots 0-2 and 7-13 of the compressed tables. Compressed bytes are runs, not rows of pixels:
// only the copies can read them, so single pixels, fills, mixes, mirrors, replacements and
// conversions draw nothing, and the data is already compressed. Callers test IsCompressed()
// first and work on a plain copy; these are what a caller that did not would reach.
void ORVANE_CDECL RefuseStoreColour(const PixelInfo* info, int x, int y, uint32_t colour);  // stores nothing
uint32_t ORVANE_CDECL RefuseReadPixel(const PixelInfo* info, int x, int y);                 // reads 0
void ORVANE_CDECL RefuseFill(const PixelInfo* info, int x, int y, int rowStep, int width, int height, uint32_t value);
void ORVANE_CDECL RefuseMixCopy(const PixelInfo* destination, int destX, int destY, const PixelInfo* source, int srcX,
                                int srcY, int width, int height, BlitMixFunction function, uint32_t user);
void ORVANE_CDECL RefuseMirror(const PixelInfo* info, int x, int y, int rowStep, int width, int height);
void ORVANE_CDECL RefuseReplace(const PixelInfo* info, int x, int y, int width, int height, int rowBytes,
                                uint32_t newValue, uint32_t oldValue);
void ORVANE_CDECL RefuseConvert(const PixelInfo* destination, int destX, int destY, int destRowBytes,
                                const PixelInfo* source, int srcX, int srcY, int width, int height);
// 0: the form cannot be made, and nothing is written.
uint32_t ORVANE_CDECL RefuseMeasureCompressed(const PixelInfo* info);
uint32_t ORVANE_CDECL RefuseWriteCompressed(const PixelInfo* info, uint8_t* output, uint32_t capacity);

}  // namespace orv::kernels
