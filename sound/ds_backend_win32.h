// The DirectSound back-end: the device, its managers and their sounds. Each sound has its own
// secondary buffer; short sounds play from one static buffer, the others stream through a
// 1.2-second circular buffer that the update tick refills behind the play cursor.
//
// Lock order, as everywhere in sound: the sound lock first, then the timer guard. The tick
// holds the guard and only tries the lock.
#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include "orvane/sound.h"

class CDSSoundManager;

class CDSSoundAPI final : public CSoundAPI {
public:
    explicit CDSSoundAPI(CSoundFilterMgr* filters);
    // Releases the device and destroys an owned hidden window.
    ~CDSSoundAPI();

    void* DeletingDestructor(unsigned int flags) override;
    CSoundManager* CreateManager(HWND hwnd) override;
    // Stops every sound with release, then lets go of the primary buffers and the device.
    void StopAllManagers() override;
    // The device plays a decoder's own format.
    void ChooseOutputFormat(const WAVEFORMATEX* decoderFormat, WAVEFORMATEX* out) override;

    // The device object, made with the cooperative level for window when missing; null when
    // the system has no sound device. Under the sound lock.
    IDirectSound* EnsureDevice(HWND window);
    // Moves the device's cooperative level to window when the window it rests on is gone.
    void KeepLevelOnLiveWindow(HWND window);
    void ReleaseDevice();
    // Whether any sound of any active manager is playing or paused.
    bool AnyPlaying();

    int32_t deviceCheckCount;  // activations that found a device
    int32_t deviceUserCount;   // activations that use the device object
    IDirectSound* device;
    const char* className;
    int32_t classRegistered;
    HWND window;          // for the cooperative level when a manager is given none
    int32_t windowOwned;  // the hidden window is ours to destroy
    HWND levelWindow;     // the window the device's cooperative level was last set on
};

class CDSSoundManager final : public CSoundManager {
public:
    CDSSoundManager(CDSSoundAPI* api, HWND hwnd);
    // Leaves the device, and destroys the hidden window with the device's last manager.
    ~CDSSoundManager();

    void* DeletingDestructor(unsigned int flags) override;
    int Activate(HWND hwnd) override;
    CSound* CreateSound() override;

    CDSSoundAPI* dsApi;
    IDirectSoundBuffer* primary;  // null when the device gave none
    HWND window;                  // of the cooperative level
};

class CDSSound final : public CSound {
public:
    explicit CDSSound(CDSSoundManager* manager);
    // Stops and releases the buffer.
    ~CDSSound();

    int Play() override;
    int Pause() override;
    int Resume() override;
    void Stop(int release, int lock) override;
    int IsPlaying() override;
    int SetVolume(int volume) override;
    int SetPan(int pan) override;
    int SetFrequency(int hz) override;
    void SetPosition(int bytes, int lock) override;
    void* DeletingDestructor(unsigned int flags) override;
    // Static when short, not forced to stream and not counting loops.
    int SetFormat(const WAVEFORMATEX* format, int length, int forceStream) override;
    int FillBuffer() override;
    void Update() override;
    int GetPosition() override;

    CDSSoundManager* dsManager;
    int32_t writeCursor;    // where the next refill goes
    int32_t trailingBytes;  // real data still ahead of the play cursor after the data ended
    int32_t endReached;     // the decoder has delivered everything that will play
    IDirectSoundBuffer* buffer;
    int32_t lastPlayCursor;
    int32_t playedBytes;  // bytes of decoded data played since the last start or reposition

private:
    bool CreateBuffer();
    void ReleaseBuffer();
    void ApplySettings();
    void RaisePrimaryFormat();
    // Decodes up to bytes into dst under the loop rule; returns the real bytes written and
    // sets *dry when the data ended with no loop to continue it.
    int DecodeLooping(uint8_t* dst, int bytes, bool* dry);
    void FillSilence(void* dst, DWORD bytes);
    // The played-bytes counter brought up to the play cursor; false when it cannot be read.
    bool AdvancePlayed(DWORD* playCursor);
    int DecodedLength();
};

namespace orv::sound {

// DirectSoundCreate of the system library, reached by its ordinal; null when missing.
HRESULT CreateDirectSound(IDirectSound** out);
// The hidden window's class for the API (once) and the window itself, placed above and left
// of the virtual screen; null when no window can be made (no display).
bool RegisterHiddenWindowClass(CDSSoundAPI* api);
HWND CreateHiddenWindow(CDSSoundAPI* api);

}  // namespace orv::sound
