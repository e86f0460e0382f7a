// Streaming at the pace of a real device: a PulseAudio null sink (tests/support/pulse-run.sh)
// plays in real time, so the position follows the clock, a streamed sound lasts as long as
// its data, and the recording shows it whole, with the calling thread stalled meanwhile.
//
// Below DirectSound, Wine's mixer feeds PulseAudio only 30 ms ahead; on a loaded machine a late
// mixer pass leaves a few milliseconds of silence or loses a few, in every buffer alike. So the
// stream plays its tone in the left channel while a static buffer on the same device, which
// nothing refills, plays a reference chirp in the right: a break heard in both is the system's
// and is printed, and the tone is measured between such breaks; a break in the stream alone is
// the stream's own and fails.
#include <algorithm>

#include "ds_sound_fixture_win32.h"
#include "pulse_recording_win32.h"
#include "static_sound_buffer_win32.h"
#include "stream_continuity.h"

namespace {

using namespace ds_test;

// A steady tone shows a stretch of data played twice or skipped only by its crossings falling
// out of place, which they do not when the stretch holds a whole number of cycles: at 650 Hz
// every multiple of 20 ms does, the stream buffer's 1.2 s among them. Of this one, 10, 20, 30 or
// 40 ms and every multiple of 50 ms up to 1.2 s are at least 1/30 cycle (0.05 ms) off whole;
// the 3 s hold 1958 cycles, so that the tone ends at a crossing, as it starts, and the
// resampler does not ring at its end.
constexpr double kToneSeconds = 3.0, kToneHz = 1958 / kToneSeconds, kLevel = 0.5;
constexpr int kReferenceRate = 44100;
// The reference starts this long before the stream and ends this long after it.
constexpr DWORD kLeadMs = 500;
constexpr double kReferenceSeconds = kLeadMs / 1000.0 + kToneSeconds + 1.0;
// A break of the stream this close to one of the reference is the same event (the detectors
// place one event up to a window, 20 ms, apart).
constexpr double kSameEventMs = 50;
// Around a break of the system's the tone is not measured: the resampler rings there.
constexpr double kAroundBreakMs = 10;
// Stretches between the system's breaks shorter than this are too short to measure the tone on.
constexpr double kShortestStretchMs = 200;

// Stereo 16-bit PCM with the tone in the left channel and silence in the right.
std::vector<uint8_t> LeftTone(const WAVEFORMATEX& f) {
    std::vector<uint8_t> pcm = Sine(f, kToneHz, kLevel, kToneSeconds);
    for (size_t i = 0; i < pcm.size(); i += f.nBlockAlign) pcm[i + 2] = pcm[i + 3] = 0;
    return pcm;
}

TEST(DsRealTime, AStreamKeepsTimeAndHasNoGapWhileTheCallerStalls) {
    orvtest::PulseRecording recording;
    std::string problem;
    ASSERT_TRUE(recording.Open(&problem)) << problem;

    CSoundFilterMgr* filters = CSoundFilterMgr::NewSoundFilterMgr();
    ASSERT_NE(filters, nullptr);
    filters->LoadSoundFilters(PluginDirectory().c_str(), 0);
    CSoundManager* manager = CreateSoundManager(nullptr);
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->Activate(nullptr), 1);
    IDirectSound* device = static_cast<CDSSoundManager*>(manager)->dsApi->device;
    ASSERT_NE(device, nullptr);
    const orvtest::Chirp chirp;  // 200 Hz rising by 60 Hz a second
    IDirectSoundBuffer* reference =
        orvtest::StaticBuffer(device, kReferenceRate, chirp.Pcm16(kReferenceRate, kReferenceSeconds, 2, 1));
    ASSERT_NE(reference, nullptr) << "no static buffer of " << kReferenceSeconds << " s";
    const WAVEFORMATEX f = Pcm(2, 16, 22050);
    MemoryStream stream(MakeTpcm(f, LeftTone(f)));
    CSound* s = manager->LoadSound(stream.get(), 0, 0);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->isStatic, 0);

    // The sink's first second after the device opens does not all reach the recording: let it
    // settle before the sound that is measured.
    Sleep(1500);
    const size_t mark = recording.Frames();
    ASSERT_EQ(reference->Play(0, 0, 0), DS_OK);
    Sleep(kLeadMs);
    const DWORD start = GetTickCount();
    ASSERT_EQ(s->Play(), 1);
    Sleep(1000);
    const int atOneSecond = s->GetPositionMs();
    const DWORD oneSecond = GetTickCount();
    Sleep(200);  // the caller stalls; the tick goes on refilling on its own thread
    const int atStall = s->GetPositionMs();
    const DWORD stalled = GetTickCount();
    while (s->IsPlaying() && GetTickCount() - start < 10000) Sleep(5);
    const DWORD lasted = GetTickCount() - start;
    printf("[real time] position %d ms after %lu ms, %d ms after %lu ms; ended after %lu ms\n", atOneSecond,
           static_cast<unsigned long>(oneSecond - start), atStall, static_cast<unsigned long>(stalled - start),
           static_cast<unsigned long>(lasted));
    // Against the clock: on a loaded machine the sleeps themselves run long.
    EXPECT_NEAR(atOneSecond, static_cast<double>(oneSecond - start), 150);
    EXPECT_NEAR(atStall - atOneSecond, static_cast<double>(stalled - oneSecond), 60);
    EXPECT_EQ(s->HasEnded(), 1);
    // The data's 3 s and at most a tick or two for the end to be seen.
    EXPECT_GT(lasted, 2900u);
    EXPECT_LT(lasted, 3400u);

    // Until the recording holds a fifth of a second of silence after the reference.
    std::vector<float> heard;
    orvtest::ToneMeasure left, right;
    for (int waited = 0; waited < 5000; waited += 20) {
        heard = recording.Read(mark);
        right = orvtest::MeasureTone(heard, 2, 1, orvtest::kSinkRate);
        if (right.frames && heard.size() / 2 - (right.firstFrame + right.frames) > orvtest::kSinkRate / 5) break;
        Sleep(20);
    }
    reference->Stop();
    left = orvtest::MeasureTone(heard, 2, 0, orvtest::kSinkRate);
    ASSERT_GT(left.frames, 0u) << "the stream did not reach " << recording.path();
    ASSERT_GT(right.frames, 0u) << "the reference did not reach " << recording.path();

    const double rate = orvtest::kSinkRate;
    const orvtest::Chirp tone{kToneHz, 0, kLevel};
    // Breaks as frames of the recording; gaps keep their length.
    struct Break {
        double frame, ms;
        bool gap;
    };
    auto breaksOf = [&](int channel, const orvtest::ToneMeasure& m, const orvtest::Chirp& c, const char* what) {
        std::vector<Break> at;
        for (const orvtest::StreamBreak& b : orvtest::FindStreamBreaks(heard, 2, channel, rate, m.firstFrame, m.frames, c)) {
            printf("[real time] %s: break at %.4f s: %s, %.2f ms\n", what, b.atSeconds, b.kind, b.sizeMs);
            at.push_back({static_cast<double>(m.firstFrame) + b.atSeconds * rate, b.sizeMs, b.kind[0] == 'g'});
        }
        return at;
    };
    const std::vector<Break> streamBreaks = breaksOf(0, left, tone, "stream");
    const std::vector<Break> systemBreaks = breaksOf(1, right, chirp, "reference");
    auto shared = [&](double frame) {
        for (const Break& b : systemBreaks)
            if (fabs(frame - b.frame) * 1000 / rate <= kSameEventMs) return true;
        return false;
    };
    int own = 0;
    std::vector<Break> cuts;
    for (const Break& b : streamBreaks) {
        if (shared(b.frame)) {
            cuts.push_back(b);
        } else {
            ++own;
            printf("[real time] break of the stream's own at %.4f s\n", (b.frame - left.firstFrame) / rate);
        }
    }
    // The system's breaks while the stream sounded, whether or not the steady tone shows them.
    int systemDuringTone = 0;
    for (const Break& b : systemBreaks) {
        const double slack = kSameEventMs * rate / 1000;
        if (b.frame >= left.firstFrame - slack && b.frame <= left.firstFrame + left.frames + slack) ++systemDuringTone;
    }
    EXPECT_EQ(own, 0) << "the stream broke where the reference played on";

    const double heardSeconds = static_cast<double>(left.frames) / rate;
    printf("[real time] heard %.4f s at %.3f Hz, peak %.4f; the reference had %zu breaks of the system's, %d while "
           "the tone sounded\n",
           heardSeconds, left.frequency, left.peak, systemBreaks.size(), systemDuringTone);
    // The system's breaks lose or add a few milliseconds; the stream's own would lose more.
    EXPECT_NEAR(heardSeconds, kToneSeconds, 0.02 + 0.01 * systemDuringTone);

    // Frequency, level and purity on each stretch between the system's breaks; with none, the
    // whole tone is one stretch.
    std::vector<std::pair<size_t, size_t>> stretches;
    size_t from = left.firstFrame;
    const size_t end = left.firstFrame + left.frames;
    const double around = kAroundBreakMs * rate / 1000;
    for (const Break& b : cuts) {
        const double upTo = b.frame - around, resume = b.frame + (b.gap ? b.ms * rate / 1000 : 0) + around;
        if (upTo > static_cast<double>(from)) stretches.push_back({from, static_cast<size_t>(upTo)});
        from = std::max(from, static_cast<size_t>(std::min(resume, static_cast<double>(end))));
    }
    stretches.push_back({from, end});
    size_t measured = 0;
    for (const auto& [first, last] : stretches) {
        if ((last - first) * 1000.0 / rate < kShortestStretchMs) continue;
        measured += last - first;
        std::vector<float> part(heard.begin() + static_cast<std::ptrdiff_t>(first * 2),
                                heard.begin() + static_cast<std::ptrdiff_t>(last * 2));
        const orvtest::ToneMeasure m = orvtest::MeasureTone(part, 2, 0, rate);
        const double share = orvtest::EnergyShareAt(heard, 2, 0, rate, first, last - first, kToneHz);
        printf("[real time] %.4f-%.4f s: %.3f Hz, peak %.4f, energy share %.4f\n", (first - left.firstFrame) / rate,
               (last - left.firstFrame) / rate, m.frequency, m.peak, share);
        EXPECT_NEAR(m.frequency, kToneHz, 1.0);
        EXPECT_NEAR(m.peak, kLevel, 0.01);
        EXPECT_GT(share, 0.99);
    }
    // The system's breaks may cut the tone short stretches; most of it must still be measured.
    EXPECT_GT(static_cast<double>(measured) / rate, kToneSeconds - 0.5)
        << "the system broke the tone into too many pieces to judge it";

    reference->Release();
    s->Unload();
    manager->Delete();
    filters->Delete();
}

}  // namespace
