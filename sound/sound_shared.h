// Process-wide sound state: the sound lock, the shared sound device and the built-in back-end
// that makes it.
#pragma once

#include "orvane/filter_manager.h"
#include "orvane/sound.h"
#include "platform/os.h"

namespace orv::sound {

// One re-entrant lock around the device's lists and counts, the managers' activation and the
// sound filter managers' count; made on first use.
os::Lock& SoundLock();

// The shared device, or null (read under the sound lock).
CSoundAPI* SharedSoundAPI();

// The built-in back-end entry's "CreateFilter": called with the CSoundFilterMgr (as an int,
// the plug-in convention) and returns a new CSoundAPI or null. Null restores the default, the
// platform's own back-end.
void SetBackEndFactory(FilterCreateFunction factory);

// The platform's own back-end factory: DirectSound in the DLL; in the host build, which has no
// sound device, it makes none.
void* ORVANE_CDECL PlatformBackEnd(int filters);

// Frames of converted data: bytes per frame of a format (0 for a format without one).
int FrameBytes(const WAVEFORMATEX& f);

}  // namespace orv::sound
