// What the image plug-ins agree to decode. Files beyond these bounds are refused before any
// decoder allocates for them, so a few hostile bytes cannot ask for gigabytes or hours.
//
// Status policy of every reader: a file that is not a well-formed file of the format, or lies
// outside these bounds (zero or oversized dimensions, too many frames or scans, truncated
// data), gives FILTER_ERR_UNKNOWN_FORMAT; an allocation that fails gives FILTER_ERR_NOMEM; a
// failing stream read gives the stream's own status.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace orv::plugins {

// Width and height, each.
constexpr int kMaxSide = 16384;
// Width x height: 64 MB as R, G, B, A bytes.
constexpr int64_t kMaxPixels = int64_t{1} << 24;
// The whole file is read into memory before it is decoded.
constexpr size_t kMaxFileBytes = size_t{1} << 27;
// The largest single block a decoder may allocate: the rows of a 16-bit RGBA PNG at kMaxPixels
// (8 bytes a pixel and a filter byte a row), with room to spare. Inflating beyond it fails.
constexpr size_t kMaxAllocation = size_t{160} << 20;

// GIF: the decoder keeps up to five screens of 4 bytes a pixel, and composes every frame over
// the whole screen, so both the screen and the frames it costs are bounded.
constexpr int64_t kMaxGifScreenPixels = int64_t{1} << 22;
constexpr int kMaxGifFrames = 1024;
constexpr int64_t kMaxGifFramePixels = int64_t{1} << 29;  // frames x screen pixels

// JPEG: each scan of a progressive file walks the whole image again.
constexpr int64_t kMaxJpegScanPixels = int64_t{1} << 30;  // scans x pixels

// 1 when width x height lies inside the bounds (and neither is zero).
inline bool DimensionsAllowed(int64_t width, int64_t height, int64_t maxPixels = kMaxPixels) {
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide && width * height <= maxPixels;
}

}  // namespace orv::plugins
