// The device units of the sound settings, shared by the back-end and its tests.
#include "sound/device_units.h"

#include <math.h>

namespace orv::sound {

int VolumeToDevice(int volume) {
    if (volume <= 0) return kDeviceSilentVolume;
    if (volume >= 1000) return 0;
    return static_cast<int>(lround(2000.0 * log10(volume / 1000.0)));
}

int PanToDevice(int pan) {
    if (pan < -1000) pan = -1000;
    if (pan > 1000) pan = 1000;
    return pan * 10;
}

uint8_t SilenceByte(int bitsPerSample) { return bitsPerSample == 8 ? 128 : 0; }

}  // namespace orv::sound
