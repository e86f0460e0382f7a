// The functions a sound plug-in library exports by name (see its .def), built into each sound
// plug-in from its kSoundPlugin.
#include "orvane/filter_manager.h"
#include "plugins/common/sound_plugin.h"

using orv::plugins::kSoundPlugin;

extern "C" {

void* ORVANE_CDECL CreateFilter(int /*userValue*/) { return kSoundPlugin.create(); }

int ORVANE_CDECL CanReadFile(CInputFile* stream) { return stream && kSoundPlugin.recognise(stream) ? 1 : 0; }

int ORVANE_CDECL GetFilterID(void) { return kSoundPlugin.id; }

const char* ORVANE_CDECL GetFilterName(void) { return kSoundPlugin.name; }

const OrvChar16* ORVANE_CDECL GetFilterNameW(void) { return kSoundPlugin.nameW; }

unsigned int ORVANE_CDECL GetPriority(void) { return kSoundPlugin.priority; }

const char* const* ORVANE_CDECL GetFilterExts(void) { return kSoundPlugin.extensions; }

const OrvChar16* const* ORVANE_CDECL GetFilterExtsW(void) { return kSoundPlugin.extensionsW; }

}  // extern "C"
