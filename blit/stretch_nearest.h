// The direct nearest-neighbour stretch between two locked surfaces of the same format: the
// destination format's row routines, whole rows duplicated by a byte copy, and the alpha plane
// stretched the same way.
#pragma once

#include "blit/kernels/stretch_row_tables.h"
#include "blit/stretch_geometry.h"
#include "orvane/surface.h"

namespace orv {

// One plane of a surface: its pixels, or its alpha bytes (format index 0).
struct StretchPlane {
    uint8_t* firstRow;
    int32_t rowStep;
    int formatIndex;
    int bytesPerPixel;
};

// The maps of a call: the source row of every visible row and the source column of every
// visible column (null rows: walk the accumulators row by row instead).
struct NearestMaps {
    const int32_t* rows;
    const int32_t* columns;
    const void* plan32;  // the 32-bit rows' own form of the columns, when their variant has one
};

// Stretches one plane. With maps, each visible row is read through the column map and a row
// that takes the same source row as the one above is a byte copy of it; without, the vertical
// accumulator is walked as defined (rows made as copies of the row above are byte copies; when
// the row above is clipped away the copy is stretched from the same source row).
void StretchPlaneNearest(const kernels::StretchRowTables& tables, const NearestMaps& maps, const StretchPlane& from,
                         const StretchPlane& to, const StretchGeometry& geometry);

// Pixels, and with copyAlpha and a source alpha plane the alpha bytes (into the destination's
// plane, created when missing; skipped when it cannot be made). Both surfaces are locked.
void StretchNearest(cSurfaceImplementation* source, cSurfaceImplementation* destination,
                    const StretchGeometry& geometry, bool copyAlpha);

}  // namespace orv
