// A RIFF WAVE file in memory around PCM data: what the WAV plug-in reads, for the tests and
// benchmarks that hand sounds to the library as files.
#pragma once

#include <stdint.h>

#include <vector>

namespace orvtest {

inline void PutLittleEndian(std::vector<uint8_t>* b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// PCM of `channels` × `bits` at `rate` frames a second.
inline std::vector<uint8_t> MakeWav(int channels, int bits, int rate, const std::vector<uint8_t>& pcm) {
    const uint32_t block = static_cast<uint32_t>(channels * bits / 8), size = static_cast<uint32_t>(pcm.size());
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
    PutLittleEndian(&b, 36 + size + (size & 1), 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLittleEndian(&b, 16, 4);
    PutLittleEndian(&b, 1, 2);
    PutLittleEndian(&b, static_cast<uint32_t>(channels), 2);
    PutLittleEndian(&b, static_cast<uint32_t>(rate), 4);
    PutLittleEndian(&b, static_cast<uint32_t>(rate) * block, 4);
    PutLittleEndian(&b, block, 2);
    PutLittleEndian(&b, static_cast<uint32_t>(bits), 2);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    PutLittleEndian(&b, size, 4);
    b.insert(b.end(), pcm.begin(), pcm.end());
    if (size & 1) b.push_back(0);
    return b;
}

}  // namespace orvtest
