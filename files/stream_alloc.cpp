// Until the exported allocation routines exist, the C heap with the same one retry.
#include "files/stream_alloc.h"

#include <stdlib.h>

#include "platform/os.h"

namespace orv::files {

void* StreamAlloc(size_t size) {
    void* p = malloc(size ? size : 1);
    if (!p) {
        os::CompactHeap();
        p = malloc(size ? size : 1);
    }
    return p;
}

bool StreamRealloc(void** block, size_t size) {
    void* p = realloc(*block, size ? size : 1);
    if (!p) {
        os::CompactHeap();
        p = realloc(*block, size ? size : 1);
    }
    if (!p) return false;
    *block = p;
    return true;
}

void StreamFree(void* block) { free(block); }

}  // namespace orv::files
