// The exported allocation routines: blocks from the C heap, each failed request tried once more
// after the process heap has been compacted.
#include <malloc.h>
#include <stdlib.h>

#include "orvane/memory.h"
#include "platform/os.h"

namespace {

template <typename Request>
void* WithOneRetry(Request request) {
    void* block = request();
    if (!block) {
        orv::os::CompactHeap();
        block = request();
    }
    return block;
}

// realloc(p, 0) may free p and return null, which would read as a failure that left the caller
// holding a freed block; a zero size is served as the smallest block instead.
size_t AtLeastOne(size_t size) { return size ? size : 1; }

}  // namespace

extern "C" int ORVANE_CDECL MemAlloc(size_t size, void** out) {
    if (!out) return 0;
    *out = WithOneRetry([size] { return malloc(AtLeastOne(size)); });
    return *out != nullptr;
}

extern "C" int ORVANE_CDECL MemAllocZeroed(size_t size, void** out) {
    if (!out) return 0;
    *out = WithOneRetry([size] { return calloc(1, AtLeastOne(size)); });
    return *out != nullptr;
}

extern "C" int ORVANE_CDECL MemRealloc(size_t newSize, void** block) {
    if (!block) return 0;
    void* old = *block;
    void* resized = WithOneRetry([old, newSize] { return realloc(old, AtLeastOne(newSize)); });
    if (!resized) return 0;
    *block = resized;
    return 1;
}

extern "C" int ORVANE_CDECL MemFree(void** block) {
    if (!block || !*block) return 0;
    free(*block);
    *block = nullptr;
    return 1;
}

extern "C" size_t ORVANE_CDECL MemSize(const void* block) {
    if (!block) return 0;
#if defined(_WIN32)
    return _msize(const_cast<void*>(block));
#else
    return malloc_usable_size(const_cast<void*>(block));
#endif
}

extern "C" int ORVANE_CDECL MemCompact(void) { return orv::os::CompactHeap() ? 0 : -1; }

// Kept for callers that bracket allocation-heavy work; nothing depends on it.
extern "C" void ORVANE_CDECL MemBeginHeavyUse(void) {}

extern "C" int ORVANE_CDECL MemEndHeavyUse(void) { return MemCompact(); }
