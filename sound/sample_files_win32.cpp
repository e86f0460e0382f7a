// Sample files under Windows: buffered streams by name or on a byte range of a handle.
#include <new>

#include "sound/sample_files.h"

namespace orv::sound {

CInputFile* OpenPlatformSampleFile(const SampleFileRequest& r) {
    // An empty range would read the whole file: a buffered range of length 0 has no limit.
    if (r.length <= 0 && r.offset != 0) return nullptr;
    auto* s = new (std::nothrow) CInputBufFile();
    if (!s) return nullptr;
    StreamStatus status;
    if (r.file != INVALID_HANDLE_VALUE) {
        // A range's stream reports the length asked for: one past the file's end is refused here.
        bool inside = r.length > 0 && int64_t{r.offset} + r.length <= FileGetLength(r.file);
        status = inside ? s->AttachRange(r.file, r.offset, r.length) : STREAM_ERR_FAILED;
    } else if (!r.name) {
        status = STREAM_ERR_FAILED;
    } else if (r.length > 0) {
        status = r.wide ? s->OpenRangeW(static_cast<const OrvChar16*>(r.name), r.offset, r.length)
                        : s->OpenRange(static_cast<const char*>(r.name), r.offset, r.length);
    } else {
        status = r.wide ? s->OpenW(static_cast<const OrvChar16*>(r.name)) : s->Open(static_cast<const char*>(r.name));
    }
    if (status != 0) {
        s->Delete();
        return nullptr;
    }
    return s;
}

}  // namespace orv::sound
