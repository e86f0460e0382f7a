// The stretch row tables: per format index, the routines of the nearest-neighbour stretch. They
// sit beside the routine tables; like those, a call picks its routines once before the rows.
// The routines move whole stored pixels, so the 15- and 16-bit entries are the same routines,
// and the 8-bit ones also serve the alpha planes.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "orvane/types.h"

namespace orv::kernels {

// One destination row of a nearest-neighbour stretch.
struct StretchRowContext {
    int32_t srcCount;        // pixels of the source row
    int32_t destCount;       // pixels of the whole destination row, visible or not
    uint64_t step;           // the row's 16.16 step
    int32_t visibleFirst;    // first destination column written
    int32_t visibleCount;    // columns written
    const int32_t* columns;  // the source column of each written column (MapAxis, kColumns)
    const void* plan;        // the 32-bit entries' own form of the columns (see prepare32), or null
};

// Entry 0, the pixel step: count copies of the pixel at src.
typedef void (*StretchPixelStepFn)(uint8_t* dest, const uint8_t* src, int count);
// Entries 1 and 2: one row. dest is the first destination column written, src source column 0.
typedef void (*StretchRowFn)(uint8_t* dest, const uint8_t* src, const StretchRowContext* context);

// Builds, once per call, what the 32-bit entries of a level read instead of the plain column
// map: planBytes(count) bytes at plan, from count columns of a source row of srcCount pixels.
struct StretchRowPlan {
    size_t (*planBytes)(int count);
    void (*build)(const int32_t* columns, int count, int srcCount, void* plan);
};
// The plan of levels whose 32-bit entries read the column map itself: no bytes, nothing built.
size_t NoStretchPlanBytes(int count);
void BuildNoStretchPlan(const int32_t* columns, int count, int srcCount, void* plan);

struct StretchRowTables {
    StretchPixelStepFn pixelStep[ORV_FORMAT_COUNT];
    StretchRowFn row[ORV_FORMAT_COUNT];         // the unclipped row: every column
    StretchRowFn clippedRow[ORV_FORMAT_COUNT];  // only the visible columns
    StretchRowPlan prepare32;                   // the No...Plan pair: the 32-bit entries read the map
    bool mapped;  // the rows read the column map that MapAxis computes once per call; else they walk
};

// The reference (the scalar level's): the accumulator walked pixel by pixel, exactly as the
// stretch defines it.
const StretchRowTables& ReferenceStretchRows();
// The same pixels, read through the column map, with no vector code: what the SSE2 level
// (level_kernels.h) starts from. The 32-bit rows of the levels gather four pixels per register
// (SSE2) or shuffle them out of one or two loads of the source row (SSSE3 and AVX2).
const StretchRowTables& MappedStretchRows();

}  // namespace orv::kernels
