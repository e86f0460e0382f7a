#include "blit/rotate_placed.h"

#include <math.h>

#include "blit/kernels/level_kernels.h"
#include "blit/kernels/placed_copy.h"
#include "blit/rotate_placed_columns.h"
#include "blit/rotate_surfaces.h"
#include "blit/rotation_geometry.h"
#include "blit/scoped_surfaces.h"
#include "platform/diag.h"

namespace orv {
namespace {

// SeenPixel divides by the scale, so zero is refused; a negative scale passes and mirrors the
// image.
bool Usable(float v) { return isfinite(v) && v != 0.0f; }

// The truncated offsets t for which origin + t lies in [0, size), as int bounds above INT32_MIN
// (the value a quotient out of the int range truncates to); false when there are none.
bool OffsetBounds(int origin, int size, int32_t* low, int32_t* high) {
    const int64_t lo = -int64_t{origin}, hi = int64_t{size} - 1 - origin;
    const int64_t clampedLow = lo < int64_t{INT32_MIN} + 1 ? int64_t{INT32_MIN} + 1 : lo;
    const int64_t clampedHigh = hi > INT32_MAX ? INT32_MAX : hi;
    if (clampedLow > clampedHigh) return false;
    *low = static_cast<int32_t>(clampedLow);
    *high = static_cast<int32_t>(clampedHigh);
    return true;
}

// The bytes a surface's rows span.
struct ByteSpan {
    uintptr_t begin, end;
};
ByteSpan SpanOf(const PixelInfo& info, int bytes) {
    const uintptr_t first = reinterpret_cast<uintptr_t>(info.firstRow);
    const uintptr_t last = first + static_cast<uintptr_t>(static_cast<intptr_t>(info.height - 1) * info.rowStep);
    const uintptr_t low = first < last ? first : last, high = first < last ? last : first;
    return {low, high + static_cast<uintptr_t>(info.width) * bytes};
}

// Whether the destination's rows share bytes with the source's (a turn in place).
bool SharePixels(const PixelInfo& s, const PixelInfo& d, int bytes) {
    const ByteSpan a = SpanOf(s, bytes), b = SpanOf(d, bytes);
    return a.begin < b.end && b.begin < a.end;
}

// Every row of the destination through the columns that can show the source.
void CopyRows(const PixelInfo& s, const PixelInfo& d, const PlacedTurn& p, const Turn& t, int bytes) {
    int32_t lowU, highU, lowV, highV;
    if (!OffsetBounds(p.hotX, s.width, &lowU, &highU) || !OffsetBounds(p.hotY, s.height, &lowV, &highV)) return;
    const kernels::PlacedJob job = {.source = &s,
                                    .destination = &d,
                                    .cos = t.cos,
                                    .sin = t.sin,
                                    .scaleX = p.scaleX,
                                    .scaleY = p.scaleY,
                                    .hotX = p.hotX,
                                    .hotY = p.hotY,
                                    .lowU = lowU,
                                    .highU = highU,
                                    .lowV = lowV,
                                    .highV = highV,
                                    .placeX = p.placeX,
                                    .placeY = p.placeY,
                                    .inverseX = 1.0 / p.scaleX,
                                    .inverseY = 1.0 / p.scaleY,
                                    .quotientX = kernels::PlacedQuotientOf(t.cos, p.scaleX),
                                    .quotientY = kernels::PlacedQuotientOf(t.sin, p.scaleY)};
    // In place, every pixel must read the source before the pixels after it are written, as the
    // scalar row does; the vector rows read a whole group first.
    const kernels::LevelKernels& level =
        SharePixels(s, d, bytes) ? kernels::KernelsAt(kernels::KERNEL_SCALAR) : kernels::ActiveKernels();
    const kernels::PlacedRowFn row = level.placed.row[bytes - 1];
    const PlacedColumns columns(job, d.width, d.height);
    // The columns of a block of rows first: the rows do not depend on each other, so their
    // arithmetic overlaps, as it cannot between the copies.
    constexpr int kBlock = 64;
    int firsts[kBlock], ends[kBlock];
    for (int j0 = 0; j0 < d.height; j0 += kBlock) {
        const int count = d.height - j0 < kBlock ? d.height - j0 : kBlock;
        for (int k = 0; k < count; ++k)
            if (!columns.Of(j0 + k, &firsts[k], &ends[k])) firsts[k] = ends[k] = 0;
        for (int k = 0; k < count; ++k)
            if (firsts[k] < ends[k]) row(job, j0 + k, firsts[k], ends[k]);
    }
}

}  // namespace

BOOL RotatePlaced(cSurfaceImplementation* source, cSurfaceImplementation* destination, const PlacedTurn& p) {
    if (!source) return ORV_REFUSE(kRotate, "RotatePlaced: source is null");
    if (!CanTurnInto(source, destination))
        return ORV_REFUSE(kRotate, "RotatePlaced: %s", WhyNoTurnInto(source, destination).c_str());
    if (!Usable(p.scaleX) || !Usable(p.scaleY) || !isfinite(p.angle))
        return ORV_REFUSE(kRotate, "RotatePlaced: unusable scale %g x %g or angle %g", static_cast<double>(p.scaleX),
                          static_cast<double>(p.scaleY), static_cast<double>(p.angle));
    const Turn t = TurnOf(p.angle);
    {
        LockedPair locks(source, destination);
        if (!locks) return ORV_REFUSE(kRotate, "RotatePlaced: cannot lock the source or the destination");

        static constexpr int kBytes[ORV_FORMAT_COUNT] = {1, 2, 2, 3, 4};
        CopyRows(*source, *destination, p, t, kBytes[source->formatIndex]);
    }
    if (PrepareAlphaTarget(*source, destination)) {
        const PixelInfo from = AlphaPlaneInfo(*source);
        const PixelInfo to = AlphaPlaneInfo(*destination);
        CopyRows(from, to, p, t, 1);
    }
    return 1;
}

}  // namespace orv
