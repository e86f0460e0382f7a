// Sounds played through a manager on Wine's DirectSound and heard in the ALSA file sink: the
// tone's frequency, its level against the volume, the pan's balance, where it starts and how
// long it lasts, from static and from streaming buffers.
#include <string>

#include "ds_sound_fixture_win32.h"

namespace {

using namespace ds_test;

const double kAmplitude = 0.5;

struct LevelCase {
    int volume, pan;
    double leftDb, rightDb;  // against the full tone; -200 means silent
};

TEST_F(DsWorld, LevelAndBalanceFollowVolumeAndPan) {
    const LevelCase cases[] = {
        {1000, 0, 0, 0},         {500, 0, -6.02, -6.02},   {100, 0, -20, -20},      {1000, -1000, 0, -200},
        {1000, 1000, -200, 0},   {1000, -100, 0, -10},     {316, 100, -20, -10},
    };
    const WAVEFORMATEX f = Pcm(1, 16, 44100);
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
        CSound* s = Load(f, Sine(f, 440, kAmplitude, 0.3));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->isStatic, 1);
        s->SetVolume(c.volume);
        s->SetPan(c.pan);
        size_t mark = Mark();
        ASSERT_EQ(s->Play(), 1);
        ASSERT_TRUE(WaitUntilDone(s));
        Heard h = Listen(mark);
        Print(("volume " + std::to_string(c.volume) + " pan " + std::to_string(c.pan)).c_str(), h);
        double left = Db(h.left.peak, kAmplitude), right = Db(h.right.peak, kAmplitude);
        // Volume and pan attenuations add up (the last case: -10 dB and the pan's -10 dB left).
        if (c.leftDb <= -200)
            EXPECT_EQ(h.left.frames, 0u) << "left peak " << h.left.peak;
        else
            EXPECT_NEAR(left, c.leftDb, 0.3);
        if (c.rightDb <= -200)
            EXPECT_EQ(h.right.frames, 0u) << "right peak " << h.right.peak;
        else
            EXPECT_NEAR(right, c.rightDb, 0.3);
        const orvtest::ToneMeasure& m = h.left.frames ? h.left : h.right;
        EXPECT_NEAR(m.frequency, 440, 1.0);
        EXPECT_NEAR(h.Seconds(m), 0.3, 0.01);
        s->Unload();
    }
}

struct FormatCase {
    int channels, bits, rate;
    double tone;
    int frequency;  // SetFrequency, 0 for the data's own rate
    double heard;
};

TEST_F(DsWorld, FrequencyOfTheToneInEachFormat) {
    const FormatCase cases[] = {
        {1, 16, 44100, 440, 0, 440},     {2, 16, 22050, 1000, 0, 1000}, {1, 8, 11025, 500, 0, 500},
        {2, 8, 48000, 3000, 0, 3000},    {1, 16, 44100, 440, 22050, 220}, {1, 16, 22050, 300, 44100, 600},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " ch " << c.bits << " bits " << c.rate << " Hz, tone "
                                        << c.tone << ", frequency " << c.frequency);
        const WAVEFORMATEX f = Pcm(c.channels, c.bits, c.rate);
        CSound* s = Load(f, Sine(f, c.tone, kAmplitude, 0.4));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->SetFrequency(c.frequency), 1);
        EXPECT_EQ(s->GetFrequency(), c.frequency ? c.frequency : c.rate);
        size_t mark = Mark();
        ASSERT_EQ(s->Play(), 1);
        ASSERT_TRUE(WaitUntilDone(s));
        Heard h = Listen(mark);
        Print(("format " + std::to_string(c.channels) + "/" + std::to_string(c.bits) + "/" + std::to_string(c.rate) +
               " frequency " + std::to_string(c.frequency)).c_str(), h);
        EXPECT_NEAR(h.left.frequency, c.heard, c.heard * 0.004);
        EXPECT_NEAR(h.right.frequency, c.heard, c.heard * 0.004);
        // Played at another rate the sound lasts longer or shorter in proportion.
        double seconds = 0.4 * c.tone / c.heard;
        EXPECT_NEAR(h.Seconds(h.left), seconds, 0.01);
        EXPECT_NEAR(h.left.peak, kAmplitude, c.bits == 8 ? 0.01 : 0.002);
        s->Unload();
    }
}

// Short sounds play from one static buffer, long or forced ones stream; both come out whole,
// without a gap, and end by themselves.
TEST_F(DsWorld, StaticAndStreamedSoundsPlayWhole) {
    struct Case {
        double seconds;
        int flags;
        int isStatic;
    } cases[] = {{0.5, 0, 1}, {0.5, SOUND_LOAD_STREAM, 0}, {3.0, 0, 0}, {2.0, 0, 1}, {2.5, 0, 0}};
    const WAVEFORMATEX f = Pcm(1, 16, 22050);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s, flags " << c.flags);
        CSound* s = Load(f, Sine(f, 600, kAmplitude, c.seconds), c.flags);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->isStatic, c.isStatic);
        EXPECT_EQ(s->bufferSize, c.isStatic ? static_cast<int>(c.seconds * 22050) * 2 : 22050 * 2 * 120 / 100);
        EXPECT_EQ(s->GetLengthMs(), static_cast<int>(c.seconds * 1000));
        size_t mark = Mark();
        ASSERT_EQ(s->Play(), 1);
        EXPECT_EQ(s->HasEnded(), 0);
        ASSERT_TRUE(WaitUntilDone(s));
        EXPECT_EQ(s->HasEnded(), 1);
        Heard h = Listen(mark);
        Print((std::to_string(c.seconds) + " s " + (c.isStatic ? "static" : "streamed")).c_str(), h);
        EXPECT_NEAR(h.Seconds(h.left), c.seconds, 0.01);
        EXPECT_NEAR(h.left.frequency, 600, 1.0);
        EXPECT_NEAR(h.left.peak, kAmplitude, 0.002);
        // A gap or a repeated piece would spread energy away from the tone.
        EXPECT_GT(orvtest::EnergyShareAt(h.samples, 2, 0, orvtest::kSinkRate, h.left.firstFrame, h.left.frames, 600), 0.99);
        // A finished stream stands at its end; a finished static sound at its start.
        EXPECT_EQ(s->GetPosition(), c.isStatic ? 0 : static_cast<int>(c.seconds * 22050) * 2);
        s->Unload();
    }
}

// Counted loops play the sound that many times in all, static sounds switching to a stream.
TEST_F(DsWorld, LoopCountsPlayThatManyPasses) {
    struct Case {
        double seconds;
        int flags, count;
    } cases[] = {{0.4, 0, 3}, {1.5, SOUND_LOAD_STREAM, 2}, {3.0, 0, 2}};
    const WAVEFORMATEX f = Pcm(2, 16, 22050);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s x " << c.count);
        CSound* s = Load(f, Sine(f, 500, kAmplitude, c.seconds), c.flags);
        ASSERT_NE(s, nullptr);
        s->SetLoop(1, c.count);
        size_t mark = Mark();
        ASSERT_EQ(s->Play(), 1);
        EXPECT_EQ(s->isStatic, 0);
        ASSERT_TRUE(WaitUntilDone(s));
        EXPECT_EQ(s->HasEnded(), 1);
        Heard h = Listen(mark);
        Print((std::to_string(c.seconds) + " s x " + std::to_string(c.count)).c_str(), h);
        EXPECT_NEAR(h.Seconds(h.left), c.seconds * c.count, 0.02);
        EXPECT_NEAR(h.left.frequency, 500, 1.0);
        EXPECT_GT(orvtest::EnergyShareAt(h.samples, 2, 1, orvtest::kSinkRate, h.right.firstFrame, h.right.frames, 500), 0.99);
        s->Unload();
    }
}

// SetPositionMs before Play starts the sound there; Stop cuts it where it is.
TEST_F(DsWorld, StartPositionAndStop) {
    const WAVEFORMATEX f = Pcm(1, 16, 22050);
    for (int flags : {0, SOUND_LOAD_STREAM}) {
        SCOPED_TRACE(testing::Message() << "flags " << flags);
        CSound* s = Load(f, Sine(f, 700, kAmplitude, 1.0), flags);
        ASSERT_NE(s, nullptr);
        s->SetPositionMs(250);
        size_t mark = Mark();
        ASSERT_EQ(s->Play(), 1);
        ASSERT_TRUE(WaitUntilDone(s));
        Heard h = Listen(mark);
        Print("from 250 ms of 1 s", h);
        EXPECT_NEAR(h.Seconds(h.left), 0.75, 0.01);
        s->Unload();
    }
    // A long stream stopped early: shorter than the sound and silent afterwards.
    CSound* s = Load(f, Sine(f, 700, kAmplitude, 10.0));
    ASSERT_NE(s, nullptr);
    size_t mark = Mark();
    ASSERT_EQ(s->Play(), 1);
    Sleep(300);
    EXPECT_GT(s->GetPositionMs(), 0);
    s->Stop(0, 1);
    EXPECT_EQ(s->IsPlaying(), 0);
    Heard h = Listen(mark);
    EXPECT_GT(h.Seconds(h.left), 0.1);
    EXPECT_LT(h.Seconds(h.left), 9.0);
    s->Unload();
}

// The primary buffer grows to the best format played while the device was idle and never
// shrinks for a lesser one.
TEST_F(DsWorld, PrimaryBufferRisesToTheBestFormat) {
    IDirectSoundBuffer* primary = DsManager()->primary;
    ASSERT_NE(primary, nullptr);
    WAVEFORMATEX low = Pcm(1, 8, 8000);
    primary->SetFormat(&low);
    const WAVEFORMATEX wide = Pcm(2, 16, 44100), narrow = Pcm(1, 8, 11025);
    CSound* a = Load(wide, Sine(wide, 440, kAmplitude, 0.2));
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->Play(), 1);
    WAVEFORMATEX now = {};
    DWORD written = 0;
    ASSERT_EQ(primary->GetFormat(&now, sizeof now, &written), DS_OK);
    EXPECT_EQ(now.nChannels, 2);
    EXPECT_EQ(now.wBitsPerSample, 16);
    EXPECT_EQ(now.nSamplesPerSec, 44100u);
    ASSERT_TRUE(WaitUntilDone(a));
    CSound* b = Load(narrow, Sine(narrow, 440, kAmplitude, 0.2));
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->Play(), 1);
    ASSERT_EQ(primary->GetFormat(&now, sizeof now, &written), DS_OK);
    EXPECT_EQ(now.nChannels, 2);
    EXPECT_EQ(now.wBitsPerSample, 16);
    EXPECT_EQ(now.nSamplesPerSec, 44100u);
    ASSERT_TRUE(WaitUntilDone(b));
}

}  // namespace
