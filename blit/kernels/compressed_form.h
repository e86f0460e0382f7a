// The compressed form of an image of H rows with transparent value t:
//   a 32-bit word left to the caller (the image bank keeps the total size there);
//   H records of two 32-bit offsets, counted from the first record: the row's run bytes and the
//   row's pixel bytes;
//   the run bytes of all rows: per row, byte pairs (skip count, copy count) in pixels, a maximal
//   run of pixels equal to t then a maximal run of other pixels, until the row's width is
//   reached; a run longer than 255 is written as 255 followed by a 0 count of the other kind,
//   repeatedly, then the remainder;
//   the copied pixels of all rows, back to back, in the image's own format;
//   one spare byte.
// Entry 12 measures it (8 x H + runs + pixels + 5 bytes), entry 13 writes it.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "blit/kernels/kernel_pixels.h"
#include "orvane/surface.h"

namespace orv {

// Whether compressed data of a width x height image can be decoded without reading outside
// [data, data + size): every row record lies inside, every row's runs are complete pairs that
// add up to exactly the width in at most width pairs, and every row's copied pixels lie inside.
// Data that enters the library from outside is checked with this once, where it enters.
bool ValidateCompressedForm(const uint8_t* data, size_t size, int width, int height, int bytesPerPixel);

namespace kernels {

constexpr size_t kCompressedHeaderBytes = 4;
constexpr size_t kCompressedRecordBytes = 8;
constexpr size_t kCompressedSpareBytes = 1;

inline uint32_t LoadWord(const uint8_t* p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}
inline void StoreWord(uint8_t* p, uint32_t v) { memcpy(p, &v, 4); }

// Encodes one row: emitRun(byte) for each run byte, emitPixels(first, count) for each run of
// copied pixels.
template <class F, class EmitRun, class EmitPixels>
void EncodeRow(const uint8_t* row, int width, uint32_t transparent, EmitRun&& emitRun, EmitPixels&& emitPixels) {
    using K = KernelPixel<F>;
    auto isTransparent = [&](int x) {
        return K::Value(K::LoadStored(row + static_cast<size_t>(x) * F::kBytes)) == transparent;
    };
    int x = 0;
    while (x < width) {
        int skip = 0, copy = 0;
        while (x < width && isTransparent(x)) ++skip, ++x;
        const int first = x;
        while (x < width && !isTransparent(x)) ++copy, ++x;
        for (; skip > 255; skip -= 255) emitRun(255), emitRun(0);
        emitRun(skip);
        if (copy > 0) emitPixels(row + static_cast<size_t>(first) * F::kBytes, copy);
        for (; copy > 255; copy -= 255) emitRun(255), emitRun(0);
        emitRun(copy);
    }
}

struct CompressedSizes {
    uint64_t runBytes;
    uint64_t pixelBytes;
    uint64_t total;
};

template <class F>
CompressedSizes MeasureCompressedSizes(const PixelInfo* info) {
    CompressedSizes sizes = {0, 0, 0};
    const uint32_t transparent = KernelPixel<F>::Value(info->transparentPixel);
    for (int y = 0; y < info->height; ++y) {
        EncodeRow<F>(
            info->firstRow + static_cast<intptr_t>(y) * info->rowStep, info->width, transparent,
            [&](int) { ++sizes.runBytes; },
            [&](const uint8_t*, int n) { sizes.pixelBytes += uint64_t(n) * F::kBytes; });
    }
    sizes.total = kCompressedHeaderBytes + kCompressedRecordBytes * uint64_t(info->height > 0 ? info->height : 0) +
                  sizes.runBytes + sizes.pixelBytes + kCompressedSpareBytes;
    return sizes;
}

// Entry 12: the size of the compressed form of the whole surface; 0 when the surface has no
// pixels or the size does not fit a 31-bit count.
template <class F>
uint32_t ORVANE_CDECL MeasureCompressed(const PixelInfo* info) {
    if (!info || !info->firstRow || info->width <= 0 || info->height <= 0) return 0;
    const CompressedSizes sizes = MeasureCompressedSizes<F>(info);
    return sizes.total > 0x7FFFFFFFu ? 0 : static_cast<uint32_t>(sizes.total);
}

// Entry 13: writes the compressed form of the whole surface into output, leaving its first
// word alone. Returns the bytes the form takes, or 0 (nothing written) when capacity is short.
template <class F>
uint32_t ORVANE_CDECL WriteCompressed(const PixelInfo* info, uint8_t* output, uint32_t capacity) {
    if (!output || !info || !info->firstRow || info->width <= 0 || info->height <= 0) return 0;
    const CompressedSizes sizes = MeasureCompressedSizes<F>(info);
    if (sizes.total > 0x7FFFFFFFu || sizes.total > capacity) return 0;
    const uint32_t transparent = KernelPixel<F>::Value(info->transparentPixel);
    uint8_t* const records = output + kCompressedHeaderBytes;
    uint32_t runAt = static_cast<uint32_t>(kCompressedRecordBytes * info->height);
    uint32_t pixelAt = runAt + static_cast<uint32_t>(sizes.runBytes);
    for (int y = 0; y < info->height; ++y) {
        StoreWord(records + kCompressedRecordBytes * y, runAt);
        StoreWord(records + kCompressedRecordBytes * y + 4, pixelAt);
        EncodeRow<F>(
            info->firstRow + static_cast<intptr_t>(y) * info->rowStep, info->width, transparent,
            [&](int b) { records[runAt++] = static_cast<uint8_t>(b); },
            [&](const uint8_t* p, int n) {
                memcpy(records + pixelAt, p, static_cast<size_t>(n) * F::kBytes);
                pixelAt += static_cast<uint32_t>(n) * F::kBytes;
            });
    }
    records[pixelAt] = 0;  // the spare byte
    return static_cast<uint32_t>(sizes.total);
}

// Where row y's run bytes and copied pixels start.
struct CompressedRow {
    const uint8_t* runs;
    const uint8_t* pixels;
};
inline CompressedRow CompressedRowOf(const uint8_t* data, int y) {
    const uint8_t* records = data + kCompressedHeaderBytes;
    return {records + LoadWord(records + kCompressedRecordBytes * y),
            records + LoadWord(records + kCompressedRecordBytes * y + 4)};
}

// Walks the runs of row y of compressed data that lie in [from, to) of a row of rowWidth
// pixels: visit(copied, offset from `from`, count, pixel bytes of the first visible pixel or
// null). Stops when the runs reach the block's end or the width, also on data whose counts
// would run past the width, and after at most rowWidth pairs.
template <class Visit>
void ForEachRun(const uint8_t* data, int y, int rowWidth, int bytesPerPixel, int from, int to, Visit&& visit) {
    const CompressedRow row = CompressedRowOf(data, y);
    const uint8_t* runs = row.runs;
    const uint8_t* pixels = row.pixels;
    if (to > rowWidth) to = rowWidth;
    auto emit = [&](bool copied, int start, int count, const uint8_t* p) {
        int begin = start < from ? from : start;
        int end = start + count > to ? to : start + count;
        if (begin >= end) return;
        visit(copied, begin - from, end - begin, p ? p + static_cast<size_t>(begin - start) * bytesPerPixel : nullptr);
    };
    int x = 0;
    for (int pairs = 0; x < to && pairs < rowWidth; ++pairs, runs += 2) {
        int skip = runs[0], copy = runs[1];
        if (skip > rowWidth - x) skip = rowWidth - x;
        emit(false, x, skip, nullptr);
        x += skip;
        if (copy > rowWidth - x) copy = rowWidth - x;
        emit(true, x, copy, pixels);
        pixels += static_cast<size_t>(copy) * bytesPerPixel;
        x += copy;
    }
}

}  // namespace kernels
}  // namespace orv
