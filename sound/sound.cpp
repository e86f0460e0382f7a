// CSound: construction, loading through a decoder, the format checks and the settings. This
// unit emits the sound's virtual table.
#include <string.h>

#include <new>

#include "platform/vtable_export.h"
#include "sound/sound_shared.h"

ORVANE_EXPORT_VTABLE(CSound, "_ZTV6CSound");

namespace {

// Formats the sound can size buffers for and the back-ends know the silence of.
const int kMaxChannels = 8;
const uint32_t kMinRate = 100, kMaxRate = 200000;

int Clamp(int v, int low, int high) { return v < low ? low : v > high ? high : v; }

bool Playable(const WAVEFORMATEX& f) {
    if (f.wFormatTag != WAVE_FORMAT_PCM) return false;
    if (f.nChannels < 1 || f.nChannels > kMaxChannels) return false;
    if (f.wBitsPerSample != 8 && f.wBitsPerSample != 16) return false;
    if (f.nSamplesPerSec < kMinRate || f.nSamplesPerSec > kMaxRate) return false;
    return f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8;
}

void ReleaseDecoder(CSoundFilter*& decoder) {
    if (!decoder) return;
    decoder->Close();
    decoder->Release();
    decoder = nullptr;
}

}  // namespace

CSound::CSound(CSoundManager* owner)
    : manager(owner), decoder(nullptr), decodedPosition(0), startPosition(0), stream(nullptr), ownsStream(0),
      volume(SOUND_VOLUME_MAX), pan(0), frequency(0), defaultLoop(0), currentLoop(0), defaultLoopCount(0),
      loopsRemaining(0), reserved(0), playing(0), paused(0), isStatic(0), bufferSize(0), ended(0), globalFocus(0) {}

CSound::CSound(const CSound& other)
    : manager(other.manager), decoder(nullptr), decodedPosition(0), startPosition(0), stream(nullptr),
      ownsStream(0), volume(other.volume), pan(other.pan), frequency(other.frequency),
      defaultLoop(other.defaultLoop), currentLoop(other.defaultLoop), defaultLoopCount(other.defaultLoopCount),
      loopsRemaining(other.defaultLoopCount), reserved(0), playing(0), paused(0), isStatic(0), bufferSize(0),
      ended(0), globalFocus(other.globalFocus) {}

CSound::~CSound() {
    ReleaseDecoder(decoder);
    if (ownsStream && stream) stream->Delete();
    stream = nullptr;
}

void* CSound::DeletingDestructor(unsigned int flags) {
    this->CSound::~CSound();
    if (flags & 1) ::operator delete(this);
    return this;
}

int CSound::SetVolume(int v) {
    volume = Clamp(v, 0, SOUND_VOLUME_MAX);
    return 1;
}

int CSound::SetPan(int p) {
    pan = Clamp(p, -SOUND_PAN_MAX, SOUND_PAN_MAX);
    return 1;
}

int CSound::SetFrequency(int hz) {
    frequency = hz == 0 ? 0 : Clamp(hz, SOUND_FREQUENCY_MIN, SOUND_FREQUENCY_MAX);
    return 1;
}

int CSound::Load(CInputFile* s, int ownStream, int flags) {
    globalFocus = (flags & SOUND_LOAD_GLOBAL_FOCUS) ? 1 : 0;
    ReleaseDecoder(decoder);
    CSoundFilterMgr* filters = manager ? manager->GetSoundFilterMgr() : nullptr;
    CSoundAPI* api = manager ? manager->api : nullptr;
    if (!filters || !api || !s) return SOUND_ERR_FORMAT;
    decoder = filters->FindDecoder(s);
    if (!decoder) return SOUND_ERR_FORMAT;
    WAVEFORMATEX out;
    memset(&out, 0, sizeof out);
    api->ChooseOutputFormat(decoder->GetNativeFormat(), &out);
    if (decoder->SetOutputFormat(&out) != 0 ||
        SetFormat(decoder->GetOutputFormat(), decoder->GetLength(), (flags & SOUND_LOAD_STREAM) ? 1 : 0) != SOUND_OK) {
        // The stream stays the caller's, so no decoder may keep reading it.
        ReleaseDecoder(decoder);
        return SOUND_ERR_FORMAT;
    }
    // A stream this sound owned before goes with the load that replaces it.
    if (ownsStream && stream && stream != s) stream->Delete();
    stream = s;
    ownsStream = ownStream ? 1 : 0;
    return SOUND_OK;
}

int CSound::SetFormat(const WAVEFORMATEX* f, int length, int) {
    if (!f || !Playable(*f) || length < 0) return SOUND_ERR_FORMAT;
    int64_t size = static_cast<int64_t>(f->nChannels) * (f->wBitsPerSample / 8) * f->nSamplesPerSec * 120 / 100;
    bufferSize = static_cast<int32_t>(size);
    isStatic = 0;
    return SOUND_OK;
}

void CSound::Unload() {
    // Out of the list first (waiting for a tick that may be updating it), then destroyed.
    if (manager) manager->RemoveSound(this);
    if (ownsStream && stream) stream->Delete();
    stream = nullptr;
    ownsStream = 0;
    ReleaseDecoder(decoder);
    DeletingDestructor(1);
}
