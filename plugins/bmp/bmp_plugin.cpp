// The BMP plug-in library.
#include "plugins/bmp/bmp_codec.h"
#include "plugins/common/plugin_description.h"

namespace orv::plugins {

namespace {

const char* const kExtensions[] = {"bmp", "dib", nullptr};
const OrvChar16* const kExtensionsW[] = {L"bmp", L"dib", nullptr};

}  // namespace

// The extern declaration in plugin_description.h gives this const object external linkage; without
// it plugin_exports.cpp could not link to kPlugin. Both extension lists must end in null.
const PluginDescription kPlugin = {FILTER_ID_BMP, "BMP image",  L"BMP image",   FILTER_PRIORITY_DEFAULT,
                                   kExtensions,   kExtensionsW, bmp::NewFilter, bmp::Recognise};

}  // namespace orv::plugins
