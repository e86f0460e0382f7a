// Which music device the player talks to: the platform's, or one a test put in its place.
#include "sound/music_device.h"

namespace orv::sound {

namespace {
const MusicDevice* g_device = nullptr;
}

const MusicDevice& CurrentMusicDevice() { return g_device ? *g_device : PlatformMusicDevice(); }

void SetMusicDevice(const MusicDevice* device) { g_device = device; }

}  // namespace orv::sound
