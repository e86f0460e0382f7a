// The PNG plug-in's filter object and the stb_image / stb_image_write calls behind it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "orvane/filter_impl.h"
#include "plugins/common/image_rows.h"

namespace orv::plugins::png {

constexpr int kFilterID = FILTER_ID_PNG;
static_assert(kFilterID == ORV_FILTER_ID('P', 'N', 'G', ' '), "the published ID spells the code");

// The filter object of the "PNG " filter, or null when memory is short.
CFilterImpl* NewFilter();
// 1 when the stream starts with the PNG signature; the position stays where it was.
int Recognise(CInputFile* stream);

// R, G, B, A (PluginFree) and the file's channel count (palettes expanded), or null.
uint8_t* DecodePixels(const uint8_t* data, size_t size, int* width, int* height, int* channels);
// A 24-bit (R, G, B) or 32-bit (R, G, B, A) file. Status.
int WritePixels(COutputFile* stream, const SourceImage& image);

}  // namespace orv::plugins::png
