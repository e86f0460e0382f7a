// The records that deferred and external samples keep in place of their data. They come from
// outside (a program's resource files), so every field is checked before it is used.
#pragma once

#include "orvane/banks.h"
#include "orvane/streams.h"

namespace orv {

// The record of a SAMPLE_DEFERRED sample; false when the data is too short for one or a field
// is out of range (negative offset, size or name length; a compressed block under 4 bytes).
bool ReadDeferredRecord(SampleItem* item, SampleDeferredRecord* out);
// The record of a SAMPLE_EXTERNAL sample; false when the data is too short, a field is
// negative, skip is above size, the range does not fit 32 bits, or neither handle nor name.
bool ReadExternalRecord(SampleItem* item, SampleExternalRecord* out);

// Reads a deferred sample's block from file (open on the record's range: its first byte is the
// one at the record's offset), inflates it when compressed, and stores the sample again at its
// handle without SAMPLE_DEFERRED. 0, or -1 when the record or the block is bad, the file is
// short or memory is short (the deferred sample then stays as it was).
int LoadDeferredSample(AppContext* app, int handle, CInputFile* file);

}  // namespace orv
