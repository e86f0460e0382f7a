// The JPEG plug-in library.
#include "plugins/common/plugin_description.h"
#include "plugins/jpeg/jpeg_codec.h"

namespace orv::plugins {

namespace {

// The narrow and wide lists hold the same entries in the same order, and a null closes each, so a
// new extension goes into both ahead of the null.
const char* const kExtensions[] = {"jpg", "jpeg", "jpe", "jfif", nullptr};
const OrvChar16* const kExtensionsW[] = {L"jpg", L"jpeg", L"jpe", L"jfif", nullptr};

}  // namespace

const PluginDescription kPlugin = {jpeg::kFilterID, "JPEG image", L"JPEG image",   FILTER_PRIORITY_DEFAULT,
                                   kExtensions,     kExtensionsW, jpeg::NewFilter, jpeg::Recognise};

}  // namespace orv::plugins
