// The sound settings in the units the device takes: volume in hundredths of a decibel, pan in
// ten-thousandths of the way to one side, and the silence of a sample depth.
#pragma once

#include <stdint.h>

namespace orv::sound {

constexpr int kDeviceSilentVolume = -10000;

// Volume 0 .. 1000 (linear per mille) as attenuation: 0 or less is silent (-10000), 1000 and
// above is 0, anything between 2000 x log10(v / 1000) rounded to the nearest hundredth.
int VolumeToDevice(int volume);
// Pan -1000 .. 1000 as -10000 .. 10000.
int PanToDevice(int pan);
// The byte that fills silence: 128 for 8-bit data (unsigned), 0 for 16-bit data.
uint8_t SilenceByte(int bitsPerSample);

}  // namespace orv::sound
