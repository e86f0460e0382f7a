// The sound plug-ins in a sound filter manager. Under Wine the manager loads the real ".sft"
// libraries from the test program's plugins folder; on the host the same decoders are entries
// of the manager, under the sanitizers. Either way decoders come through FindDecoder.
#pragma once

#include <stdint.h>

#include <vector>

#include "orvane/filter_impl.h"
#include "orvane/sound.h"

namespace sound_plugin_test {

using Bytes = std::vector<uint8_t>;

constexpr int kWav = ORV_FILTER_ID('W', 'A', 'V', 'E');
constexpr int kOgg = ORV_FILTER_ID('O', 'G', 'G', 'V');

class SoundEnv {
public:
    SoundEnv();
    CSoundFilterMgr manager;
};

// A file in memory with a decoder found for it by the manager (null when none took it).
class Decoded {
public:
    Decoded(CSoundFilterMgr* manager, const Bytes& file);
    ~Decoded();
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;
    CSoundFilter* decoder = nullptr;
    // Reads everything in pieces of piece bytes through Read; false when a read fails.
    bool ReadAll(Bytes* out, int piece = 4096);

private:
    Bytes file_;
    CInputMemFile stream_;
};

// The status of Open on a new decoder of the plug-in with that ID (created by the manager).
int OpenStatus(CSoundFilterMgr* manager, int id, const Bytes& file);

}  // namespace sound_plugin_test
