// The vector path of the resampling stretch: pixels of 15, 16, 24 and 32 bits and alpha planes,
// with transparency kept apart or not. The same passes as the reference, streamed: when both
// dimensions change, the rows of the horizontal pass are made as the vertical pass needs them,
// into a ring of as many rows as a vertical record has taps, instead of into a whole
// intermediate surface (what that surface would lose of them at 15 and 16 bits is taken from
// them on the way, so the results are the same).
#include "blit/kernels/level_kernels.h"
#include "blit/kernels/stretch_filter.h"
#include "blit/kernels/stretch_kept_x86.h"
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
    const float* totals;  // the sum of each record's weights, scaled by 2^-16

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
        const int64_t bytes = static_cast<int64_t>(sizeof(VectorWeights)) + even * 4 +
                              (planFloats + columnFloats + t.count) * 4 + fixedBytes;
        if (!FitsAllocation(bytes)) return nullptr;
        void* block = malloc(static_cast<size_t>(bytes));
        if (!block) return nullptr;
        auto* v = new (block) VectorWeights;
        auto* first = reinterpret_cast<int32_t*>(v + 1);
        float* weights = reinterpret_cast<float*>(first + even);
        float* columns = weights + planFloats;
        float* totals = columns + columnFloats;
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
            int64_t total = 0;
            for (int k = r.first; k <= r.last; ++k) total += r.weights[k - r.first];
            totals[j] = static_cast<float>(total) * kScale;
            for (int k = r.first; k <= r.last; ++k)
                columns[static_cast<int64_t>(j) * t.taps + (k - r.first)] =
                    static_cast<float>(r.weights[k - r.first]) * kScale;
        }
        v->fixed = kernels::FixedRowPlan{0, nullptr, nullptr, nullptr, nullptr};
        if (fixedBytes) {
            auto* starts = reinterpret_cast<int32_t*>(totals + t.count);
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
        v->totals = totals;
        return v;
    }
};

const VectorWeights* VectorFormOf(CachedWeights& table) {
    return static_cast<const VectorWeights*>(table.Derived(VectorWeights::Make));
}

// A plane the vector passes read or write: 32-bit pixels as they are (their fourth byte is
// ignored on reading and written zero), or another format through row conversions to and from
// channel words. For formats without a palette the level's conversions to and from 32 bits are
// those words: they give the reference's bytes (ReadChannels, WriteChannels), at vector speed.
struct Plane {
    uint8_t* firstRow;
    int32_t rowStep;
    int bytesPerPixel;
    kernels::ConvertRowFn read;   // to channel words; null: 32-bit pixels
    kernels::ConvertRowFn write;  // from channel words; null: 32-bit pixels
    bool lossy;                   // channel words stored in this form lose bits (15, 16 bits)

    uint8_t* At(int x, int y) const {
        return firstRow + static_cast<intptr_t>(y) * rowStep + static_cast<intptr_t>(x) * bytesPerPixel;
    }
};

// The formats have no palette, so the conversions read no context.
constexpr kernels::ConvertContext kNoPalettes{nullptr, nullptr};

// Rows of a source plane as channel words, in up to kBlockRows slots at once.
class WordReader {
public:
    WordReader(const Plane& p, int x, int width)
        : p_(p), x_(x), width_(width), words_(p.read ? int64_t{width} * kernels::kBlockRows : 0) {}
    explicit operator bool() const { return !p_.read || words_; }
    const uint8_t* Row(int y, int slot) {
        if (!p_.read) return p_.At(x_, y);
        uint32_t* words = words_.get() + static_cast<intptr_t>(slot) * width_;
        p_.read(&kNoPalettes, reinterpret_cast<uint8_t*>(words), p_.At(x_, y), width_);
        return reinterpret_cast<const uint8_t*>(words);
    }

private:
    const Plane& p_;
    int x_, width_;
    ScratchArray<uint32_t> words_;
};

// Rows of a destination plane: the vector pass writes channel words where Row says, and Put
// converts them into the plane when it is not of 32-bit pixels.
class WordWriter {
public:
    WordWriter(const Plane& p, int x, int width) : p_(p), x_(x), width_(width), words_(p.write ? width : 0) {}
    explicit operator bool() const { return !p_.write || words_; }
    uint8_t* Row(int y) { return p_.write ? reinterpret_cast<uint8_t*>(words_.get()) : p_.At(x_, y); }
    void Put(int y) {
        if (p_.write) p_.write(&kNoPalettes, p_.At(x_, y), reinterpret_cast<const uint8_t*>(words_.get()), width_);
    }

private:
    const Plane& p_;
    int x_, width_;
    ScratchArray<uint32_t> words_;
};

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
          floats_(int64_t{slots_} * stride_),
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

// The passes between two planes; false when the caller must run the reference.
bool ResamplePlanes(const Plane& from, int srcX, int srcY, int srcWidth, int srcHeight, const Plane& to, int destX,
                    int destY, int destWidth, int destHeight, ResamplePasses passes) {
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
    WordReader in(from, srcX, srcWidth);
    WordWriter out(to, destX, rowsOnly ? destWidth : (columnsOnly ? srcWidth : destWidth));
    if (!work || !in || !out) return false;
    if (horizontal && !fixed)
        for (int64_t i = static_cast<int64_t>(srcWidth) * 4; i < (static_cast<int64_t>(srcWidth) + plan.taps) * 4; ++i)
            work[i] = 0.0f;
    // One row of the horizontal pass as channel words, one row at a time.
    auto rowToWords = [&](int y, uint8_t* words) {
        const uint8_t* row = in.Row(srcY + y, 0);
        if (fixed) {
            fixed->rowToPixels(row, words, x->fixed);
            return;
        }
        f.pixelsToFloats(row, work.get(), srcWidth);
        f.rowToPixels(work.get(), words, plan);
    };

    if (rowsOnly) {
        for (int y = 0; y < srcHeight; ++y) {
            rowToWords(y, out.Row(destY + y));
            out.Put(destY + y);
        }
        return true;
    }

    CachedWeights yTable(srcHeight, destHeight);
    const VectorWeights* y = VectorFormOf(yTable);
    if (!y || yTable->taps > kMaxTaps * 2) return false;
    const int width = columnsOnly ? srcWidth : destWidth;
    // Rows made one at a time (all but the eight-row float block) need a ring of the taps and
    // one more: small enough to stay in the first-level cache for a screen-wide row.
    const bool oneAtATime = columnsOnly || fixed || from.lossy;
    RowRing ring(VectorWeights::Taps(*yTable.get()), oneAtATime ? 1 : kernels::kBlockRows, srcHeight, width);
    // A source of 15 or 16 bits keeps the horizontal pass's rows in its own format between the
    // passes, as the reference's intermediate surface does: they go there and back.
    const bool roundTrip = horizontal && from.lossy;
    ScratchArray<uint32_t> between(roundTrip ? destWidth : 0);
    ScratchArray<uint8_t> stored(roundTrip ? int64_t{destWidth} * from.bytesPerPixel : 0);
    if (!ring || (roundTrip && (!between || !stored))) return false;
    for (int j = 0; j < destHeight; ++j) {
        const WeightRecord& r = yTable->records[j];
        const float* const* rows = ring.Rows(r, [&](int first, int count, float* const* outs) {
            if (columnsOnly) {
                f.pixelsToFloats(in.Row(srcY + first, 0), outs[0], srcWidth);
                return;
            }
            if (roundTrip) {
                for (int i = 0; i < count; ++i) {
                    rowToWords(first + i, reinterpret_cast<uint8_t*>(between.get()));
                    from.write(&kNoPalettes, stored.get(), reinterpret_cast<const uint8_t*>(between.get()), destWidth);
                    from.read(&kNoPalettes, reinterpret_cast<uint8_t*>(between.get()), stored.get(), destWidth);
                    f.pixelsToFloats(reinterpret_cast<const uint8_t*>(between.get()), outs[i], destWidth);
                }
                return;
            }
            if (fixed) {
                for (int i = 0; i < count; ++i) fixed->rowToFloats(in.Row(srcY + first + i, 0), outs[i], x->fixed);
                return;
            }
            const uint8_t* rowsIn[kernels::kBlockRows];
            for (int i = 0; i < count; ++i) rowsIn[i] = in.Row(srcY + first + i, i);
            f.rowBlockToFloats(rowsIn, count, srcWidth, work.get(), outs, plan);
        });
        f.columnsToPixels(rows, y->columns + static_cast<int64_t>(j) * yTable->taps, r.last - r.first + 1, width,
                          out.Row(destY + j));
        out.Put(destY + j);
    }
    return true;
}

// The alpha bytes of a source plane that tell its transparent pixels; null firstRow: its
// channels against the key tell them.
struct AlphaRows {
    const uint8_t* firstRow;
    int32_t rowStep;
    const uint8_t* At(int x, int y) const {
        return firstRow ? firstRow + static_cast<intptr_t>(y) * rowStep + x : nullptr;
    }
};

// The passes with transparency kept apart (stretch_kept_x86.h), in the reference's order: the
// horizontal pass tells transparent taps by the source's alpha or the key, the vertical pass
// after it by the key alone (the reference's intermediate has no alpha plane), or by the
// source's alpha when it runs alone. One row at a time; false when the caller must run the
// reference.
bool ResampleKeptPlanes(const Plane& from, const AlphaRows& alpha, int srcX, int srcY, int srcWidth, int srcHeight,
                        const Plane& to, int destX, int destY, int destWidth, int destHeight, ResamplePasses passes,
                        uint32_t key) {
    if (kernels::ActiveKernels().resampleFilters == &kernels::kNoVectorFilters) return false;
    const bool rowsOnly =
        passes == ResamplePasses::kRows || (passes == ResamplePasses::kBoth && destHeight == srcHeight);
    const bool columnsOnly = !rowsOnly && (passes == ResamplePasses::kColumns || destWidth == srcWidth);
    const bool horizontal = !columnsOnly;
    CachedWeights xTable(horizontal ? srcWidth : 1, horizontal ? destWidth : 1);
    const VectorWeights* x = VectorFormOf(xTable);
    if (!x || x->plan.taps == 0) return false;
    const RowFilterPlan& plan = x->plan;
    ScratchArray<float> work(horizontal ? (static_cast<int64_t>(srcWidth) + plan.taps) * 4 : 1);
    WordReader in(from, srcX, srcWidth);
    WordWriter out(to, destX, columnsOnly ? srcWidth : destWidth);
    if (!work || !in || !out) return false;
    if (horizontal)
        for (int64_t i = static_cast<int64_t>(srcWidth) * 4; i < (static_cast<int64_t>(srcWidth) + plan.taps) * 4; ++i)
            work[i] = 0.0f;
    auto rowToWords = [&](int y, uint8_t* words) {
        kernels::KeptPixelsToFloats(in.Row(srcY + y, 0), alpha.At(srcX, srcY + y), key, work.get(), srcWidth);
        kernels::KeptRowToPixels(work.get(), words, plan, x->totals, key);
    };
    if (rowsOnly) {
        for (int y = 0; y < srcHeight; ++y) {
            rowToWords(y, out.Row(destY + y));
            out.Put(destY + y);
        }
        return true;
    }

    CachedWeights yTable(srcHeight, destHeight);
    const VectorWeights* y = VectorFormOf(yTable);
    if (!y || yTable->taps > kMaxTaps * 2) return false;
    const int width = columnsOnly ? srcWidth : destWidth;
    RowRing ring(VectorWeights::Taps(*yTable.get()), 1, srcHeight, width);
    // The horizontal pass's rows as the intermediate surface holds them, in the source's format.
    ScratchArray<uint32_t> between(horizontal ? destWidth : 0);
    ScratchArray<uint8_t> stored(horizontal && from.lossy ? int64_t{destWidth} * from.bytesPerPixel : 0);
    if (!ring || (horizontal && !between) || (horizontal && from.lossy && !stored)) return false;
    for (int j = 0; j < destHeight; ++j) {
        const WeightRecord& r = yTable->records[j];
        const float* const* rows = ring.Rows(r, [&](int first, int, float* const* outs) {
            if (columnsOnly) {
                kernels::KeptPixelsToFloats(in.Row(srcY + first, 0), alpha.At(srcX, srcY + first), key, outs[0],
                                            srcWidth);
                return;
            }
            uint8_t* words = reinterpret_cast<uint8_t*>(between.get());
            rowToWords(first, words);
            if (from.lossy) {
                from.write(&kNoPalettes, stored.get(), words, destWidth);
                from.read(&kNoPalettes, words, stored.get(), destWidth);
            }
            kernels::KeptPixelsToFloats(words, nullptr, key, outs[0], destWidth);
        });
        kernels::KeptColumnsToPixels(rows, y->columns + static_cast<int64_t>(j) * yTable->taps, r.last - r.first + 1,
                                     width, y->totals[j], key, out.Row(destY + j));
        out.Put(destY + j);
    }
    return true;
}

Plane PlaneOf(const cSurfaceImplementation* s) {
    const bool direct = s->formatIndex == ORV_FORMAT_32;
    const kernels::LevelKernels& k = kernels::ActiveKernels();
    return Plane{s->firstRow,
                 s->rowStep,
                 s->bytesPerPixel,
                 direct ? nullptr : k.convertRows[s->formatIndex][ORV_FORMAT_32],
                 direct ? nullptr : k.convertRows[ORV_FORMAT_32][s->formatIndex],
                 s->formatIndex == ORV_FORMAT_15 || s->formatIndex == ORV_FORMAT_16};
}

// Alpha bytes as single-channel words (in the blue bits) and back.
void AlphaToWords(const kernels::ConvertContext* c, uint8_t* words, const uint8_t* bytes, int count) {
    kernels::ReadAlphaChannel(c, reinterpret_cast<uint32_t*>(words), bytes, count);
}
void AlphaFromWords(const kernels::ConvertContext* c, uint8_t* bytes, const uint8_t* words, int count) {
    kernels::WriteAlphaChannel(c, bytes, reinterpret_cast<const uint32_t*>(words), count);
}

}  // namespace

bool ResampleVector(cSurfaceImplementation* source, int srcX, int srcY, int srcWidth, int srcHeight,
                    cSurfaceImplementation* destination, int destX, int destY, int destWidth, int destHeight,
                    bool keepTransparency, uint32_t keyChannels, ResamplePasses passes) {
    // Palette images run the reference (see the header).
    if (source->formatIndex == ORV_FORMAT_8 || destination->formatIndex == ORV_FORMAT_8) return false;
    if (source->formatIndex < 0 || source->formatIndex >= ORV_FORMAT_COUNT || destination->formatIndex < 0 ||
        destination->formatIndex >= ORV_FORMAT_COUNT)
        return false;
    if (source->pixelBase == destination->pixelBase) return false;  // within one surface: the reference order
    if (keepTransparency)
        return ResampleKeptPlanes(
            PlaneOf(source), AlphaRows{source->alphaBase ? source->alphaFirstRow : nullptr, source->alphaRowStep}, srcX,
            srcY, srcWidth, srcHeight, PlaneOf(destination), destX, destY, destWidth, destHeight, passes, keyChannels);
    return ResamplePlanes(PlaneOf(source), srcX, srcY, srcWidth, srcHeight, PlaneOf(destination), destX, destY,
                          destWidth, destHeight, passes);
}

bool ResampleAlphaVector(const cSurfaceImplementation* source, int srcX, int srcY, int srcWidth, int srcHeight,
                         cSurfaceImplementation* destination, int destX, int destY, int destWidth, int destHeight) {
    if (source->alphaBase == destination->alphaBase) return false;
    const Plane from{source->alphaFirstRow, source->alphaRowStep, 1, AlphaToWords, AlphaFromWords, false};
    const Plane to{destination->alphaFirstRow, destination->alphaRowStep, 1, AlphaToWords, AlphaFromWords, false};
    return ResamplePlanes(from, srcX, srcY, srcWidth, srcHeight, to, destX, destY, destWidth, destHeight,
                          ResamplePasses::kBoth);
}

}  // namespace orv
