// The host build plays no sound: its default back-end makes no device (tests set their own).
#include "sound/sound_shared.h"

namespace orv::sound {

void* ORVANE_CDECL PlatformBackEnd(int) { return nullptr; }

}  // namespace orv::sound
