// How a filter context disposes of the streams it owns.
#pragma once

#include "orvane/streams.h"

namespace orv::filters {

// Destroy a stream through its own table (nothing for null).
void DeleteInput(CInputFile* stream);
void DeleteOutput(COutputFile* stream);

}  // namespace orv::filters
