// The primary buffer's three forms, tried in turn on a device that refuses some of them (Wine
// takes the first): each refusal leads to the next form, a device that takes none leaves the
// manager without a primary buffer, and sound plays in every case.
#include "ds_device_wrapper_win32.h"
#include "ds_sound_fixture_win32.h"

namespace {

using namespace ds_test;

const DWORD kSticky3D = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D | DSBCAPS_STICKYFOCUS;  // 0x4011
const DWORD k3D = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;                               // 0x11
const DWORD kPlain = DSBCAPS_PRIMARYBUFFER;                                             // 0x1

class DsPrimary : public DsWorld {
protected:
    void SetUp() override {
        DsWorld::SetUp();
        if (HasFatalFailure()) return;
        // The fixture's manager made a device of its own; with it gone, the next manager finds
        // the device slot empty and takes the wrapped one.
        manager->Delete();
        manager = nullptr;
    }
};

TEST_F(DsPrimary, EachRefusedFormLeadsToTheNextAndSoundStillPlays) {
    const struct Case {
        std::vector<DWORD> refused;
        std::vector<DWORD> asked;  // the forms the back-end tries, in order
        DWORD taken;               // 0: none, the manager plays without a primary buffer
    } cases[] = {
        {{}, {kSticky3D}, kSticky3D},
        {{kSticky3D}, {kSticky3D, k3D}, k3D},
        {{kSticky3D, k3D}, {kSticky3D, k3D, kPlain}, kPlain},
        {{kSticky3D, k3D, kPlain}, {kSticky3D, k3D, kPlain}, 0},
    };
    const WAVEFORMATEX f = Pcm(2, 16, 44100);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.refused.size() << " forms refused");
        manager = CreateSoundManager(nullptr);
        ASSERT_NE(manager, nullptr);
        CDSSoundAPI* api = DsManager()->dsApi;
        ASSERT_EQ(api->device, nullptr) << "another manager holds the device";
        bool released = false;
        WrappedDevice* device = WrapDefaultDevice(api->window, c.refused, &released);
        ASSERT_NE(device, nullptr) << "no DirectSound device (ALSA_CONFIG_PATH=" << sink.config() << ")";
        api->device = device;
        ASSERT_EQ(manager->Activate(nullptr), 1);
        EXPECT_EQ(device->primaryRequests, c.asked);
        for (DWORD size : device->primarySizes) EXPECT_EQ(size, 20u) << "the first form of the description";
        IDirectSoundBuffer* primary = DsManager()->primary;
        EXPECT_EQ(primary != nullptr, c.taken != 0);
        if (primary) {
            DSBCAPS caps = {};
            caps.dwSize = sizeof caps;
            ASSERT_EQ(primary->GetCaps(&caps), DS_OK);
            EXPECT_TRUE(caps.dwFlags & DSBCAPS_PRIMARYBUFFER) << std::hex << caps.dwFlags;
        }

        CSound* s = Load(f, Sine(f, 440, 0.5, 0.3));
        ASSERT_NE(s, nullptr);
        size_t mark = Mark();
        ASSERT_EQ(s->Play(), 1);
        EXPECT_EQ(device->secondaryBuffers, 1);
        ASSERT_TRUE(WaitUntilDone(s));
        Heard h = Listen(mark);
        Print(c.taken ? "with a primary buffer" : "without a primary buffer", h);
        EXPECT_NEAR(h.left.frequency, 440, 1.0);
        EXPECT_NEAR(h.right.frequency, 440, 1.0);
        EXPECT_NEAR(h.left.peak, 0.5, 0.002);
        EXPECT_NEAR(h.Seconds(h.left), 0.3, 0.01);
        if (primary) {
            // Whichever form was taken, it is raised to what plays.
            WAVEFORMATEX now = {};
            ASSERT_EQ(primary->GetFormat(&now, sizeof now, nullptr), DS_OK);
            EXPECT_GE(now.wBitsPerSample, 16);
            EXPECT_GE(now.nChannels, 2);
            EXPECT_GE(now.nSamplesPerSec, 44100u);
        }
        s->Unload();
        manager->Delete();
        manager = nullptr;
        EXPECT_TRUE(released) << "the last manager did not let go of the device";
    }
}

}  // namespace
