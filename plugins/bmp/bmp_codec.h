// The BMP plug-in's filter object and the codecs behind it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "orvane/filter_impl.h"
#include "plugins/common/image_rows.h"

namespace orv::plugins::bmp {

static_assert(FILTER_ID_BMP == ORV_FILTER_ID('B', 'M', 'P', ' '), "the published ID spells the code");

// The filter object of the "BMP " filter, or null when memory is short.
CFilterImpl* NewFilter();
// 1 when the stream starts like a BMP file; the position stays where it was.
int Recognise(CInputFile* stream);

// stb_image's decode of a 16-, 24- or 32-bit file into R, G, B, A (PluginFree), with the
// file's channel count; null when it fails.
uint8_t* DecodeTrueColour(const uint8_t* data, size_t size, int* width, int* height, int* channels);

// Writers: an 8-bit file with its palette (pixels are indices, rows of width bytes), and 24- or
// 32-bit files through stb_image_write (32 bits carry the alpha plane, or 255). Status.
int WriteIndexed(COutputFile* stream, const uint8_t* pixels, int width, int height, int pitch,
                 const LOGPALETTE* palette);
int WriteTrueColour(COutputFile* stream, const SourceImage& image);

}  // namespace orv::plugins::bmp
