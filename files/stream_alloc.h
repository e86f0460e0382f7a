// Where stream buffers and memory blocks come from. Blocks handed to callers (a detached
// memory output, the raw block reads) are freed by them with the library's free routine.
#pragma once

#include <stddef.h>

namespace orv::files {

// A failed allocation gives free heap memory back and is tried once more. Null on failure.
void* StreamAlloc(size_t size);
// Resizes *block (null: allocates); on failure returns false and leaves *block as it was.
bool StreamRealloc(void** block, size_t size);
void StreamFree(void* block);

}  // namespace orv::files
