// The writers' view of the caller's pixels: 24- or 32-bit rows (B, G, R and a fourth byte) with
// a signed row step, and an optional alpha plane, repacked as the R, G, B (A) rows that the
// encoders take.
#pragma once

#include <stdint.h>

#include "orvane/streams.h"

namespace orv::plugins {

struct SourceImage {
    const uint8_t* pixels;  // the top row
    int width;
    int height;
    int depth;             // 24 or 32
    int pitch;             // signed row step
    const uint8_t* alpha;  // the alpha plane's top row, or null for opaque
    int alphaPitch;
};

// The arguments of CFilterImpl::SaveImage as a SourceImage: alphaOrTransparent is the alpha
// plane only when alphaPitch is nonzero (otherwise it points at a transparent colour, which
// these formats do not store).
SourceImage SourceFromSaveArguments(const void* pixels, int width, int height, int depth, int pitch,
                                    const void* alphaOrTransparent, int alphaPitch);

// 0 when the image can be written at all; else FILTER_ERR_BAD_ARG (no pixels, empty) or
// FILTER_ERR_NOMEM (beyond the pixel bound, which also keeps every size below in range).
int CheckWritable(const SourceImage& image);

// Packed rows of channels bytes a pixel (3: R, G, B; 4: R, G, B, A with 255 where there is
// no alpha plane), top row first; null when memory is short. Free with PluginFree.
uint8_t* PackRows(const SourceImage& image, int channels);

// Where stb's encoders deliver their bytes: the output stream, keeping the first failure.
struct StreamSink {
    COutputFile* stream;
    int status;
};
void WriteToSink(void* sink, void* data, int size);

}  // namespace orv::plugins
