// The WAV plug-in library.
#include "plugins/common/sound_plugin.h"
#include "plugins/wav/wav_codec.h"

namespace orv::plugins {

namespace {

// A null entry ends each list; keep both naming the same extensions.
const char* const kExtensions[] = {"wav", nullptr};
const OrvChar16* const kExtensionsW[] = {L"wav", nullptr};

}  // namespace

// Filled by position, so the order must follow the fields of SoundPluginDescription.
const SoundPluginDescription kSoundPlugin = {wav::kFilterID, "WAV sound",  L"WAV sound",    FILTER_PRIORITY_DEFAULT,
                                             kExtensions,    kExtensionsW, wav::NewDecoder, wav::Recognise};

}  // namespace orv::plugins
