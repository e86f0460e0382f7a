// The PCM converters of sound filters: every pair of 1 or 2 channels and 8 or 16 bits, with
// whole-number rate factors.
#pragma once

#include "orvane/sound.h"

namespace orv::sound {

// The converter from one format to the other, or null when either is not PCM at 1 or 2
// channels and 8 or 16 bits.
SoundConverter FindConverter(const WAVEFORMATEX& from, const WAVEFORMATEX& to);

}  // namespace orv::sound
