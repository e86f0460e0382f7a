// What a sound plug-in library tells the sound filter manager about itself, and the bounds every
// sound decoder keeps to. Each sound plug-in defines kSoundPlugin; sound_plugin_exports.cpp,
// built into every sound plug-in library, turns it into the exported functions.
#pragma once

#include <stdint.h>

#include "orvane/filter_manager.h"
#include "orvane/sound.h"
#include "orvane/streams.h"

namespace orv::plugins {

struct SoundPluginDescription {
    int id;  // ORV_FILTER_ID
    const char* name;
    const OrvChar16* nameW;
    unsigned int priority;  // lower is asked first
    const char* const* extensions;
    const OrvChar16* const* extensionsW;
    CSoundFilter* (*create)();
    int (*recognise)(CInputFile* stream);  // leaves the stream's position as it found it
};

extern const SoundPluginDescription kSoundPlugin;

// What the sound decoders deliver: the channel counts and rates the library's players and
// converters handle. Anything else is refused with FILTER_ERR_UNKNOWN_FORMAT.
constexpr int kMaxSoundChannels = 2;
constexpr uint32_t kMinSoundRate = 100;
constexpr uint32_t kMaxSoundRate = 200000;

// A PCM format record with the derived fields computed, never taken from a file.
inline WAVEFORMATEX PcmFormat(int channels, int bits, uint32_t rate) {
    WAVEFORMATEX f = {};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = static_cast<WORD>(channels);
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = static_cast<WORD>(bits);
    f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    return f;
}

// A decoder's length in output bytes: native bytes scaled by the output ratio, whole output
// frames, never past what an int holds.
inline int ScaledLength(int64_t nativeBytes, float ratio, int outputFrameBytes) {
    double scaled = static_cast<double>(nativeBytes) * ratio;
    if (scaled > 2147483647.0) scaled = 2147483647.0;
    int64_t bytes = static_cast<int64_t>(scaled);
    if (outputFrameBytes > 0) bytes -= bytes % outputFrameBytes;
    return static_cast<int>(bytes);
}

}  // namespace orv::plugins
