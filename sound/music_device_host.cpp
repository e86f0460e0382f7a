// The host build has no media control interface: no sequencer opens there.
#include "sound/music_device.h"

namespace orv::sound {

namespace {

int Open(const void*, bool, uint32_t*) { return kMciErrDeviceNotInstalled; }
int Play(uint32_t, HWND, bool, uint32_t, bool) { return kMciErrInvalidDeviceId; }
int Pause(uint32_t, bool) { return kMciErrInvalidDeviceId; }
int Position(uint32_t, uint32_t*, bool) { return kMciErrInvalidDeviceId; }
void Close(uint32_t, bool) {}

const MusicDevice kNone = {Open, Play, Pause, Position, Close};

}  // namespace

const MusicDevice& PlatformMusicDevice() { return kNone; }

}  // namespace orv::sound
