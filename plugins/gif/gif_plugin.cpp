// The GIF plug-in library.
#include "plugins/common/plugin_description.h"
#include "plugins/gif/gif_codec.h"

namespace orv::plugins {

namespace {

// Narrow and wide spellings of one list, each closed by nullptr; change them together.
const char* const kExtensions[] = {"gif", nullptr};
const OrvChar16* const kExtensionsW[] = {L"gif", nullptr};

}  // namespace

// Initialised by position: the values must follow PluginDescription's field order.
const PluginDescription kPlugin = {gif::kFilterID, "GIF image",  L"GIF image",   FILTER_PRIORITY_DEFAULT,
                                   kExtensions,    kExtensionsW, gif::NewFilter, gif::Recognise};

}  // namespace orv::plugins
