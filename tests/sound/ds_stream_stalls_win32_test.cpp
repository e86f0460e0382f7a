// A minute of streaming in real time (the PulseAudio null sink of tests/support/pulse-run.sh)
// while the calling thread runs like a game's main loop: every frame it reads the stream's
// position and sets its volume, every half second it starts an effect, and at random moments
// it stalls for 100 to 300 ms, asleep or busy. The update tick refills the stream on its own
// thread meanwhile; the recording must hold the whole minute with no underrun: no gap, and no
// stretch of the data played twice or skipped.
//
// The path below DirectSound has hiccups of its own on a loaded machine: Wine's mixer feeds
// PulseAudio 30 ms ahead, and a late mixer pass (a busy wineserver, say) leaves a few
// milliseconds of silence or loses a few. They strike a static buffer, which nothing refills,
// just as they strike a stream. So a static buffer on the same device plays a reference chirp
// in the right channel while the stream plays in the left: a break heard in both is the
// system's, and is reported; a break in the stream alone is an underrun of the stream.
#include <random>

#include "ds_sound_fixture_win32.h"
#include "pulse_recording_win32.h"
#include "stream_continuity.h"
#include "wav_bytes.h"

namespace {

using namespace ds_test;

constexpr int kRate = 44100;
constexpr double kSeconds = 60, kReferenceSeconds = 62;
// A break of the stream this close to one of the reference is the same event.
constexpr double kSameEventMs = 20;

// The real plug-ins (WAV and Ogg) beside the test program.
std::string RealPluginDirectory() {
    std::string d = PluginDirectory();
    return d.substr(0, d.find_last_of('\\') + 1) + "plugins";
}

void Spin(DWORD ms) {
    const DWORD until = GetTickCount() + ms;
    volatile unsigned sink = 0;
    while (static_cast<LONG>(GetTickCount() - until) < 0) sink = sink + 1;
}

// A static buffer on the library's device holding the whole of pcm (stereo 16-bit at kRate).
IDirectSoundBuffer* StaticBuffer(IDirectSound* device, const std::vector<uint8_t>& pcm) {
    WAVEFORMATEX f = Pcm(2, 16, kRate);
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_GETCURRENTPOSITION2;
    desc.dwBufferBytes = static_cast<DWORD>(pcm.size());
    desc.lpwfxFormat = &f;
    IDirectSoundBuffer* b = nullptr;
    if (FAILED(device->CreateSoundBuffer(&desc, &b, nullptr))) return nullptr;
    void* at = nullptr;
    DWORD bytes = 0;
    if (FAILED(b->Lock(0, desc.dwBufferBytes, &at, &bytes, nullptr, nullptr, 0))) {
        b->Release();
        return nullptr;
    }
    memcpy(at, pcm.data(), bytes);
    b->Unlock(at, bytes, nullptr, 0);
    return b;
}

// The breaks of one channel's chirp, at frames of the recording; empty `m` when it is silent.
std::vector<double> BreakFrames(const std::vector<float>& heard, int channel, const orvtest::Chirp& chirp,
                                orvtest::ToneMeasure* m, const char* what) {
    *m = orvtest::MeasureTone(heard, 2, channel, orvtest::kSinkRate);
    std::vector<double> at;
    if (!m->frames) return at;
    for (const orvtest::StreamBreak& b :
         orvtest::FindStreamBreaks(heard, 2, channel, orvtest::kSinkRate, m->firstFrame, m->frames, chirp)) {
        printf("[stalls] %s: break at %.4f s: %s, %.2f ms\n", what, b.atSeconds, b.kind, b.sizeMs);
        at.push_back(static_cast<double>(m->firstFrame) + b.atSeconds * orvtest::kSinkRate);
    }
    return at;
}

TEST(DsStreamStalls, AMinuteOfStreamingHasNoUnderrunWhileTheCallerStalls) {
    orvtest::PulseRecording recording;
    std::string problem;
    ASSERT_TRUE(recording.Open(&problem)) << problem;

    CSoundFilterMgr* filters = CSoundFilterMgr::NewSoundFilterMgr();
    ASSERT_NE(filters, nullptr);
    filters->LoadSoundFilters(RealPluginDirectory().c_str(), 0);
    ASSERT_GE(filters->GetFilterCount(), 1) << "no sound plug-ins in " << RealPluginDirectory();
    CSoundManager* manager = CreateSoundManager(nullptr);
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->Activate(nullptr), 1) << "no DirectSound device";
    IDirectSound* device = static_cast<CDSSoundManager*>(manager)->dsApi->device;
    ASSERT_NE(device, nullptr);

    const orvtest::Chirp chirp;  // 200 Hz rising to 3800 Hz over the minute
    IDirectSoundBuffer* reference = StaticBuffer(device, chirp.Pcm16(kRate, kReferenceSeconds, 2, 1));
    ASSERT_NE(reference, nullptr) << "no static buffer of " << kReferenceSeconds << " s";
    CInputMemFile music, effect;
    std::vector<uint8_t> musicFile = orvtest::MakeWav(2, 16, kRate, chirp.Pcm16(kRate, kSeconds, 2, 0));
    std::vector<uint8_t> silentFile = orvtest::MakeWav(1, 16, 22050, std::vector<uint8_t>(22050, 0));
    ASSERT_EQ(music.AttachMemory(musicFile.data(), static_cast<int>(musicFile.size())), 0);
    ASSERT_EQ(effect.AttachMemory(silentFile.data(), static_cast<int>(silentFile.size())), 0);
    CSound* s = manager->LoadSound(&music, 0, 0);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->isStatic, 0);
    // Silent, so that it adds nothing to the recording; it makes the caller take the sound lock
    // and the timer guard while the tick runs.
    CSound* blip = manager->LoadSound(&effect, 0, 0);
    ASSERT_NE(blip, nullptr);

    // The sink's first second after the device opens does not all reach the recording.
    Sleep(1500);
    const size_t mark = recording.Frames();
    ASSERT_EQ(reference->Play(0, 0, 0), DS_OK);
    Sleep(500);
    std::mt19937 random(18);
    std::uniform_int_distribution<int> oneIn(0, 69), stallMs(100, 300);
    int stalls = 0, asleep = 0;
    DWORD stalled = 0, longest = 0, frames = 0;
    const DWORD start = GetTickCount();
    ASSERT_EQ(s->Play(), 1);
    DWORD nextBlip = start + 500;
    while (s->IsPlaying() && GetTickCount() - start < 64000) {
        s->GetPositionMs();
        s->SetVolume(1000);
        ++frames;
        if (static_cast<LONG>(GetTickCount() - nextBlip) >= 0) {
            blip->Play();
            nextBlip += 500;
        }
        Sleep(10);
        if (oneIn(random) == 0) {
            const DWORD ms = static_cast<DWORD>(stallMs(random));
            if (stalls++ % 2 == 0) {
                Sleep(ms);
                ++asleep;
            } else {
                Spin(ms);
            }
            stalled += ms;
            longest = ms > longest ? ms : longest;
        }
    }
    const DWORD lasted = GetTickCount() - start;
    printf("[stalls] %d stalls (%d asleep, %d busy), %lu ms stalled in all, longest %lu ms, %lu frames; the stream "
           "ended after %lu ms\n",
           stalls, asleep, stalls - asleep, static_cast<unsigned long>(stalled), static_cast<unsigned long>(longest),
           static_cast<unsigned long>(frames), static_cast<unsigned long>(lasted));
    EXPECT_GE(stalls, 30) << "the caller hardly stalled: the run proves little";
    EXPECT_EQ(s->HasEnded(), 1);

    // Until the recording holds a fifth of a second of silence after the reference.
    std::vector<float> heard;
    orvtest::ToneMeasure left, right;
    for (int waited = 0; waited < 5000; waited += 50) {
        heard = recording.Read(mark);
        right = orvtest::MeasureTone(heard, 2, 1, orvtest::kSinkRate);
        if (right.frames && heard.size() / 2 - (right.firstFrame + right.frames) > orvtest::kSinkRate / 5) break;
        Sleep(50);
    }
    reference->Stop();
    reference->Release();
    const std::vector<double> streamBreaks = BreakFrames(heard, 0, chirp, &left, "stream");
    const std::vector<double> systemBreaks = BreakFrames(heard, 1, chirp, &right, "reference");
    ASSERT_GT(left.frames, 0u) << "the stream did not reach " << recording.path();
    ASSERT_GT(right.frames, 0u) << "the reference did not reach " << recording.path();
    int underruns = 0;
    for (double at : streamBreaks) {
        bool shared = false;
        for (double other : systemBreaks) shared |= fabs(at - other) * 1000 / orvtest::kSinkRate <= kSameEventMs;
        if (!shared) {
            ++underruns;
            printf("[stalls] underrun of the stream at %.4f s\n",
                   (at - static_cast<double>(left.firstFrame)) / orvtest::kSinkRate);
        }
    }
    const double heardSeconds = static_cast<double>(left.frames) / orvtest::kSinkRate;
    printf("[stalls] stream heard %.4f s, peak %.4f: %zu breaks, %d of them its own underruns; the reference had %zu "
           "breaks of the system's\n",
           heardSeconds, left.peak, streamBreaks.size(), underruns, systemBreaks.size());
    EXPECT_EQ(underruns, 0);
    // The system's hiccups lose or add a few milliseconds; the stream's own would lose more.
    EXPECT_NEAR(heardSeconds, kSeconds, 0.02 + 0.01 * static_cast<double>(systemBreaks.size()));
    EXPECT_NEAR(left.peak, chirp.amplitude, 0.01);

    blip->Unload();
    s->Unload();
    manager->Delete();
    filters->Delete();
}

}  // namespace
