// CDSSound: a sound on its own DirectSound secondary buffer. Playing, pausing, stopping,
// moving, the settings sent to the buffer, and the choice between a static and a streaming
// buffer. The refills are in ds_stream_win32.cpp.
#include "sound/device_units.h"
#include "sound/ds_backend_win32.h"
#include "sound/sound_shared.h"

using orv::sound::SoundLock;

namespace {

// Turns a sound's state into calls on its own secondary buffer. SetFormat picks between a static
// buffer holding the whole sound and a circular one fed by timer refills; Play then creates,
// fills, tunes and starts it. The other calls act on whatever buffer exists, and the settings are
// kept for the next one when there is none. Stop and SetPosition take lock 0 from a caller that
// already holds the sound lock and timer guard, as Play does.
const DWORD kStreamingFlags =
    DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY;

// The sound lock, then the timer guard: the order every foreground path takes them in. Not
// taken when the caller already holds both (the guard is not re-entrant).
class Guarded {
public:
    // With take false or a null api the object stays inert, so one code path serves callers with
    // and without the locks.
    explicit Guarded(CSoundAPI* api, bool take = true) : api_(take ? api : nullptr) {
        if (!api_) return;
        SoundLock().Enter();
        taken_ = api_->AcquireGuard();
    }
    ~Guarded() { Release(); }
    // Lets go in reverse order and hands back what AcquireGuard returned. Clearing api_ makes a
    // second call do nothing, so Play can release early and the destructor still runs.
    void Release() {
        if (!api_) return;
        api_->ReleaseGuard(taken_);
        SoundLock().Leave();
        api_ = nullptr;
    }

private:
    CSoundAPI* api_;
    bool taken_ = false;
};

}  // namespace

CDSSound::CDSSound(CDSSoundManager* owner)
    : CSound(owner), dsManager(owner), writeCursor(0), trailingBytes(0), endReached(0), buffer(nullptr),
      lastPlayCursor(0), playedBytes(0) {}

// The flags are cleared inside the scope and the idle check follows it, so the timer is looked at
// with this sound already off and the locks released.
CDSSound::~CDSSound() {
    if (buffer) {
        bool wasOn = playing || paused;
        {
            Guarded hold(manager->api);
            buffer->Stop();
            playing = paused = 0;
            ReleaseBuffer();
        }
        if (wasOn) manager->StopTimerIfIdle();
    }
}

// Bit 0 of flags asks for the memory to be freed as well; without it only the destructor runs.
void* CDSSound::DeletingDestructor(unsigned int flags) {
    this->CDSSound::~CDSSound();
    if (flags & 1) ::operator delete(this);
    return this;
}

int CDSSound::DecodedLength() { return decoder ? decoder->GetLength() : 0; }

int CDSSound::SetFormat(const WAVEFORMATEX* f, int length, int forceStream) {
    int status = CSound::SetFormat(f, length, forceStream);
    if (status != SOUND_OK) return status;
    // A sound shorter than two buffers is held whole: with bufferSize 1000, length 1999 becomes
    // one static buffer of 1999 bytes, while 2000 streams. The 64-bit sum keeps the doubling from
    // overflowing. A counted loop stays out, since only the streaming path counts passes.
    if (!forceStream && static_cast<int64_t>(length) < 2 * static_cast<int64_t>(bufferSize) && loopsRemaining == 0) {
        isStatic = 1;
        bufferSize = length;
    }
    return SOUND_OK;
}

// An existing buffer is kept as it is, so a change of size or flags needs ReleaseBuffer first.
bool CDSSound::CreateBuffer() {
    if (buffer) return true;
    IDirectSound* device = dsManager->dsApi->EnsureDevice(dsManager->window);
    if (!device || !decoder || bufferSize <= 0) return false;
    WAVEFORMATEX format = *decoder->GetOutputFormat();
    // The copy is a bare WAVEFORMATEX with no extra bytes behind it, so it must not announce any.
    format.cbSize = 0;
    DSBUFFERDESC desc = {};
    desc.dwSize = 20;
    desc.dwFlags = kStreamingFlags | (isStatic ? DSBCAPS_STATIC : 0) | (globalFocus ? DSBCAPS_GLOBALFOCUS : 0);
    desc.dwBufferBytes = static_cast<DWORD>(bufferSize);
    desc.lpwfxFormat = &format;
    if (FAILED(device->CreateSoundBuffer(&desc, &buffer, nullptr))) buffer = nullptr;
    return buffer != nullptr;
}

void CDSSound::ReleaseBuffer() {
    if (buffer) buffer->Release();
    buffer = nullptr;
}

// Sends the stored values to a new buffer, including those set while there was none.
void CDSSound::ApplySettings() {
    if (!buffer) return;
    buffer->SetVolume(orv::sound::VolumeToDevice(volume));
    buffer->SetPan(orv::sound::PanToDevice(pan));
    buffer->SetFrequency(static_cast<DWORD>(frequency));
}

void CDSSound::RaisePrimaryFormat() {
    IDirectSoundBuffer* primary = dsManager->primary;
    // Only while the device is idle: changing it under playing sounds would be heard.
    if (!primary || !decoder || dsManager->dsApi->AnyPlaying()) return;
    WAVEFORMATEX f = {};
    DWORD written = 0;
    if (FAILED(primary->GetFormat(&f, sizeof f, &written))) return;
    const WAVEFORMATEX& s = *decoder->GetOutputFormat();
    bool grew = false;
    // Each field is only ever raised, on its own. A primary at 16 bits, 22050 Hz, stereo and a
    // sound at 8 bits, 44100 Hz, mono give 16 bits, 44100 Hz, stereo: block align 4, 176400 bytes
    // per second.
    if (f.wBitsPerSample < s.wBitsPerSample) f.wBitsPerSample = s.wBitsPerSample, grew = true;
    if (f.nSamplesPerSec < s.nSamplesPerSec) f.nSamplesPerSec = s.nSamplesPerSec, grew = true;
    if (f.nChannels < s.nChannels) f.nChannels = s.nChannels, grew = true;
    if (!grew) return;
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nBlockAlign = static_cast<WORD>(f.nChannels * f.wBitsPerSample / 8);
    f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
    f.cbSize = 0;
    primary->SetFormat(&f);
}

int CDSSound::Play() {
    CSoundAPI* api = manager->api;
    Guarded hold(api);
    if (!dsManager->dsApi->EnsureDevice(dsManager->window)) return 0;
    if (playing || paused) Stop(0, 0);
    decodedPosition = startPosition;
    // With both flags off, SetPosition writes the clamped offset back to startPosition, so
    // playedBytes must be read after it. Clearing startPosition then makes the offset count for
    // one Play only.
    SetPosition(startPosition, 0);
    playedBytes = startPosition;
    lastPlayCursor = 0;
    startPosition = 0;
    currentLoop = defaultLoop;
    loopsRemaining = defaultLoopCount;
    // One static buffer cannot count passes: a counted loop streams.
    if (isStatic && currentLoop && loopsRemaining != 0 && decoder) {
        // SetFormat tests loopsRemaining, so this has to follow its assignment above. The old
        // buffer goes first because CreateBuffer would otherwise keep it.
        Stop(1, 0);
        SetFormat(decoder->GetOutputFormat(), decoder->GetLength(), 0);
    }
    if (!CreateBuffer()) return 0;
    endReached = 0;
    trailingBytes = 0;
    ended = 0;
    RaisePrimaryFormat();
    ApplySettings();
    if (!FillBuffer()) {
        ReleaseBuffer();
        return 0;
    }
    hold.Release();
    if (isStatic) {
        // A static buffer starts at the sound's first byte, so a start at 4000 means cursor 4000.
        // In a stream the data from the start offset lies at buffer offset 0.
        buffer->SetCurrentPosition(static_cast<DWORD>(decodedPosition));
        if (FAILED(buffer->Play(0, 0, currentLoop ? DSBPLAY_LOOPING : 0))) return 0;
    } else {
        if (!api->StartTimer()) {
            Guarded again(api);
            buffer->Stop();
            ReleaseBuffer();
            return 0;
        }
        buffer->SetCurrentPosition(0);
        // The circular buffer always loops; the refills decide what it plays.
        if (FAILED(buffer->Play(0, 0, DSBPLAY_LOOPING))) return 0;
    }
    // Set only once the buffer runs: Update passes over a sound whose playing is 0.
    playing = 1;
    paused = 0;
    return 1;
}

// Asks the buffer, not the flag, because a one-shot may have run out unnoticed. DirectSound keeps
// the cursor on Stop, so Resume goes on from there.
int CDSSound::Pause() {
    if (paused || !buffer) return 0;
    DWORD status = 0;
    if (FAILED(buffer->GetStatus(&status)) || !(status & DSBSTATUS_PLAYING)) return 0;
    buffer->Stop();
    paused = 1;
    playing = 0;
    return 1;
}

int CDSSound::Resume() {
    if (!paused) return 0;
    paused = 0;
    if (buffer) buffer->Play(0, 0, (!isStatic || currentLoop) ? DSBPLAY_LOOPING : 0);
    playing = 1;
    return 1;
}

// With lock 0 the timer is left alone as well as the locks. Without release the buffer stays for
// the next Play.
void CDSSound::Stop(int release, int lock) {
    if (!lock) {
        if (buffer) buffer->Stop();
        playing = paused = 0;
        if (release) ReleaseBuffer();
        return;
    }
    {
        Guarded hold(manager->api);
        if (buffer) buffer->Stop();
        playing = paused = 0;
        if (release) ReleaseBuffer();
    }
    manager->StopTimerIfIdle();
}

// Update ignores static sounds, so their end is noticed here, when someone asks. A stream's flag
// is kept by Update.
int CDSSound::IsPlaying() {
    if (!isStatic || !buffer || !playing) return playing;
    DWORD status = 0;
    if (SUCCEEDED(buffer->GetStatus(&status)) && !(status & DSBSTATUS_PLAYING)) {
        // A one-shot buffer stops by itself at its end.
        ended = 1;
        playing = 0;
    }
    return playing;
}

// Without a buffer the call succeeds, as ApplySettings sends the value later. The buffer gets the
// member as the base call left it, not v. SetPan and SetFrequency work alike.
int CDSSound::SetVolume(int v) {
    CSound::SetVolume(v);
    if (!buffer) return 1;
    if (!dsManager->dsApi->device) return 0;
    return SUCCEEDED(buffer->SetVolume(orv::sound::VolumeToDevice(volume))) ? 1 : 0;
}

int CDSSound::SetPan(int p) {
    CSound::SetPan(p);
    if (!buffer) return 1;
    if (!dsManager->dsApi->device) return 0;
    return SUCCEEDED(buffer->SetPan(orv::sound::PanToDevice(pan))) ? 1 : 0;
}

int CDSSound::SetFrequency(int hz) {
    CSound::SetFrequency(hz);
    if (!buffer) return 1;
    if (!dsManager->dsApi->device) return 0;
    return SUCCEEDED(buffer->SetFrequency(static_cast<DWORD>(frequency))) ? 1 : 0;
}

// Out-of-range offsets are clamped: for a length of 1000, 1500 becomes 1000 and -5 becomes 0.
// Without a decoder the length is 0, and so is the result.
void CDSSound::SetPosition(int bytes, int lock) {
    if (bytes < 0) bytes = 0;
    int length = DecodedLength();
    if (bytes > length) bytes = length;
    Guarded hold(manager->api, lock != 0);
    if (isStatic) {
        if (buffer && (playing || paused)) {
            buffer->SetCurrentPosition(static_cast<DWORD>(bytes));
            decodedPosition = bytes;
        } else {
            // Not sounding: where the next Play starts.
            decodedPosition = startPosition = bytes;
        }
        return;
    }
    const bool wasPlaying = playing != 0, wasOn = playing || paused;
    if (buffer && wasPlaying) buffer->Stop();
    decodedPosition = startPosition = bytes;
    if (decoder) decoder->Seek(bytes);
    // These two belong together: the position is playedBytes plus the cursor's movement since
    // lastPlayCursor.
    playedBytes = bytes;
    lastPlayCursor = 0;
    if (!buffer || !wasOn) return;
    // Cleared before the fill, because FillBuffer sets both again when the remaining data is
    // shorter than the buffer.
    endReached = 0;
    trailingBytes = 0;
    FillBuffer();
    if (wasPlaying) {
        buffer->SetCurrentPosition(0);
        buffer->Play(0, 0, DSBPLAY_LOOPING);
    }
}
