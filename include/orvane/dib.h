// Packed device-independent bitmaps: their sizes and layout, and the flags of the surface
// object's DIB import and export (cSurfaceObject::LoadDIB, ExportDIB and their relatives).
//
// A packed bitmap is a BITMAPINFOHEADER, its colour table (or bit masks) and its rows, each row
// padded to 4 bytes, bottom-up when biHeight is positive. These functions only measure.
//
// Example:
//   BITMAPINFOHEADER* packed = (BITMAPINFOHEADER*)malloc(surface.GetDIBSize());
//   surface.ExportDIB(packed, NULL, DIB_EXPORT_HEADERONLY);      // header and colour table
//   surface.ExportDIB(packed, DIBPixelAddress(packed), 0);       // then the rows after them
#pragma once

#include "orvane/types.h"

// Import flags.
#define DIB_LOAD_KEEPPALETTE 1u  // keep the surface's palette and convert the pixels into it
#define DIB_LOAD_RAWPALETTE 4u   // install the bitmap's palette as it is, not matched to the system's

// Export flags.
#define DIB_EXPORT_HEADERONLY 1u  // header and colour table only
#define DIB_EXPORT_ALPHA 2u       // the alpha channel goes into the fourth byte of 32-bit pixels

ORVANE_EXTERN_C_BEGIN
// The first stored row of a packed bitmap: after the masks with BI_BITFIELDS, after the colour
// table (biClrUsed entries bounded by 2^bits, or 2^bits) up to 8 bits. Null for a null header.
ORVANE_API void* ORVANE_CDECL DIBPixelAddress(const BITMAPINFOHEADER* header);
// 40 + 4 x 2^bits up to 8 bits, 52 for 16 bits (the masks follow), 40 otherwise.
ORVANE_API int ORVANE_CDECL DIBHeaderSize(int bitCount);
// Row bytes padded to 4 (15 counts as 16); 0 for a negative width or a row beyond 2 GB.
ORVANE_API int ORVANE_CDECL DIBPitch(int width, int bitCount);
// Header plus rows (15 counts as 16 for the rows and as a 40-byte header); 0 when it does not fit in an int.
ORVANE_API int ORVANE_CDECL DIBSize(int width, int height, int bitCount);
ORVANE_EXTERN_C_END
