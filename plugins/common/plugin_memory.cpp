/*
 * Wraps the C heap with a size cap: new blocks come zeroed, but bytes added by growing a block do
 * not.
 */
#include "plugins/common/plugin_memory.h"

#include <stdlib.h>

#include "plugins/common/plugin_limits.h"

namespace orv::plugins {

void* PluginAlloc(size_t size) {
    if (size == 0 || size > kMaxAllocation) return nullptr;
    return calloc(1, size);
}

void* PluginRealloc(void* block, size_t size) {
    if (!block) return PluginAlloc(size);
    // On refusal the old block stays valid and remains the caller's to free.
    if (size == 0 || size > kMaxAllocation) return nullptr;
    return realloc(block, size);
}

void PluginFree(void* block) { free(block); }

}  // namespace orv::plugins
