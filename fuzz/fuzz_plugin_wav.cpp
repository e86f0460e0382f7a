// The WAV plug-in's decoder on outside data.
#include "plugins/wav/wav_codec.h"
#include "sound_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::ReadThroughDecoder(orv::plugins::wav::NewDecoder, orv::plugins::wav::Recognise, data, size);
}
