// The settings in the device's units: volume as hundredths of a decibel, pan scaled by ten,
// and the silence of each sample depth.
#include <gtest/gtest.h>

#include <math.h>

#include "sound/device_units.h"

namespace {

using namespace orv::sound;

TEST(DeviceUnits, VolumeIsSentAsHundredthsOfADecibel) {
    const struct {
        int volume, device;
    } cases[] = {{1000, 0}, {1500, 0}, {500, -602}, {100, -2000}, {10, -4000}, {1, -6000}, {0, -10000}, {-5, -10000},
                 {999, -1}, {316, -1001}};
    for (const auto& c : cases) EXPECT_EQ(VolumeToDevice(c.volume), c.device) << "volume " << c.volume;
    // Never louder for a lower volume.
    for (int v = 1; v <= 1000; ++v) EXPECT_LE(VolumeToDevice(v - 1), VolumeToDevice(v)) << v;
}

TEST(DeviceUnits, PanIsScaledByTenAndSilenceFollowsTheDepth) {
    EXPECT_EQ(PanToDevice(-1000), -10000);
    EXPECT_EQ(PanToDevice(0), 0);
    EXPECT_EQ(PanToDevice(250), 2500);
    EXPECT_EQ(PanToDevice(1000), 10000);
    EXPECT_EQ(PanToDevice(-3000), -10000);
    EXPECT_EQ(SilenceByte(8), 128);
    EXPECT_EQ(SilenceByte(16), 0);
}

}  // namespace
