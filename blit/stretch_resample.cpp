// The reference passes of the resampling stretch. Each pass reads source rows into the 24-bit
// form, filters them and writes the results in the destination's format by the conversion
// rules of the blit between formats.
#include "blit/stretch_resample.h"

#include "blit/kernels/stretch_filter.h"
#include "blit/scoped_surfaces.h"
#include "blit/stretch_buffers.h"
#include "blit/stretch_weight_cache.h"

namespace orv {

namespace {

using kernels::FilterKey;

// One side of a pass: a plane of pixels (or alpha bytes) and, on the source side, the alpha
// bytes that tell transparent taps (null: the transparent colour tells them).
struct PassPlane {
    uint8_t* firstRow;
    int32_t rowStep;
    int bytesPerPixel;
    const uint8_t* alphaFirstRow;
    int32_t alphaRowStep;

    uint8_t* Row(int y, int x) const {
        return firstRow + static_cast<intptr_t>(y) * rowStep + static_cast<intptr_t>(x) * bytesPerPixel;
    }
    const uint8_t* AlphaRow(int y, int x) const {
        return alphaFirstRow ? alphaFirstRow + static_cast<intptr_t>(y) * alphaRowStep + x : nullptr;
    }
};

struct PassIO {
    kernels::ReadChannelsFn read;
    kernels::WriteChannelsFn write;
    kernels::ConvertContext context;
    FilterKey key;
};

PassPlane PixelsOf(const cSurfaceImplementation* s) {
    return PassPlane{s->firstRow, s->rowStep, s->bytesPerPixel, s->alphaBase ? s->alphaFirstRow : nullptr,
                     s->alphaRowStep};
}

// An 8-bit destination takes indices through its palette's lookup cache, as the blit into it
// does; without one the pass writes nothing, as that blit would.
bool Prepare(const cSurfaceImplementation* destination) {
    return destination->formatIndex != ORV_FORMAT_8 || PreparePaletteCache(destination->palette);
}

PassIO IoBetween(const cSurfaceImplementation* from, const cSurfaceImplementation* to, FilterKey key) {
    return PassIO{kernels::ChannelReader(from->formatIndex), kernels::ChannelWriter(to->formatIndex),
                  kernels::ConvertContext{kernels::EntriesOf(from->palette), to->palette}, key};
}

// srcHeight rows of the source rectangle, each from srcWidth to outWidth pixels.
bool PassRows(const PassPlane& from, int sx, int sy, int sw, int rows, const PassPlane& to, int dx, int dy,
              int outWidth, const PassIO& io) {
    CachedWeights table(sw, outWidth);
    ScratchArray<uint32_t> in(sw), out(outWidth);
    if (!table || !in || !out) return false;
    for (int y = 0; y < rows; ++y) {
        io.read(&io.context, in.get(), from.Row(sy + y, sx), sw);
        kernels::FilterRow(out.get(), in.get(), from.AlphaRow(sy + y, sx), *table.get(), io.key);
        io.write(&io.context, to.Row(dy + y, dx), out.get(), outWidth);
    }
    return true;
}

// Every column of the source rectangle from srcHeight to outHeight pixels. The source rows a
// record needs are read once into a ring of as many rows as a record has taps: the records'
// ranges only move down.
bool PassColumns(const PassPlane& from, int sx, int sy, int sw, int sh, const PassPlane& to, int dx, int dy,
                 int outHeight, const PassIO& io) {
    CachedWeights table(sh, outHeight);
    if (!table) return false;
    const int taps = table->taps;
    ScratchArray<uint32_t> ring(static_cast<int64_t>(taps) * sw), out(sw);
    ScratchArray<int32_t> held(taps);
    ScratchArray<const uint32_t*> rows(taps);
    ScratchArray<const uint8_t*> alphaRows(taps);
    if (!ring || !out || !held || !rows || !alphaRows) return false;
    for (int i = 0; i < taps; ++i) held[i] = -1;
    for (int j = 0; j < outHeight; ++j) {
        const WeightRecord& r = table->records[j];
        for (int k = r.first; k <= r.last; ++k) {
            const int slot = k % taps;
            uint32_t* row = ring.get() + static_cast<intptr_t>(slot) * sw;
            if (held[slot] != k) {
                io.read(&io.context, row, from.Row(sy + k, sx), sw);
                held[slot] = k;
            }
            rows[k - r.first] = row;
            alphaRows[k - r.first] = from.AlphaRow(sy + k, sx);
        }
        kernels::FilterColumns(out.get(), rows.get(), from.alphaFirstRow ? alphaRows.get() : nullptr, r, sw, io.key);
        io.write(&io.context, to.Row(dy + j, dx), out.get(), sw);
    }
    return true;
}

}  // namespace

void ResampleInto(cSurfaceImplementation* source, int srcX, int srcY, int srcWidth, int srcHeight,
                  cSurfaceImplementation* destination, int destX, int destY, int destWidth, int destHeight,
                  bool keepTransparency, OrvColour transparentColour, ResamplePasses passes) {
    const FilterKey key{keepTransparency, kernels::ChannelsOfColour(transparentColour)};
    if (ResampleVector(source, srcX, srcY, srcWidth, srcHeight, destination, destX, destY, destWidth, destHeight,
                       keepTransparency, key.channels, passes))
        return;
    const PassPlane from = PixelsOf(source), to = PixelsOf(destination);
    const bool widthChanges = destWidth != srcWidth, heightChanges = destHeight != srcHeight;
    if (!Prepare(destination)) return;

    if (passes == ResamplePasses::kRows || (passes == ResamplePasses::kBoth && !heightChanges)) {
        PassRows(from, srcX, srcY, srcWidth, srcHeight, to, destX, destY, destWidth,
                 IoBetween(source, destination, key));
        return;
    }
    if (passes == ResamplePasses::kColumns || !widthChanges) {
        PassColumns(from, srcX, srcY, srcWidth, srcHeight, to, destX, destY, destHeight,
                    IoBetween(source, destination, key));
        return;
    }
    TemporarySurface between(source->CreateSimilar(destWidth, srcHeight));
    if (!between || !between->Lock()) return;
    if (Prepare(between.get()) && PassRows(from, srcX, srcY, srcWidth, srcHeight, PixelsOf(between.get()), 0, 0,
                                           destWidth, IoBetween(source, between.get(), key)))
        PassColumns(PixelsOf(between.get()), 0, 0, destWidth, srcHeight, to, destX, destY, destHeight,
                    IoBetween(between.get(), destination, key));
    between->Unlock();
}

void ResampleAlphaInto(const cSurfaceImplementation* source, int srcX, int srcY, int srcWidth, int srcHeight,
                       cSurfaceImplementation* destination, int destX, int destY, int destWidth, int destHeight) {
    if (ResampleAlphaVector(source, srcX, srcY, srcWidth, srcHeight, destination, destX, destY, destWidth, destHeight))
        return;
    // The bytes themselves are the channel: no palette lies between them and the result.
    const PassIO io{kernels::ReadAlphaChannel, kernels::WriteAlphaChannel, kernels::ConvertContext{}, FilterKey{}};
    const PassPlane from{source->alphaFirstRow, source->alphaRowStep, 1, nullptr, 0};
    const PassPlane to{destination->alphaFirstRow, destination->alphaRowStep, 1, nullptr, 0};
    if (destHeight == srcHeight) {
        PassRows(from, srcX, srcY, srcWidth, srcHeight, to, destX, destY, destWidth, io);
        return;
    }
    if (destWidth == srcWidth) {
        PassColumns(from, srcX, srcY, srcWidth, srcHeight, to, destX, destY, destHeight, io);
        return;
    }
    ScratchArray<uint8_t> between(static_cast<int64_t>(destWidth) * srcHeight);
    if (!between) return;
    const PassPlane middle{between.get(), destWidth, 1, nullptr, 0};
    if (PassRows(from, srcX, srcY, srcWidth, srcHeight, middle, 0, 0, destWidth, io))
        PassColumns(middle, 0, 0, destWidth, srcHeight, to, destX, destY, destHeight, io);
}

}  // namespace orv
