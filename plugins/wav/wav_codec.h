// The WAV plug-in's decoder and the RIFF parsing behind it.
#pragma once

#include <stdint.h>

#include "orvane/filter_impl.h"
#include "orvane/sound.h"

namespace orv::plugins::wav {

constexpr int kFilterID = ORV_FILTER_ID('W', 'A', 'V', 'E');

// How the samples are stored in the data chunk.
enum class Encoding { kPcm, kFloat };

// Where a WAV file's samples are and what they are, every field checked against the file.
struct WavLayout {
    Encoding encoding;
    int channels;       // 1..kMaxSoundChannels
    int bits;           // in the file: 8 or 16 (PCM), 32 or 64 (float)
    uint32_t rate;      // kMinSoundRate..kMaxSoundRate
    int64_t dataStart;  // stream position of the first sample
    int64_t frames;     // whole frames inside the data chunk and the file
};

// The biggest data chunk the decoder takes: its native length must fit an int.
constexpr int64_t kMaxDataBytes = 0x7FFFFFFF;
// Chunks walked before the data chunk; a file of tiny chunks cannot keep the parser busy.
constexpr int kMaxChunks = 1024;

// Reads the RIFF structure from the stream's position (which it leaves anywhere). 0, or
// FILTER_ERR_UNKNOWN_FORMAT for anything that is not a playable WAV file inside the stream:
// wrong magic, chunks reaching past the file, no "fmt " before "data", an unsupported or
// inconsistent format, no whole frame; or the stream's failing status.
int ReadLayout(CInputFile* stream, WavLayout* out);

// The decoder of the "WAVE" filter, or null when memory is short.
CSoundFilter* NewDecoder();
// 1 when the stream starts like a WAV file; the position stays where it was.
int Recognise(CInputFile* stream);

}  // namespace orv::plugins::wav
