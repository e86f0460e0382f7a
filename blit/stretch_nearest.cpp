/*
 * Stretches the pixels, and on request the alpha bytes, of one locked surface into another by
 * repeating or dropping rows and columns. StretchNearest chooses between maps worked out
 * beforehand for the visible rows and columns, and a walk that steps a 16.16 accumulator down the
 * source rows. StretchPlaneNearest then handles one plane at a time with the row routine of its
 * format, and the alpha plane reuses the maps made for the pixels.
 */
#include "blit/stretch_nearest.h"

#include <stdlib.h>
#include <string.h>

#include "blit/kernels/level_kernels.h"
#include "blit/stretch_steps.h"

namespace orv {

namespace {

using kernels::StretchRowContext;
using kernels::StretchRowFn;

struct PlaneRows {
    const StretchPlane& from;
    const StretchPlane& to;
    const StretchGeometry& g;
    // Starts at srcX even when the left side is clipped; the context tells the row routine how
    // many columns are hidden.
    const uint8_t* Source(int r) const {
        return from.firstRow + static_cast<intptr_t>(g.srcY + r) * from.rowStep +
               static_cast<intptr_t>(g.srcX) * from.bytesPerPixel;
    }
    // Row d of the destination rectangle, from its first visible column; d must be visible.
    uint8_t* Destination(int64_t d) const {
        return to.firstRow + static_cast<intptr_t>(g.destY + d) * to.rowStep +
               static_cast<intptr_t>(g.visX) * to.bytesPerPixel;
    }
};

// Rows above the visible part are counted but not drawn, so the visible ones fall where they would
// without clipping. With a step of 0x28000, 5 rows from 2, the source rows come out as 0,0,1,1,1;
// with 0x8000, 2 rows from 4, as 1,3.
void WalkRows(StretchRowFn row, const StretchRowContext& context, const PlaneRows& at, const StretchGeometry& g) {
    const int64_t count = g.destHeight, top = g.visY - g.destY, end = top + g.visHeight;
    const size_t rowBytes = static_cast<size_t>(g.visWidth) * at.to.bytesPerPixel;
    const uint64_t step = StretchStep(g.destHeight, g.srcHeight);
    int64_t written = 0;
    int lastSource = 0;
    auto visible = [&](int64_t d) { return d >= top && d < end; };
    auto stretch = [&](int r) {
        if (visible(written)) row(at.Destination(written), at.Source(r), &context);
        lastSource = r;
        ++written;
    };
    auto copy = [&]() {
        if (visible(written)) {
            if (visible(written - 1))
                memcpy(at.Destination(written), at.Destination(written - 1), rowBytes);
            else
                row(at.Destination(written), at.Source(lastSource), &context);
        }
        ++written;
    };
    uint64_t acc = step;
    for (int r = 0; r < g.srcHeight && written < count && written < end; ++r) {
        if (acc >= 0x10000) {
            stretch(r);
            acc -= 0x10000;
            while (acc >= 0x10000 && written < count && written < end) {
                copy();
                acc -= 0x10000;
            }
        }
        acc += step;
    }
    if (written >= end) return;
    // A rounded-down step can fall short: 1 row from 3 at 0x5555 sums to only 0xFFFF, so no source
    // row was taken and the last one is used. Visible rows still missing after that repeat the row
    // above.
    if (written == 0) stretch(g.srcHeight - 1);
    while (written < count && written < end) copy();
}

void MappedRows(StretchRowFn row, const StretchRowContext& context, const int32_t* rows, const PlaneRows& at,
                const StretchGeometry& g) {
    const int64_t top = g.visY - g.destY;
    const size_t rowBytes = static_cast<size_t>(g.visWidth) * at.to.bytesPerPixel;
    for (int k = 0; k < g.visHeight; ++k) {
        // The map begins at the first visible row, so row k - 1 has already been drawn and can be
        // copied.
        if (k > 0 && rows[k] == rows[k - 1])
            memcpy(at.Destination(top + k), at.Destination(top + k - 1), rowBytes);
        else
            row(at.Destination(top + k), at.Source(rows[k]), &context);
    }
}

}  // namespace

void StretchPlaneNearest(const kernels::StretchRowTables& tables, const NearestMaps& maps, const StretchPlane& from,
                         const StretchPlane& to, const StretchGeometry& g) {
    const int f = to.formatIndex;
    // The alpha plane gets no plan32 even when maps holds one, since that plan serves 32-bit
    // pixels.
    const StretchRowContext context = {
        g.srcWidth, g.destWidth,  StretchStep(g.destWidth, g.srcWidth),       g.visX - g.destX,
        g.visWidth, maps.columns, f == ORV_FORMAT_32 ? maps.plan32 : nullptr,
    };
    const PlaneRows at{from, to, g};
    if (maps.rows)
        MappedRows(tables.row[f], context, maps.rows, at, g);
    else
        WalkRows(g.clipped ? tables.clippedRow[f] : tables.row[f], context, at, g);
}

void StretchNearest(cSurfaceImplementation* source, cSurfaceImplementation* destination, const StretchGeometry& g,
                    bool copyAlpha) {
    // A stretch within one surface reads what it writes: only the walk defines that order.
    const kernels::StretchRowTables& levelRows = kernels::ActiveKernels().stretchRows;
    const bool walk = !levelRows.mapped || source->pixelBase == destination->pixelBase;
    int32_t* block = nullptr;
    if (!walk) {
        // One block holds both maps, the visHeight row entries first and the column entries after
        // them. If malloc fails, the maps stay null and the reference rows are walked instead, so
        // the stretch is still drawn.
        block = static_cast<int32_t*>(
            malloc((static_cast<size_t>(g.visWidth) + static_cast<size_t>(g.visHeight)) * sizeof(int32_t)));
    }
    NearestMaps maps{nullptr, nullptr, nullptr};
    const kernels::StretchRowTables* tables = &kernels::ReferenceStretchRows();
    void* plan = nullptr;
    if (block) {
        MapAxis(StretchStep(g.destHeight, g.srcHeight), g.srcHeight, g.destHeight, AxisRule::kRows, g.visY - g.destY,
                g.visHeight, block);
        MapAxis(StretchStep(g.destWidth, g.srcWidth), g.srcWidth, g.destWidth, AxisRule::kColumns, g.visX - g.destX,
                g.visWidth, block + g.visHeight);
        tables = &levelRows;
        const kernels::StretchRowPlan& prepare = tables->prepare32;
        if (destination->formatIndex == ORV_FORMAT_32) {
            const size_t bytes = prepare.planBytes(g.visWidth);
            if (bytes && (plan = malloc(bytes))) prepare.build(block + g.visHeight, g.visWidth, g.srcWidth, plan);
        }
        maps = NearestMaps{block, block + g.visHeight, plan};
    }

    const StretchPlane from{source->firstRow, source->rowStep, source->formatIndex, source->bytesPerPixel};
    const StretchPlane to{destination->firstRow, destination->rowStep, destination->formatIndex,
                          destination->bytesPerPixel};
    StretchPlaneNearest(*tables, maps, from, to, g);

    if (copyAlpha && source->alphaBase && (destination->alphaBase || destination->CreateAlphaBuffer())) {
        const StretchPlane alphaFrom{source->alphaFirstRow, source->alphaRowStep, ORV_FORMAT_8, 1};
        const StretchPlane alphaTo{destination->alphaFirstRow, destination->alphaRowStep, ORV_FORMAT_8, 1};
        StretchPlaneNearest(*tables, maps, alphaFrom, alphaTo, g);
    }
    // Freed only now because maps points into both blocks and the alpha plane reads the maps
    // again.
    free(plan);
    free(block);
}

}  // namespace orv
