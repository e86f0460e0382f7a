// The media control interface as the music player uses it: a "sequencer" device opened on a
// MIDI file, played with a completion notice to a window, paused, asked for its position and
// closed. The platform provides it; tests may put a device of their own in its place.
#pragma once

#include <stdint.h>

#include "orvane/types.h"

namespace orv::sound {

// MCI error codes the player tells apart (the interface's own values).
constexpr int kMciErrInvalidDeviceId = 257;     // the device is not (or no longer) open
constexpr int kMciErrDeviceNotInstalled = 306;  // no sequencer on this system

struct MusicDevice {
    // Opens a sequencer on the zero-terminated file name (UTF-16 when wide, else ANSI):
    // 0 and *id, or the MCI error.
    int (*open)(const void* name, bool wide, uint32_t* id);
    // Plays, from position `from` when `seek` (else on from where it stands), and notifies
    // `notify` (may be null) when it ends: 0 or the MCI error.
    int (*play)(uint32_t id, HWND notify, bool seek, uint32_t from, bool wide);
    int (*pause)(uint32_t id, bool wide);
    // 0 and *position (in the device's time format), or the MCI error.
    int (*position)(uint32_t id, uint32_t* position, bool wide);
    void (*close)(uint32_t id, bool wide);
};

const MusicDevice& CurrentMusicDevice();
// Null puts the platform's device back (under Windows MCI; the host build has none, and every
// open there fails with kMciErrDeviceNotInstalled).
void SetMusicDevice(const MusicDevice* device);
const MusicDevice& PlatformMusicDevice();

}  // namespace orv::sound
