// The Ogg Vorbis plug-in's decoder on outside data.
#include "plugins/ogg/ogg_codec.h"
#include "sound_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::ReadThroughDecoder(orv::plugins::ogg::NewDecoder, orv::plugins::ogg::Recognise, data, size);
}
