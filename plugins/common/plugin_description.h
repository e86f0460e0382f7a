// What a plug-in library tells the filter manager about itself. Each plug-in defines kPlugin;
// plugin_exports.cpp, built into every plug-in library, turns it into the exported functions
// that the manager looks up by name.
#pragma once

#include "orvane/filter_impl.h"
#include "orvane/filter_manager.h"
#include "orvane/streams.h"

namespace orv::plugins {

struct PluginDescription {
    int id;  // ORV_FILTER_ID
    const char* name;
    const OrvChar16* nameW;
    unsigned int priority;          // lower is asked first
    const char* const* extensions;  // without the dot, null-terminated
    const OrvChar16* const* extensionsW;
    CFilterImpl* (*create)();
    int (*recognise)(CInputFile* stream);  // leaves the stream's position as it found it
};

// The plug-in library's own description.
extern const PluginDescription kPlugin;

}  // namespace orv::plugins
