// The JPEG plug-in's filter object and the stb_image call behind it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "orvane/filter_impl.h"

namespace orv::plugins::jpeg {

constexpr int kFilterID = FILTER_ID_JPEG;
static_assert(kFilterID == ORV_FILTER_ID('J', 'P', 'E', 'G'), "the published ID spells the code");

// The filter object of the "JPEG" filter, or null when memory is short.
CFilterImpl* NewFilter();
// 1 when the stream starts with a start-of-image marker; the position stays where it was.
int Recognise(CInputFile* stream);

// R, G, B, A (PluginFree) and the file's channel count, or null.
uint8_t* DecodePixels(const uint8_t* data, size_t size, int* width, int* height, int* channels);

}  // namespace orv::plugins::jpeg
