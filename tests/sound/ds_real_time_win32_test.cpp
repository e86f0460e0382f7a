// Streaming at the pace of a real device: a PulseAudio null sink (tests/support/pulse-run.sh)
// plays in real time, so the position follows the clock, a streamed sound lasts as long as
// its data, and the recording shows it whole, with the calling thread stalled meanwhile.
#include <stdlib.h>

#include "ds_sound_fixture_win32.h"

namespace {

using namespace ds_test;

std::vector<float> ReadRecording(const std::string& path) {
    std::vector<float> samples;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return samples;
    float buffer[4096];
    size_t got;
    while ((got = fread(buffer, sizeof(float), 4096, f)) > 0) samples.insert(samples.end(), buffer, buffer + got);
    fclose(f);
    samples.resize(samples.size() - samples.size() % 2);
    return samples;
}

TEST(DsRealTime, AStreamKeepsTimeAndHasNoGapWhileTheCallerStalls) {
    char raw[1024];
    DWORD n = GetEnvironmentVariableA("ORVANE_PULSE_RECORDING", raw, sizeof raw);
    ASSERT_TRUE(n > 0 && n < sizeof raw) << "no PulseAudio recording (ORVANE_PULSE_RECORDING unset): run through "
                                            "tests/support/pulse-run.sh";
    std::string path = "Z:" + std::string(raw, n);
    for (char& c : path)
        if (c == '/') c = '\\';

    CSoundFilterMgr* filters = CSoundFilterMgr::NewSoundFilterMgr();
    ASSERT_NE(filters, nullptr);
    filters->LoadSoundFilters(PluginDirectory().c_str(), 0);
    CSoundManager* manager = CreateSoundManager(nullptr);
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->Activate(nullptr), 1);
    const WAVEFORMATEX f = Pcm(1, 16, 22050);
    MemoryStream stream(MakeTpcm(f, Sine(f, 650, 0.5, 3.0)));
    CSound* s = manager->LoadSound(stream.get(), 0, 0);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->isStatic, 0);

    // The sink's first second after the device opens does not all reach the recording: let it
    // settle before the sound that is measured.
    Sleep(1500);
    size_t mark = ReadRecording(path).size() / 2;
    DWORD start = GetTickCount();
    ASSERT_EQ(s->Play(), 1);
    Sleep(1000);
    int atOneSecond = s->GetPositionMs();
    Sleep(200);  // the caller stalls; the tick goes on refilling on its own thread
    int atStall = s->GetPositionMs();
    while (s->IsPlaying() && GetTickCount() - start < 10000) Sleep(5);
    DWORD lasted = GetTickCount() - start;
    printf("[real time] position %d ms after 1 s, %d ms after 1.2 s; ended after %lu ms\n", atOneSecond, atStall,
           static_cast<unsigned long>(lasted));
    EXPECT_NEAR(atOneSecond, 1000, 150);
    EXPECT_NEAR(atStall - atOneSecond, 200, 60);
    EXPECT_EQ(s->HasEnded(), 1);
    // The data's 3 s and at most a tick or two for the end to be seen.
    EXPECT_GT(lasted, 2900u);
    EXPECT_LT(lasted, 3400u);

    std::vector<float> heard;
    orvtest::ToneMeasure m;
    for (int waited = 0; waited < 3000; waited += 20) {
        std::vector<float> all = ReadRecording(path);
        heard.assign(all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), mark * 2)), all.end());
        m = orvtest::MeasureTone(heard, 2, 0, orvtest::kSinkRate);
        if (m.frames && heard.size() / 2 - (m.firstFrame + m.frames) > orvtest::kSinkRate / 5) break;
        Sleep(20);
    }
    // Quiet stretches of a millisecond or more inside the tone: gaps.
    int gaps = 0;
    for (size_t i = m.firstFrame, quiet = 0; i < m.firstFrame + m.frames; ++i) {
        quiet = fabs(heard[i * 2]) <= 0.01 ? quiet + 1 : 0;
        if (quiet == static_cast<size_t>(orvtest::kSinkRate / 1000)) {
            ++gaps;
            printf("[real time] gap at %.4f s\n", static_cast<double>(i - m.firstFrame) / orvtest::kSinkRate);
        }
    }
    EXPECT_EQ(gaps, 0);
    printf("[real time] heard %.4f s at %.3f Hz, peak %.4f\n", static_cast<double>(m.frames) / orvtest::kSinkRate,
           m.frequency, m.peak);
    EXPECT_NEAR(static_cast<double>(m.frames) / orvtest::kSinkRate, 3.0, 0.02);
    EXPECT_NEAR(m.frequency, 650, 1.0);
    EXPECT_NEAR(m.peak, 0.5, 0.01);
    EXPECT_GT(orvtest::EnergyShareAt(heard, 2, 0, orvtest::kSinkRate, m.firstFrame, m.frames, 650), 0.99);
    s->Unload();
    manager->Delete();
    filters->Delete();
}

}  // namespace
