// The GIF plug-in's filter object.
#pragma once

#include "orvane/filter_impl.h"

namespace orv::plugins::gif {

constexpr int kFilterID = FILTER_ID_GIF;
static_assert(kFilterID == ORV_FILTER_ID('G', 'I', 'F', ' '), "the published ID spells the code");

// The filter object of the "GIF " filter, or null when memory is short.
CFilterImpl* NewFilter();
// 1 when the stream starts with a GIF signature; the position stays where it was.
int Recognise(CInputFile* stream);

}  // namespace orv::plugins::gif
