// The functions an image plug-in library exports by name (see its .def), built into each
// plug-in from its kPlugin.
#include "orvane/filter_manager.h"
#include "plugins/common/plugin_description.h"

using orv::plugins::kPlugin;

extern "C" {

void* ORVANE_CDECL CreateFilter(int /*userValue*/) { return kPlugin.create(); }

int ORVANE_CDECL CanReadFile(CInputFile* stream) { return stream && kPlugin.recognise(stream) ? 1 : 0; }

int ORVANE_CDECL GetFilterID(void) { return kPlugin.id; }

const char* ORVANE_CDECL GetFilterName(void) { return kPlugin.name; }

const OrvChar16* ORVANE_CDECL GetFilterNameW(void) { return kPlugin.nameW; }

unsigned int ORVANE_CDECL GetPriority(void) { return kPlugin.priority; }

const char* const* ORVANE_CDECL GetFilterExts(void) { return kPlugin.extensions; }

const OrvChar16* const* ORVANE_CDECL GetFilterExtsW(void) { return kPlugin.extensionsW; }

}  // extern "C"
