// Stream buffers come from the library's allocation routines (one compaction and retry).
#include "files/stream_alloc.h"

#include "orvane/memory.h"

namespace orv::files {

void* StreamAlloc(size_t size) {
    void* p = nullptr;
    MemAlloc(size ? size : 1, &p);
    return p;
}

bool StreamRealloc(void** block, size_t size) { return MemRealloc(size ? size : 1, block) == 1; }

void StreamFree(void* block) {
    if (block) MemFree(&block);
}

}  // namespace orv::files
