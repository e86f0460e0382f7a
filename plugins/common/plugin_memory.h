// The allocator of the plug-ins' decoders and encoders: zeroed blocks, none above
// kMaxAllocation. stb is configured to use it (stb_setup.h), so a lying file cannot make it
// inflate or grow a buffer without bound, and bytes a truncated file never supplied read as 0.
#pragma once

#include <stddef.h>

namespace orv::plugins {

void* PluginAlloc(size_t size);
// A larger block keeps the old contents; the rest is not cleared.
void* PluginRealloc(void* block, size_t size);
void PluginFree(void* block);

// A block that frees itself.
class PluginBlock {
public:
    PluginBlock() = default;
    explicit PluginBlock(size_t size) : data_(static_cast<unsigned char*>(PluginAlloc(size))) {}
    ~PluginBlock() { PluginFree(data_); }
    PluginBlock(const PluginBlock&) = delete;
    PluginBlock& operator=(const PluginBlock&) = delete;

    unsigned char* get() const { return data_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    unsigned char* data_ = nullptr;
};

}  // namespace orv::plugins
