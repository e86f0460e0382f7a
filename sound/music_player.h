// The application's one piece of MIDI music: played, paused, resumed, repeated and stopped
// through the music device (sound/music_device.h), reached from the sample functions with
// type SAMPLE_MIDI.
#pragma once

#include "orvane/sound.h"
#include "orvane/window.h"

namespace orv::sound {

constexpr SampleKey kMusicEndKey = -1;  // StopSample(app, SAMPLE_MIDI, -1): playback ended

struct MusicPlay {
    SampleKey key;  // a sample handle, or with a by-name flag a file name pointer
    HWND notify;
    int flags;  // PLAY_ flags as PlaySample takes them
    int loops;  // already 1 without PLAY_LOOPS
    bool wide;  // from PlaySampleW
};

// Opens and plays: 0; -1 when protected music plays and PLAY_FORCE is missing, when the sample
// is no SAMPLE_MIDI item whose data holds a zero-terminated name, or when memory is short; else
// the MCI error (no device is then left open).
int PlayMusic(AppContext* app, const MusicPlay& play);
// kMusicEndKey: the end of playback (repeats while loops remain); any other key closes.
void StopMusic(AppContext* app, SampleKey key);
// 0, the MCI error, or -1 without open music or when already paused (resumed: not paused).
int PauseMusic(AppContext* app);
int ResumeMusic(AppContext* app);

}  // namespace orv::sound
