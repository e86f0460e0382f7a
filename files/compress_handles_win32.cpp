// The compression passes over open files and memory blocks: streams on the stack around the
// caller's handles, which stay open and the caller's.
#include "files/compress_bounded.h"

namespace {

// Output to a file collects in a buffer of this size; destroying the stream writes the rest.
constexpr int kFileOutputBuffer = 4096;
// The room DecompressFileToMemory assumes its caller gave it.
constexpr int kUncheckedCapacity = 0x7FFFFFF;

// The pass's own status, else whether the last buffered bytes reached the file: left to the
// stream's destruction, a failure there would go unreported.
StreamStatus Finish(COutputBufFile& target, StreamStatus status) {
    StreamStatus flushed = target.Flush();
    return status ? status : flushed;
}

}  // namespace

extern "C" StreamStatus ORVANE_CDECL CompressMemoryToFile(HANDLE out, const void* data, int size, int level) {
    CInputMemFile source;
    COutputBufFile target;
    if (StreamStatus s = source.AttachMemory(const_cast<void*>(data), size)) return s;
    target.AttachHandle(out, kFileOutputBuffer);
    return Finish(target, CompressStream(&target, &source, size, level));
}

extern "C" StreamStatus ORVANE_CDECL CompressFile(HANDLE out, HANDLE in, int size, int level) {
    CInputBufFile source;
    COutputBufFile target;
    if (StreamStatus s = source.AttachFile(in)) return s;
    target.AttachHandle(out, kFileOutputBuffer);
    return Finish(target, CompressStream(&target, &source, size, level));
}

extern "C" StreamStatus ORVANE_CDECL DecompressMemoryToFile(HANDLE out, const void* data, int size) {
    CInputMemFile source;
    COutputBufFile target;
    if (StreamStatus s = source.AttachMemory(const_cast<void*>(data), size)) return s;
    target.AttachHandle(out, kFileOutputBuffer);
    return Finish(target, DecompressStream(&target, &source, size));
}

extern "C" StreamStatus ORVANE_CDECL DecompressFileToMemory(void* dst, HANDLE in, int size) {
    return orv::files::DecompressFileToMemoryBounded(dst, kUncheckedCapacity, in, size, nullptr);
}

extern "C" StreamStatus ORVANE_CDECL DecompressFile(HANDLE out, HANDLE in, int size) {
    CInputBufFile source;
    COutputBufFile target;
    if (StreamStatus s = source.AttachFile(in)) return s;
    target.AttachHandle(out, kFileOutputBuffer);
    return Finish(target, DecompressStream(&target, &source, size));
}

namespace orv::files {

StreamStatus DecompressFileToMemoryBounded(void* dst, int capacity, HANDLE in, int size, int* produced) {
    CInputBufFile source;
    if (StreamStatus s = source.AttachFile(in)) return s;
    return DecompressStreamToMemory(dst, capacity, &source, size, produced);
}

}  // namespace orv::files
