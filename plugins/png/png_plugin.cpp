// The PNG plug-in library.
#include "plugins/common/plugin_description.h"
#include "plugins/png/png_codec.h"

namespace orv::plugins {

namespace {

const char* const kExtensions[] = {"png", nullptr};
const OrvChar16* const kExtensionsW[] = {L"png", nullptr};

}  // namespace

// The initialiser is positional: identifier, narrow and wide name, priority, the two extension
// lists, then the functions that create a filter and recognise a stream.
const PluginDescription kPlugin = {png::kFilterID, "PNG image",  L"PNG image",   FILTER_PRIORITY_DEFAULT,
                                   kExtensions,    kExtensionsW, png::NewFilter, png::Recognise};

}  // namespace orv::plugins
