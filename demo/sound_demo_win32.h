// The demo's sound: a music track streamed from an Ogg Vorbis file on channel 1, and a short
// effect on another channel for every pair of sprites that starts touching, panned to where they
// touch. The effects are made at run time and kept in the application's sample bank.
//
// When the sound device's output is being recorded (ORVANE_PULSE_RECORDING from
// tests/support/pulse-run.sh, or ORVANE_SOUND_SINK from an ALSA file sink: the Linux path of a
// raw 48 kHz stereo float file), the part of the recording the demo played is written as
// sound.wav into the output folder and checked.
#pragma once

#include <windows.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "demo/frame_scene.h"
#include "orvane.h"

namespace demo {

struct SoundDemo {
    bool on = false;  // a device plays; false on a machine without sound
    AppContext* app = nullptr;
    CSoundFilterMgr* filters = nullptr;
    CSoundManager* manager = nullptr;
    int effects[3] = {};  // sample handles, by height of the contact (top, middle, bottom)
    int nextChannel = 0;  // the effect channel the next effect takes
    int newTouches = 0, played = 0, refused = 0;
    int trackMs = 0;
    std::set<std::pair<const Sprite*, const Sprite*>> touching;  // the pairs of the last frame
    std::string recording;  // Windows path of the raw recording, or empty
    size_t mark = 0;        // frames the recording held when the demo's sound began
    std::string out;        // output folder
};

// Channel 1 streams the track; the effects take channels 2 to kEffectChannels + 1 in turn.
constexpr int kTrackChannel = 1;
constexpr int kEffectChannels = 15;

// Loads the sound plug-ins from the plugins folder beside the program, activates a manager on
// window (its cooperative level), stores the effects in app's sample bank and starts the track
// (demo_track.ogg beside the program). Without a sound device it says so and leaves s->on false,
// and returns true: the demo goes on silent. False (having said why) when a part is missing, or
// when a recording was asked for and there is no device to record.
bool StartSoundDemo(SoundDemo* s, AppContext* app, HWND window, const char* out);

// Plays an effect for each touch of this frame whose pair did not touch in the last frame:
// panned by x across width, the effect chosen by y across height. Returns the effects started.
int PlayTouchEffects(SoundDemo* s, const std::vector<SceneTouch>& touches, int width, int height);

// Lets the track play to its end, stops every channel and lets the sound go. With a recording,
// writes sound.wav (16-bit stereo at the recording's rate) and prints its length. Prints how many
// effects played. False (having said why) when the recording is missing, short or silent.
bool FinishSoundDemo(SoundDemo* s);

}  // namespace demo
