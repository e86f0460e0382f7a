// The host form: the decoders as entries of the manager, which has loaded nothing itself (so no
// sound device is made).
#include <stdlib.h>

#include "filters/filter_entry.h"
#include "plugins/common/sound_plugin.h"
#include "plugins/ogg/ogg_codec.h"
#include "plugins/wav/wav_codec.h"
#include "sound_env.h"

namespace sound_plugin_test {

namespace {

template <CSoundFilter* (*Create)()>
void* ORVANE_CDECL CreateFrom(int) {
    return Create();
}

struct Plugin {
    int id;
    FilterCreateFunction create;
    FilterCanReadFileFunction recognise;
};

const Plugin kPlugins[] = {
    {kWav, CreateFrom<orv::plugins::wav::NewDecoder>, orv::plugins::wav::Recognise},
    {kOgg, CreateFrom<orv::plugins::ogg::NewDecoder>, orv::plugins::ogg::Recognise},
};

}  // namespace

SoundEnv::SoundEnv() {
    manager.LoadFiltersW(nullptr, nullptr, 0);
    for (const Plugin& p : kPlugins) {
        auto* e = static_cast<FilterEntry*>(calloc(1, sizeof(FilterEntry)));
        e->filterID = p.id;
        e->priority = FILTER_PRIORITY_DEFAULT;
        e->create = p.create;
        e->canRead = p.recognise;
        if (!orv::filters::InsertByPriority(manager.list, e)) free(e);
    }
}

}  // namespace sound_plugin_test
