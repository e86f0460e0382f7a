// How the plug-ins compile stb_image and stb_image_write. Each format's decoder includes this
// and then the stb header with its own STBI_ONLY_ format and the implementation macro, so every
// plug-in carries only its own decoder and nothing of stb is visible outside that file.
#pragma once

#include "plugins/common/plugin_limits.h"
#include "plugins/common/plugin_memory.h"

#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_NO_FAILURE_STRINGS
// The flip and premultiply switches stay at their defaults, so no thread-local state is needed.
#define STBI_NO_THREAD_LOCALS
// Both builds keep the stack realigned for SSE (-mstackrealign in the DLL build).
#define STBI_MINGW_ENABLE_SSE2
#define STBI_MAX_DIMENSIONS (orv::plugins::kMaxSide)
#define STBI_MALLOC(size) orv::plugins::PluginAlloc(size)
#define STBI_REALLOC(block, size) orv::plugins::PluginRealloc(block, size)
#define STBI_FREE(block) orv::plugins::PluginFree(block)

#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#define STBIW_MALLOC(size) orv::plugins::PluginAlloc(size)
#define STBIW_REALLOC(block, size) orv::plugins::PluginRealloc(block, size)
#define STBIW_FREE(block) orv::plugins::PluginFree(block)
