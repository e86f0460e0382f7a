// A static DirectSound buffer holding a whole sound, started beside the library's own sounds on
// the same device: the reference that real-time tests and the sound bench listen for.
#pragma once

#include <windows.h>
#include <dsound.h>
#include <string.h>

#include <vector>

namespace orvtest {

// Stereo 16-bit pcm at rate on device; null on failure.
inline IDirectSoundBuffer* StaticBuffer(IDirectSound* device, int rate, const std::vector<uint8_t>& pcm) {
    WAVEFORMATEX f = {WAVE_FORMAT_PCM, 2, static_cast<DWORD>(rate), static_cast<DWORD>(rate) * 4, 4, 16, 0};
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_GETCURRENTPOSITION2;
    desc.dwBufferBytes = static_cast<DWORD>(pcm.size());
    desc.lpwfxFormat = &f;
    IDirectSoundBuffer* b = nullptr;
    if (!device || FAILED(device->CreateSoundBuffer(&desc, &b, nullptr))) return nullptr;
    void* at = nullptr;
    DWORD bytes = 0;
    if (FAILED(b->Lock(0, desc.dwBufferBytes, &at, &bytes, nullptr, nullptr, 0))) {
        b->Release();
        return nullptr;
    }
    memcpy(at, pcm.data(), bytes);
    b->Unlock(at, bytes, nullptr, 0);
    return b;
}

}  // namespace orvtest
