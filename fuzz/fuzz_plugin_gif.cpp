// The GIF plug-in's reader on outside data.
#include "plugin_harness.h"
#include "plugins/gif/gif_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::ReadThroughFilter(orv::plugins::gif::NewFilter, data, size);
}
