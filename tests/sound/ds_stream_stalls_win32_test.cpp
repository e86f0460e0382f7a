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
//
// That the search finds a real underrun is shown too: with the tick thread held back for longer
// than the buffer lasts, the stream plays stale data, and the search must say so.
#include <random>

#include "ds_sound_fixture_win32.h"
#include "library_threads_win32.h"
#include "pulse_recording_win32.h"
#include "static_sound_buffer_win32.h"
#include "stream_continuity.h"
#include "wav_bytes.h"

namespace {

using namespace ds_test;

constexpr int kRate = 44100;
constexpr double kSeconds = 60, kReferenceSeconds = 62;
// A break of the stream this close to one of the reference is the same event (the detectors
// place one event up to a window, 20 ms, apart).
constexpr double kSameEventMs = 50;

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

// The stream's breaks that the reference does not share: its own underruns, in seconds from
// the stream's start.
std::vector<double> OwnUnderruns(const std::vector<double>& stream, const std::vector<double>& system,
                                 const orvtest::ToneMeasure& left) {
    std::vector<double> own;
    for (double at : stream) {
        bool shared = false;
        for (double other : system) shared |= fabs(at - other) * 1000 / orvtest::kSinkRate <= kSameEventMs;
        if (!shared) own.push_back((at - static_cast<double>(left.firstFrame)) / orvtest::kSinkRate);
    }
    for (double at : own) printf("[stalls] underrun of the stream at %.4f s\n", at);
    return own;
}

// A stream in the left channel and a static reference in the right, on the real device and
// the real plug-ins, recorded in real time.
class StreamRun : public testing::Test {
protected:
    void SetUp() override {
        std::string problem;
        ASSERT_TRUE(recording.Open(&problem)) << problem;
        filters = CSoundFilterMgr::NewSoundFilterMgr();
        ASSERT_NE(filters, nullptr);
        filters->LoadSoundFilters(RealPluginDirectory().c_str(), 0);
        ASSERT_GE(filters->GetFilterCount(), 1) << "no sound plug-ins in " << RealPluginDirectory();
        manager = CreateSoundManager(nullptr);
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->Activate(nullptr), 1) << "no DirectSound device";
        IDirectSound* device = static_cast<CDSSoundManager*>(manager)->dsApi->device;
        ASSERT_NE(device, nullptr);
        reference = orvtest::StaticBuffer(device, kRate, chirp.Pcm16(kRate, ReferenceSeconds(), 2, 1));
        ASSERT_NE(reference, nullptr) << "no static buffer of " << ReferenceSeconds() << " s";
        musicFile = orvtest::MakeWav(2, 16, kRate, chirp.Pcm16(kRate, StreamSeconds(), 2, 0));
        ASSERT_EQ(music.AttachMemory(musicFile.data(), static_cast<int>(musicFile.size())), 0);
        stream = manager->LoadSound(&music, 0, 0);
        ASSERT_NE(stream, nullptr);
        ASSERT_EQ(stream->isStatic, 0);
        // The sink's first second after the device opens does not all reach the recording.
        Sleep(1500);
        mark = recording.Frames();
        ASSERT_EQ(reference->Play(0, 0, 0), DS_OK);
        Sleep(500);
    }
    void TearDown() override {
        if (reference) reference->Release();
        if (stream) stream->Unload();
        if (manager) manager->Delete();
        if (filters) filters->Delete();
    }
    virtual double StreamSeconds() const = 0;
    double ReferenceSeconds() const { return StreamSeconds() + 2; }

    // Waits until the recording holds a fifth of a second of silence after the reference, then
    // finds the breaks of both channels.
    void Listen() {
        for (int waited = 0; waited < 5000; waited += 50) {
            heard = recording.Read(mark);
            right = orvtest::MeasureTone(heard, 2, 1, orvtest::kSinkRate);
            if (right.frames && heard.size() / 2 - (right.firstFrame + right.frames) > orvtest::kSinkRate / 5) break;
            Sleep(50);
        }
        reference->Stop();
        streamBreaks = BreakFrames(heard, 0, chirp, &left, "stream");
        systemBreaks = BreakFrames(heard, 1, chirp, &right, "reference");
    }

    const orvtest::Chirp chirp;  // 200 Hz rising by 60 Hz a second
    orvtest::PulseRecording recording;
    CSoundFilterMgr* filters = nullptr;
    CSoundManager* manager = nullptr;
    IDirectSoundBuffer* reference = nullptr;
    std::vector<uint8_t> musicFile;
    CInputMemFile music;
    CSound* stream = nullptr;
    size_t mark = 0;
    std::vector<float> heard;
    orvtest::ToneMeasure left, right;
    std::vector<double> streamBreaks, systemBreaks;
};

class DsStreamStalls : public StreamRun {
    double StreamSeconds() const override { return kSeconds; }
};

TEST_F(DsStreamStalls, AMinuteOfStreamingHasNoUnderrunWhileTheCallerStalls) {
    // Silent, so that it adds nothing to the recording; it makes the caller take the sound lock
    // and the timer guard while the tick runs.
    std::vector<uint8_t> silentFile = orvtest::MakeWav(1, 16, 22050, std::vector<uint8_t>(22050, 0));
    CInputMemFile effect;
    ASSERT_EQ(effect.AttachMemory(silentFile.data(), static_cast<int>(silentFile.size())), 0);
    CSound* blip = manager->LoadSound(&effect, 0, 0);
    ASSERT_NE(blip, nullptr);

    std::mt19937 random(18);
    std::uniform_int_distribution<int> oneIn(0, 69), stallMs(100, 300);
    int stalls = 0, asleep = 0;
    DWORD stalled = 0, longest = 0, frames = 0;
    const DWORD start = GetTickCount();
    ASSERT_EQ(stream->Play(), 1);
    DWORD nextBlip = start + 500;
    while (stream->IsPlaying() && GetTickCount() - start < 64000) {
        stream->GetPositionMs();
        stream->SetVolume(1000);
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
    EXPECT_EQ(stream->HasEnded(), 1);
    blip->Unload();

    Listen();
    ASSERT_GT(left.frames, 0u) << "the stream did not reach " << recording.path();
    ASSERT_GT(right.frames, 0u) << "the reference did not reach " << recording.path();
    const std::vector<double> own = OwnUnderruns(streamBreaks, systemBreaks, left);
    const double heardSeconds = static_cast<double>(left.frames) / orvtest::kSinkRate;
    printf("[stalls] stream heard %.4f s, peak %.4f: %zu breaks, %zu of them its own underruns; the reference had %zu "
           "breaks of the system's\n",
           heardSeconds, left.peak, streamBreaks.size(), own.size(), systemBreaks.size());
    EXPECT_EQ(own.size(), 0u);
    // The system's hiccups lose or add a few milliseconds; the stream's own would lose more.
    EXPECT_NEAR(heardSeconds, kSeconds, 0.02 + 0.01 * static_cast<double>(systemBreaks.size()));
    EXPECT_NEAR(left.peak, chirp.amplitude, 0.01);
}

class DsStreamStarved : public StreamRun {
    double StreamSeconds() const override { return 6; }
};

TEST_F(DsStreamStarved, ATickHeldBackPastTheBufferShowsAsAnUnderrun) {
    ASSERT_EQ(stream->Play(), 1);
    Sleep(1500);
    const std::vector<DWORD> threads = orvtest::LibraryThreadIds();
    ASSERT_EQ(threads.size(), 1u) << "the library should run one thread, its sound timer";
    HANDLE timer = OpenThread(THREAD_SUSPEND_RESUME, FALSE, threads[0]);
    ASSERT_NE(timer, nullptr);
    // Longer than the 1.2 s the buffer holds: the play cursor overtakes the last refill.
    ASSERT_NE(SuspendThread(timer), static_cast<DWORD>(-1));
    Sleep(1800);
    ResumeThread(timer);
    CloseHandle(timer);
    for (int waited = 0; stream->IsPlaying() && waited < 12000; waited += 20) Sleep(20);

    Listen();
    ASSERT_GT(left.frames, 0u) << "the stream did not reach " << recording.path();
    const std::vector<double> own = OwnUnderruns(streamBreaks, systemBreaks, left);
    ASSERT_GE(own.size(), 1u) << "a stream starved for 1.8 s played on unbroken: the search is blind";
    // The refills were 1.0 to 1.2 s ahead when the thread stopped at 1.5 s.
    EXPECT_GT(own[0], 2.3);
    EXPECT_LT(own[0], 2.9);
}

}  // namespace
