// The vector path of the resampling stretch: 32-bit pixels on both sides, transparency not kept
// apart. The same passes as the reference, streamed: when both dimensions change, the rows of
// the horizontal pass are made as the vertical pass needs them, into a ring of as many rows as a
// vertical record has taps, instead of into a whole intermediate surface (32-bit pixels hold
// the pass's channels exactly, so the results are the same).
#include "blit/kernels/level_kernels.h"
#include "blit/stretch_buffers.h"
#include "blit/stretch_resample.h"
#include "blit/stretch_weight_cache.h"

#include <new>

namespace orv {

namespace {

using kernels::RowFilterPlan;
using kernels::VectorFilters;

constexpr float kScale = 1.0f / 65536.0f;
// Above this many taps per pixel (reductions beyond 1/31) the reference runs.
constexpr int kMaxTaps = 64;

// The weights of one axis in the vector filters' layouts, kept with the cached table: the
// horizontal float plan (every destination pixel padded to the same taps, in pairs), the
// horizontal 16-bit plan when the table fits it, and the vertical weights (taps entries per
// record), the floats scaled by 2^-16. One block: this header, the float plan's first indices
// and weights, the vertical weights, the 16-bit plan's starts and weights.
struct VectorWeights : DerivedWeights {
    RowFilterPlan plan;
    kernels::FixedRowPlan fixed;
    const float* columns;

    static int Taps(const WeightTable& t) {
        int most = 1;
        for (int j = 0; j < t.count; ++j) {
            const int n = t.records[j].last - t.records[j].first + 1;
            if (n > most) most = n;
        }
        return most;
    }

    // The float plan is left empty (no taps) past kMaxTaps, the 16-bit plan (no pixels) past
    // four taps.
    static DerivedWeights* Make(const WeightTable& t, int sourceSize) {
        const int taps = Taps(t) <= kMaxTaps ? Taps(t) : 0;
        const int64_t even = (static_cast<int64_t>(t.count) + 1) & ~int64_t{1};
        const int64_t planFloats = even / 2 * taps * 8, columnFloats = static_cast<int64_t>(t.count) * t.taps;
        const int64_t fixedBytes = Taps(t) <= 4 ? kernels::FixedPlanStarts(t.count) * 4 +
                                                      kernels::FixedPlanWeights(t.count) * 2 * 2 +
                                                      kernels::FixedPlanKeys(t.count)
                                                : 0;
        const int64_t bytes =
            static_cast<int64_t>(sizeof(VectorWeights)) + even * 4 + (planFloats + columnFloats) * 4 + fixedBytes;
        if (!FitsAllocation(bytes)) return nullptr;
        void* block = malloc(static_cast<size_t>(bytes));
        if (!block) return nullptr;
        auto* v = new (block) VectorWeights;
        auto* first = reinterpret_cast<int32_t*>(v + 1);
        float* weights = reinterpret_cast<float*>(first + even);
        float* columns = weights + planFloats;
        for (int j = 0; j < even; ++j) {
            const WeightRecord& r = t.records[j < t.count ? j : t.count - 1];
            first[j] = r.first;
            float* w = weights + static_cast<intptr_t>(j >> 1) * taps * 8 + (j & 1) * 4;
            const int n = j < t.count ? r.last - r.first + 1 : 0;
            for (int k = 0; k < taps; ++k)
                for (int c = 0; c < 4; ++c) w[k * 8 + c] = k < n ? static_cast<float>(r.weights[k]) * kScale : 0.0f;
        }
        for (int j = 0; j < t.count; ++j) {
            const WeightRecord& r = t.records[j];
            for (int k = r.first; k <= r.last; ++k)
                columns[static_cast<int64_t>(j) * t.taps + (k - r.first)] = static_cast<float>(r.weights[k - r.first]) * kScale;
        }
        v->fixed = kernels::FixedRowPlan{0, nullptr, nullptr, nullptr, nullptr};
        if (fixedBytes) {
            auto* starts = reinterpret_cast<int32_t*>(columns + columnFloats);
            auto* offset = reinterpret_cast<int16_t*>(starts + kernels::FixedPlanStarts(t.count));
            int16_t* keyed = offset + kernels::FixedPlanWeights(t.count);
            auto* keys = reinterpret_cast<uint8_t*>(keyed + kernels::FixedPlanWeights(t.count));
            if (kernels::BuildFixedRowPlan(t, sourceSize, starts, offset, keyed, keys))
                v->fixed = kernels::FixedRowPlan{t.count, starts, offset, keyed, keys};
        }
        v->release = [](DerivedWeights* self) { free(self); };
        v->bytes = bytes;
        v->plan = RowFilterPlan{t.count, taps, first, weights};
        v->columns = columns;
        return v;
    }
};

const VectorWeights* VectorFormOf(CachedWeights& table) {
    return static_cast<const VectorWeights*>(table.Derived(VectorWeights::Make));
}

uint8_t* PixelRow(const cSurfaceImplementation* s, int x, int y) {
    return s->firstRow + static_cast<intptr_t>(y) * s->rowStep + static_cast<intptr_t>(x) * 4;
}

// The rows of the vertical pass's source, made in order, a block at a time, into a ring. The
// records' ranges only move down, so a ring of a record's taps plus one block never overwrites a
// row that is still needed.
class RowRing {
public:
    RowRing(int taps, int block, int rows, int width)
        : slots_(taps + block),
          block_(block),
          rows_(rows),
          stride_(((static_cast<int64_t>(width) + 1) & ~int64_t{1}) * 4),
          floats_(int64_t{taps + block} * stride_),
          pointers_(taps),
          outs_(block) {}
    explicit operator bool() const { return floats_ && pointers_ && outs_; }

    // The rows of a record, making the blocks up to its last row first with
    // make(first row, row count, destination of each row).
    template <class Make>
    const float* const* Rows(const WeightRecord& r, Make&& make) {
        while (made_ <= r.last) {
            const int count = rows_ - made_ < block_ ? rows_ - made_ : block_;
            for (int i = 0; i < count; ++i) outs_[i] = Slot(made_ + i);
            make(made_, count, outs_.get());
            made_ += count;
        }
        for (int k = r.first; k <= r.last; ++k) pointers_[k - r.first] = Slot(k);
        return pointers_.get();
    }

private:
    float* Slot(int k) { return floats_.get() + static_cast<intptr_t>(k % slots_) * stride_; }

    int slots_, block_, rows_;
    int64_t stride_;
    int made_ = 0;
    ScratchArray<float> floats_;
    ScratchArray<const float*> pointers_;
    ScratchArray<float*> outs_;
};

}  // namespace

bool ResampleVector(cSurfaceImplementation* source, int srcX, int srcY, int srcWidth, int srcHeight,
                    cSurfaceImplementation* destination, int destX, int destY, int destWidth, int destHeight,
                    bool keepTransparency, ResamplePasses passes) {
    if (keepTransparency || source->formatIndex != ORV_FORMAT_32 || destination->formatIndex != ORV_FORMAT_32)
        return false;
    if (source->pixelBase == destination->pixelBase) return false;  // within one surface: the reference order
    const VectorFilters* filters = kernels::ActiveKernels().resampleFilters;
    if (filters == &kernels::kNoVectorFilters) return false;
    const VectorFilters& f = *filters;

    const bool rowsOnly =
        passes == ResamplePasses::kRows || (passes == ResamplePasses::kBoth && destHeight == srcHeight);
    const bool columnsOnly = !rowsOnly && (passes == ResamplePasses::kColumns || destWidth == srcWidth);

    // The horizontal pass: its plan and the work area of a block of source rows (a 1 -> 1 table
    // stands in when only the vertical pass runs).
    const bool horizontal = !columnsOnly;
    CachedWeights xTable(horizontal ? srcWidth : 1, horizontal ? destWidth : 1);
    const VectorWeights* x = VectorFormOf(xTable);
    if (!x || x->plan.taps == 0) return false;
    const RowFilterPlan& plan = x->plan;
    // The 16-bit rows when the table fits them (only the horizontal pass reads them).
    const kernels::FixedRowFilters* fixed = kernels::ActiveKernels().resampleFixedRows;
    if (!horizontal || x->fixed.count == 0 || !fixed || plan.taps < fixed->fewestTaps) fixed = nullptr;
    ScratchArray<float> work(horizontal && !fixed ? kernels::BlockWorkFloats(srcWidth, plan.taps) : 1);
    if (!work) return false;

    if (rowsOnly) {
        if (fixed) {
            for (int y = 0; y < srcHeight; ++y)
                fixed->rowToPixels(PixelRow(source, srcX, srcY + y), PixelRow(destination, destX, destY + y), x->fixed);
            return true;
        }
        for (int64_t i = static_cast<int64_t>(srcWidth) * 4; i < (static_cast<int64_t>(srcWidth) + plan.taps) * 4; ++i)
            work[i] = 0.0f;
        for (int y = 0; y < srcHeight; ++y) {
            f.pixelsToFloats(PixelRow(source, srcX, srcY + y), work.get(), srcWidth);
            f.rowToPixels(work.get(), PixelRow(destination, destX, destY + y), plan);
        }
        return true;
    }

    CachedWeights yTable(srcHeight, destHeight);
    const VectorWeights* y = VectorFormOf(yTable);
    if (!y || yTable->taps > kMaxTaps * 2) return false;
    const int width = columnsOnly ? srcWidth : destWidth;
    RowRing ring(yTable->taps, columnsOnly ? 1 : kernels::kBlockRows, srcHeight, width);
    if (!ring) return false;
    for (int j = 0; j < destHeight; ++j) {
        const WeightRecord& r = yTable->records[j];
        const float* const* rows = ring.Rows(r, [&](int first, int count, float* const* outs) {
            if (columnsOnly) {
                f.pixelsToFloats(PixelRow(source, srcX, srcY + first), outs[0], srcWidth);
                return;
            }
            if (fixed) {
                for (int i = 0; i < count; ++i) fixed->rowToFloats(PixelRow(source, srcX, srcY + first + i), outs[i], x->fixed);
                return;
            }
            const uint8_t* in[kernels::kBlockRows];
            for (int i = 0; i < count; ++i) in[i] = PixelRow(source, srcX, srcY + first + i);
            f.rowBlockToFloats(in, count, srcWidth, work.get(), outs, plan);
        });
        f.columnsToPixels(rows, y->columns + static_cast<int64_t>(j) * yTable->taps, r.last - r.first + 1, width,
                          PixelRow(destination, destX, destY + j));
    }
    return true;
}

}  // namespace orv
