// Inflating into a memory block of known size. Data from a file cannot be trusted to inflate to
// the size it claims, so every use inside the library bounds the destination.
#pragma once

#include "orvane/compression.h"

namespace orv::files {

// Inflates size source bytes (-1: the stream's length) into dst, which has room for capacity
// bytes; output beyond that fails with STREAM_ERR_FULL. *produced (if given) receives the number
// of bytes written.
StreamStatus DecompressStreamToMemory(void* dst, int capacity, CInputFile* in, int size, int* produced);

#if defined(_WIN32)
// The same from an open file, read from its current file pointer.
StreamStatus DecompressFileToMemoryBounded(void* dst, int capacity, HANDLE in, int size, int* produced);
#endif

}  // namespace orv::files
