// The JPEG plug-in's reader on outside data.
#include "plugin_harness.h"
#include "plugins/jpeg/jpeg_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::ReadThroughFilter(orv::plugins::jpeg::NewFilter, data, size);
}
