// The TGA plug-in library.
#include "plugins/common/plugin_description.h"
#include "plugins/tga/tga_codec.h"

namespace orv::plugins {

namespace {

// No count goes with these lists; the closing null marks their end, so it has to stay last in both
// of them.
const char* const kExtensions[] = {"tga", nullptr};
const OrvChar16* const kExtensionsW[] = {L"tga", nullptr};

}  // namespace

const PluginDescription kPlugin = {tga::kFilterID, "TGA image",  L"TGA image",   tga::kPriority,
                                   kExtensions,    kExtensionsW, tga::NewFilter, tga::Recognise};

}  // namespace orv::plugins
