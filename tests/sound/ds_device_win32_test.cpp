// A system without a sound device (see orvane_no_sound_device in tests/support/sound_sink.cmake):
// every sound entry fails quietly with its status, the half-made sounds are freed, and the rest
// of the library goes on working.
#include <malloc.h>

#include "ds_sound_fixture_win32.h"
#include "orvane/surface.h"
#include "orvane/window.h"

namespace {

using namespace ds_test;

// Bytes the C heap holds in use: the library, its plug-ins and this program share it.
size_t HeapInUse() {
    _HEAPINFO info = {};
    size_t used = 0;
    int status;
    while ((status = _heapwalk(&info)) == _HEAPOK)
        if (info._useflag == _USEDENTRY) used += info._size;
    return status == _HEAPEND ? used : 0;
}

// A stream the sound owns and deletes, over a copy of the file.
CInputFile* OwnedStream(const std::vector<uint8_t>& file, std::vector<std::vector<uint8_t>>* keep) {
    keep->push_back(file);
    auto* s = new CInputMemFile();
    s->AttachMemory(keep->back().data(), static_cast<int>(keep->back().size()));
    return s;
}

class DsNoDevice : public testing::Test {
protected:
    void SetUp() override {
        char flag[8] = {};
        ASSERT_GT(GetEnvironmentVariableA("ORVANE_NO_SOUND_DEVICE", flag, sizeof flag), 0u)
            << "run this test through ctest: orvane_no_sound_device() gives it a system without a sound device";
        IDirectSound* probe = nullptr;
        HRESULT made = DirectSoundCreate(nullptr, &probe, nullptr);
        if (SUCCEEDED(made) && probe) probe->Release();
        ASSERT_TRUE(FAILED(made)) << "DirectSound found a device; this test needs a system without one";
        filters = CSoundFilterMgr::NewSoundFilterMgr();
        ASSERT_NE(filters, nullptr);
        filters->LoadSoundFilters(PluginDirectory().c_str(), 0);
        ASSERT_GE(filters->GetFilterCount(), 1) << "no sound plug-ins in " << PluginDirectory();
    }
    void TearDown() override {
        if (filters) filters->Delete();
    }

    // One program's whole try at sound: a manager, sounds loaded and played, samples on
    // channels, everything let go again.
    void TryEverything() {
        const WAVEFORMATEX f = Pcm(1, 16, 22050);
        const std::vector<uint8_t> shortTone = MakeTpcm(f, Sine(f, 440, 0.5, 0.3));
        const std::vector<uint8_t> longTone = MakeTpcm(f, Sine(f, 440, 0.5, 3.0));
        std::vector<std::vector<uint8_t>> keep;
        keep.reserve(4);

        CSoundManager* manager = CreateSoundManager(nullptr);
        ASSERT_NE(manager, nullptr) << "the sound API exists without a device";
        EXPECT_EQ(manager->Activate(nullptr), 0);
        EXPECT_EQ(manager->Activate(nullptr), 0) << "a second try finds no device either";
        EXPECT_EQ(manager->active, 0);
        CDSSoundAPI* api = static_cast<CDSSoundManager*>(manager)->dsApi;
        EXPECT_EQ(api->device, nullptr);
        EXPECT_EQ(api->deviceCheckCount, 0);
        EXPECT_EQ(api->deviceUserCount, 0);
        HWND hidden = api->window;

        // Decoding needs no device: the sounds load and tell their length, but none starts.
        struct Case {
            const std::vector<uint8_t>* file;
            int flags;
            int lengthMs;
        } cases[] = {{&shortTone, 0, 300}, {&longTone, 0, 3000}, {&shortTone, SOUND_LOAD_STREAM, 300}};
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.lengthMs << " ms, flags " << c.flags);
            CInputFile* stream = OwnedStream(*c.file, &keep);
            CSound* s = manager->LoadSound(stream, 1, c.flags);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->GetLengthMs(), c.lengthMs);
            EXPECT_EQ(s->Play(), 0);
            EXPECT_EQ(s->IsPlaying(), 0);
            EXPECT_EQ(s->Pause(), 0);
            EXPECT_EQ(s->Resume(), 0);
            EXPECT_EQ(s->HasEnded(), 0);
            // The settings are kept for a buffer that never comes.
            s->SetVolume(500);
            s->SetPan(-300);
            s->SetFrequency(11025);
            EXPECT_EQ(s->volume, 500);
            EXPECT_EQ(s->pan, -300);
            EXPECT_EQ(s->GetFrequency(), 11025);
            s->SetPositionMs(100);
            EXPECT_EQ(s->GetPositionMs(), 100);
            s->Stop(1, 1);
            EXPECT_EQ(static_cast<CDSSound*>(s)->buffer, nullptr);
        }
        EXPECT_EQ(manager->GetSoundCount(), 3);
        EXPECT_EQ(manager->IsAnyPlaying(), 0);
        manager->PlayAll();
        manager->PauseAll();
        manager->ResumeAll();
        manager->StopAll(1);
        // One is let go by the caller; the manager frees the others.
        int first = manager->GetFirstSoundHandle();
        manager->GetNextSound(&first)->Unload();
        EXPECT_EQ(manager->GetSoundCount(), 2);

        // Samples on channels: nothing starts, and no channel stays taken by a silent sound.
        AppContext* app = CreateAppContext(GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(app, nullptr);
        const int sample = AddSampleA(app, SAMPLE_WAVE, "tone", shortTone.data(), static_cast<int>(shortTone.size()));
        ASSERT_GT(sample, 0);
        EXPECT_EQ(PlaySample(manager, app, sample, nullptr, 0, 0, 0), -1);
        EXPECT_EQ(PlaySample(manager, app, sample, nullptr, PLAY_PROTECT | PLAY_LOOPS, 0, 3), -1);
        EXPECT_EQ(PlaySample(nullptr, app, sample, nullptr, 0, 0, 0), 0) << "a null manager only loads";
        EXPECT_EQ(FindChannel(app, sample), 0);
        EXPECT_EQ(IsChannelPlaying(app, 3), 0);
        EXPECT_EQ(IsSamplePlaying(app, 0), 0);
        EXPECT_EQ(GetPauseState(app, 0), 0);
        SetChannelVolume(app, 3, 50);
        EXPECT_EQ(GetChannelVolume(app, 3), 50);
        EXPECT_EQ(GetChannelLengthMs(app, 3), 0);
        EXPECT_EQ(SetMasterVolume(app, SAMPLE_WAVE, 80), 80);
        PauseSample(app, SAMPLE_WAVE, 0);
        ResumeSample(app, SAMPLE_WAVE, 0);
        StopSample(app, SAMPLE_WAVE, 0);
        EXPECT_EQ(manager->GetSoundCount(), 2) << "the failed plays left no sound behind";
        DestroyAppContext(app);

        manager->Delete();
        EXPECT_FALSE(hidden && IsWindow(hidden)) << "the hidden window outlived the last manager";
    }

    CSoundFilterMgr* filters = nullptr;
};

TEST_F(DsNoDevice, EveryEntryFailsQuietlyAndNothingIsLeft) {
    // The first round makes what lives as long as the process (the window class, the system
    // library); the later ones must give back all they take.
    TryEverything();
    if (HasFatalFailure()) return;
    const size_t before = HeapInUse();
    ASSERT_GT(before, 0u) << "the C heap cannot be walked here";
    const int rounds = 30;
    for (int i = 0; i < rounds && !HasFailure(); ++i) TryEverything();
    const size_t after = HeapInUse();
    printf("[heap] %zu bytes in use before %d rounds, %zu after\n", before, rounds, after);
    // A sound, its decoder and its stream alone are several hundred bytes: one left per round
    // would add up to far more than this.
    EXPECT_LT(after, before + 2048) << "memory not given back: " << after - before << " bytes over " << rounds
                                    << " rounds";
}

TEST_F(DsNoDevice, ImagesStillWork) {
    CSoundManager* manager = CreateSoundManager(nullptr);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Activate(nullptr), 0);
    cSurfaceObject* prototype = nullptr;
    cSurfaceObject::GetSurfacePrototype(&prototype, 32, SURFACE_KIND_MEMORY, 0);
    ASSERT_NE(prototype, nullptr);
    cSurfaceObject a, b;
    ASSERT_NE(a.Create(37, 5, prototype), nullptr);
    ASSERT_NE(b.Create(37, 5, prototype), nullptr);
    EXPECT_TRUE(a.FillRect(0, 0, 37, 5, ORV_RGB(10, 200, 30)));
    EXPECT_TRUE(b.FillRect(0, 0, 37, 5, ORV_RGB(0, 0, 0)));
    EXPECT_TRUE(a.Blit(&b, 3, 1, 0, 0, 20, 2, 0, 0, 0, 0));
    OrvColour inside = 0, outside = 0;
    EXPECT_TRUE(b.GetPixel(5, 2, &inside));
    EXPECT_TRUE(b.GetPixel(30, 4, &outside));
    EXPECT_EQ(inside & 0xFFFFFF, ORV_RGB(10, 200, 30));
    EXPECT_EQ(outside & 0xFFFFFF, ORV_RGB(0, 0, 0));
    manager->Delete();
}

}  // namespace
