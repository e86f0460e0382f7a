// The steps that loading an image and opening an animation share: shaping the surface for the
// image, reading a frame into it, copying between surfaces.
#pragma once

#include "orvane/image_files.h"
#include "orvane/palette.h"

namespace orv::filters {

// What reading into a surface needs besides the context.
struct SurfaceReadPlan {
    const LOGPALETTE* palette = nullptr;  // the palette to read 8-bit output with; null: the image's
    LogPalette256 copy;                   // room for a palette copied from a plug-in
};

// Steps 4, 5 and 7 of loading: the surface gets the image's size and the depth to read (the
// image's, at least 8, unless kept) and, at 8 bits, its palette. With restore, the transparent
// colour the surface had is set again after a recreation. False when a recreation failed.
bool ShapeSurface(CImageFilter* context, cSurfaceObject* surface, int flags, bool restore, OrvColour transparent,
                  SurfaceReadPlan* plan);
// Locks the surface and reads the next frame into it with the alpha plane when the image has
// one. Returns the read's status (FILTER_ERR_NOT_OPEN when the surface cannot be locked).
int ReadIntoSurface(CImageFilter* context, cSurfaceObject* surface, const LOGPALETTE* palette);
// The whole of from onto to, alpha plane included (as cSurfaceObject's blit of a whole surface).
bool CopyWholeSurface(cSurfaceObject* from, cSurfaceObject* to);
// The filter's transparent colour, when it reports one, onto the surface.
void ApplyFilterTransparency(CImageFilter* context, cSurfaceObject* surface);
// Writes the surface as the first frame of an animation just begun (the frame value b, 1 last);
// a failing frame closes the context. 1 on success.
int WriteFirstAnimationFrame(cSurfaceObject* surface, CImageFilter* context, int b);
// LoadImageStream's work for every loading entry: entry and name (null for a stream) only
// word the refusals on the diagnostic channel.
int LoadIntoSurface(CImageFilterMgr* manager, CInputFile* stream, cSurfaceObject* surface, int* filterID, int flags,
                    const char* entry, const OrvChar16* name);
// At most 256 entries of a plug-in's palette into room that holds them.

const LOGPALETTE* ClampPalette(const LOGPALETTE* palette, LogPalette256* room);

}  // namespace orv::filters
