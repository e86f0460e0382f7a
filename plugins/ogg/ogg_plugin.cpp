// The Ogg Vorbis plug-in library.
#include "plugins/common/sound_plugin.h"
#include "plugins/ogg/ogg_codec.h"

namespace orv::plugins {

namespace {

// The list carries no count: nullptr marks its end.
const char* const kExtensions[] = {"ogg", nullptr};
const OrvChar16* const kExtensionsW[] = {L"ogg", nullptr};

}  // namespace

// The initialisers are positional, so their order must match the fields of SoundPluginDescription;
// the two functions are stored as pointers, not called here.
const SoundPluginDescription kSoundPlugin = {ogg::kFilterID,          "Ogg Vorbis sound", L"Ogg Vorbis sound",
                                             FILTER_PRIORITY_DEFAULT, kExtensions,        kExtensionsW,
                                             ogg::NewDecoder,         ogg::Recognise};

}  // namespace orv::plugins
