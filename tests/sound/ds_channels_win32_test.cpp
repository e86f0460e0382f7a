// All 32 channels of an application at once through PlaySample, in real time (the PulseAudio
// null sink of tests/support/pulse-run.sh): 32 samples of the sample bank, each a tone of its
// own frequency, played one after the other, half on a channel given with its own volume and
// half on channels PlaySample chooses. In the recording every tone sounds whole, for its full
// length with no break, at its frequency and at its level, and nothing else sounds.
#include "ds_sound_fixture_win32.h"
#include "orvane.h"
#include "pulse_recording_win32.h"
#include "wav_bytes.h"

namespace {

using namespace ds_test;

constexpr int kTones = 32, kRate = 44100;
constexpr double kSeconds = 3, kAmplitude = 0.025;
// A tenth of a window's bins apart: over windows of 10 ms (and whole multiples of them) each
// tone is orthogonal to the others.
constexpr int kWindow = orvtest::kSinkRate / 100;

double ToneHz(int k) { return 500 + 100 * k; }
// Even tones play on their own channel at this volume; odd ones on a chosen channel at 100.
int ToneVolume(int k) { return k % 2 == 0 ? 100 - 2 * k : 100; }

std::string RealPluginDirectory() {
    std::string d = PluginDirectory();
    return d.substr(0, d.find_last_of('\\') + 1) + "plugins";
}

// The amplitude of the sine of `hz` in frames [first, first + frames) of one channel.
double AmplitudeAt(const std::vector<float>& samples, int channel, size_t first, size_t frames, double hz) {
    const double w = 2.0 * orvtest::kPi * hz / orvtest::kSinkRate, coefficient = 2.0 * cos(w);
    double s1 = 0, s2 = 0;
    for (size_t i = first; i < first + frames; ++i) {
        double s0 = samples[i * 2 + channel] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return 2.0 * sqrt(fmax(0.0, s1 * s1 + s2 * s2 - coefficient * s1 * s2)) / static_cast<double>(frames);
}

TEST(DsChannels, ThirtyTwoSamplesPlayAtOnceEachWholeAtItsFrequencyAndLevel) {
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
    AppContext* app = CreateAppContext(GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(app, nullptr);
    ASSERT_EQ(SetChannelCount(app, kTones), kTones);

    int handles[kTones];
    const WAVEFORMATEX f = Pcm(1, 16, kRate);
    for (int k = 0; k < kTones; ++k) {
        std::vector<uint8_t> file = orvtest::MakeWav(1, 16, kRate, Sine(f, ToneHz(k), kAmplitude, kSeconds));
        handles[k] = AddSample(app, SAMPLE_WAVE, nullptr, file.data(), static_cast<int>(file.size()));
        ASSERT_GT(handles[k], 0) << "tone " << k;
        if (k % 2 == 0) SetChannelVolume(app, k + 1, ToneVolume(k));
    }

    Sleep(1500);  // the sink's first second after the device opens does not all reach the recording
    const size_t mark = recording.Frames();
    for (int k = 0; k < kTones; ++k)
        ASSERT_EQ(PlaySample(manager, app, handles[k], nullptr, 0, 1, k % 2 == 0 ? k + 1 : 0), 0) << "tone " << k;
    for (int k = 0; k < kTones; ++k) EXPECT_EQ(FindChannel(app, handles[k]), k + 1) << "tone " << k;
    for (int waited = 0; IsSamplePlaying(app, 0) && waited < 10000; waited += 20) Sleep(20);
    EXPECT_EQ(IsSamplePlaying(app, 0), 0) << "still playing after 10 s";

    std::vector<float> heard;
    orvtest::ToneMeasure mix;
    for (int waited = 0; waited < 3000; waited += 50) {
        heard = recording.Read(mark);
        mix = orvtest::MeasureTone(heard, 2, 0, orvtest::kSinkRate, 0.001);
        if (mix.frames && heard.size() / 2 - (mix.firstFrame + mix.frames) > orvtest::kSinkRate / 5) break;
        Sleep(50);
    }
    ASSERT_GT(mix.frames, 0u) << "nothing reached " << recording.path();

    // Each tone's presence window by window (10 ms): where it is on, from its first window at
    // half its level or more to its last; any window inside that range below half is a break.
    const size_t windows = (heard.size() / 2) / kWindow;
    size_t latestStart = 0, earliestEnd = windows;
    for (int k = 0; k < kTones; ++k) {
        const double expected = kAmplitude * ToneVolume(k) / 100.0;
        size_t first = windows, last = 0;
        std::vector<bool> on(windows);
        for (size_t w = 0; w < windows; ++w) {
            on[w] = AmplitudeAt(heard, 0, w * kWindow, kWindow, ToneHz(k)) >= expected / 2;
            if (on[w]) {
                if (first == windows) first = w;
                last = w;
            }
        }
        ASSERT_LT(first, windows) << "tone " << k << " (" << ToneHz(k) << " Hz) was not heard";
        int breaks = 0;
        for (size_t w = first; w <= last; ++w) breaks += on[w] ? 0 : 1;
        const double seconds = static_cast<double>(last - first + 1) * kWindow / orvtest::kSinkRate;
        EXPECT_EQ(breaks, 0) << "tone " << k;
        EXPECT_NEAR(seconds, kSeconds, 0.025) << "tone " << k;
        printf("[channels] tone %2d %4.0f Hz: from %.3f s for %.3f s\n", k, ToneHz(k),
               static_cast<double>(first) * kWindow / orvtest::kSinkRate, seconds);
        latestStart = first > latestStart ? first : latestStart;
        earliestEnd = last < earliestEnd ? last : earliestEnd;
    }

    // Where all 32 sound, with a window's margin at each side: every level, and how much of the
    // sound they make up together.
    ASSERT_GT(earliestEnd, latestStart + 20) << "the tones hardly overlapped";
    const size_t from = (latestStart + 2) * kWindow, frames = (earliestEnd - latestStart - 3) * kWindow;
    for (int channel = 0; channel < 2; ++channel) {
        double energy = 0, toneEnergy = 0, worstDb = 0;
        for (size_t i = from; i < from + frames; ++i) energy += heard[i * 2 + channel] * heard[i * 2 + channel];
        energy /= static_cast<double>(frames);
        for (int k = 0; k < kTones; ++k) {
            const double expected = kAmplitude * ToneVolume(k) / 100.0;
            const double a = AmplitudeAt(heard, channel, from, frames, ToneHz(k));
            const double db = Db(a, expected);
            EXPECT_NEAR(db, 0, 0.2) << "tone " << k << " in channel " << channel << ": amplitude " << a << " for "
                                    << expected;
            worstDb = fabs(db) > fabs(worstDb) ? db : worstDb;
            toneEnergy += a * a / 2;
        }
        printf("[channels] channel %d over %.3f s: levels within %.3f dB, the tones hold %.5f of the energy\n", channel,
               static_cast<double>(frames) / orvtest::kSinkRate, worstDb, toneEnergy / energy);
        EXPECT_GT(toneEnergy / energy, 0.99) << "channel " << channel;
    }

    DestroyAppContext(app);
    manager->Delete();
    filters->Delete();
}

}  // namespace
