// The Wine form: the ".sft" libraries loaded from the program's plugins folder.
#include "filters/filter_test_util.h"
#include "sound_env.h"

namespace sound_plugin_test {

SoundEnv::SoundEnv() { manager.LoadSoundFiltersW((filter_test::ProgramDirectory() + L"plugins").c_str(), 0); }

}  // namespace sound_plugin_test
