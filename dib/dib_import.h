// Importing a packed device-independent bitmap into a surface object: the body that
// cSurfaceObject::LoadDIB, the resource and file loaders share.
#pragma once

#include <stddef.h>

#include "orvane/surface.h"

namespace orv {

// Replaces the surface's contents with the bitmap. `extent` is the number of bytes readable
// from the header on (kUnknownExtent for a caller's memory); pixels may be null when the rows
// follow the colour table. Sets the status word and returns 0 on failure.
// entry names the caller's entry in the refusals said on the diagnostic channel.
BOOL ImportDib(cSurfaceObject* surface, const BITMAPINFOHEADER* header, size_t extent, void* pixels, uint32_t flags,
               const char* entry = "LoadDIB");

}  // namespace orv
