// The TGA plug-in's filter object and the stb_image call behind it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "orvane/filter_impl.h"
#include "plugins/tga/tga_header.h"

namespace orv::plugins::tga {

constexpr int kFilterID = FILTER_ID_TGA;
static_assert(kFilterID == ORV_FILTER_ID('T', 'G', 'A', ' '), "the published ID spells the code");
// Without a signature a TGA is recognised by its header's fields alone, so other plug-ins are
// asked first.
constexpr unsigned int kPriority = 0x4000;

// The filter object of the "TGA " filter, or null when memory is short.
CFilterImpl* NewFilter();
// 1 when the stream starts with a TGA header stb_image would take; the position stays.
int Recognise(CInputFile* stream);

// R, G, B, A (PluginFree) and the file's channel count, or null; header is ParseTgaHeader's.
uint8_t* DecodePixels(const uint8_t* data, size_t size, const TgaHeader& header, int* width, int* height,
                      int* channels);

}  // namespace orv::plugins::tga
