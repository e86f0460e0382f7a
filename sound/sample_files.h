// The files samples play from: a file by name, or a byte range of an open file or of a named
// one. The platform opens them; tests may put an opener of their own in its place.
#pragma once

#include "orvane/streams.h"

namespace orv::sound {

struct SampleFileRequest {
    HANDLE file;       // INVALID_HANDLE_VALUE: open name
    const void* name;  // char or UTF-16 (wide)
    bool wide;
    int offset;
    int length;  // bytes from offset; 0 (with offset 0): the whole file
};

using SampleFileOpener = CInputFile* (*)(const SampleFileRequest& request);

// A new stream on the request (delete it with Delete), or null.
CInputFile* OpenSampleFile(const SampleFileRequest& request);
// Null puts the platform's opener back (under Windows buffered file streams; the host build
// has no files and opens nothing).
void SetSampleFileOpener(SampleFileOpener opener);
CInputFile* OpenPlatformSampleFile(const SampleFileRequest& request);

}  // namespace orv::sound
