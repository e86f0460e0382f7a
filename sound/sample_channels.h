// Inside the channels of an application: finding, testing and clearing channel records.
#pragma once

#include "orvane/sound.h"
#include "orvane/window.h"

namespace orv::sound {

ChannelRecord* Channels(AppContext* app);
// The channel count as stored, kept within 1 .. 32.
int ChannelCount(AppContext* app);
// Channel n (1-based) within the count, else null (null application too).
ChannelRecord* ChannelOf(AppContext* app, int n);
// The channel's sound if it still lives in an active manager; a sound its manager destroyed
// meanwhile is forgotten, so that no channel call reaches freed memory.
CSound* ChannelSound(ChannelRecord* c);
bool ChannelInUse(const ChannelRecord* c);
// In use and its sound neither plays nor is paused.
bool ChannelEnded(ChannelRecord* c);
// Stops and unloads the sound, frees the name copy; volume, pan, frequency and the lock stay.
void ClearChannel(ChannelRecord* c);
// The channel plays key: a handle, or a name compared in the form the channel was played by.
bool ChannelHolds(const ChannelRecord* c, SampleKey key);
bool KeyIsName(SampleKey key);
// A malloc'd copy of the zero-terminated name key points at (UTF-16 when wide), or null.
void* CopyKeyName(SampleKey key, bool wide);
// The first channel of all 32 holding key, or null.
ChannelRecord* FirstChannelHolding(AppContext* app, SampleKey key);
// Sends the channel's volume and pan, scaled by the master ones, to its sound.
void ApplyChannelVolume(AppContext* app, ChannelRecord* c);
void ApplyChannelPan(AppContext* app, ChannelRecord* c);

int ClampTo(int v, int low, int high);

}  // namespace orv::sound
