// The demo's sound hook with touches the test makes: only a pair that begins to touch plays an
// effect, on the next effect channel, its pitch by the height of the contact and panned to its
// place, and the effect is heard there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/sound_demo_win32.h"
#include "sound_sink_win32.h"
#include "tone_analysis.h"

namespace {

using demo::SceneTouch;

constexpr int kWidth = 480, kHeight = 300;

// What the sink received from frame `mark` on, once a tenth of a second of quiet follows the
// last sound (bounded: the file sink runs faster than real time).
std::vector<float> ListenFrom(const orvtest::SoundSink& sink, size_t mark) {
    std::vector<float> heard;
    for (int waited = 0; waited < 5000; waited += 10) {
        std::vector<float> all = sink.Read();
        heard.assign(all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), mark * 2)), all.end());
        orvtest::ToneMeasure l = orvtest::MeasureTone(heard, 2, 0, orvtest::kSinkRate);
        orvtest::ToneMeasure r = orvtest::MeasureTone(heard, 2, 1, orvtest::kSinkRate);
        const orvtest::ToneMeasure& m = l.frames >= r.frames ? l : r;
        if (m.frames && heard.size() / 2 - (m.firstFrame + m.frames) >= orvtest::kSinkRate / 10) break;
        Sleep(10);
    }
    return heard;
}

TEST(DemoSound, EachNewTouchPlaysAnEffectPannedToWhereItIs) {
    orvtest::SoundSink sink;
    std::string problem;
    ASSERT_TRUE(sink.Open(&problem)) << problem;
    AppContext* app = CreateAppContext(GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(app, nullptr);
    demo::SoundDemo s;
    ASSERT_TRUE(StartSoundDemo(&s, app, nullptr, "."));
    ASSERT_TRUE(s.on) << "no sound device (ALSA_CONFIG_PATH=" << sink.config() << ")";
    EXPECT_EQ(IsChannelPlaying(app, demo::kTrackChannel), 1) << "the track streams";
    EXPECT_NEAR(s.trackMs, 8000, 20);
    // The effects are listened to alone.
    StopChannel(app, demo::kTrackChannel);

    int tags[6];
    Sprite* a = reinterpret_cast<Sprite*>(&tags[0]);
    Sprite* b = reinterpret_cast<Sprite*>(&tags[1]);
    Sprite* c = reinterpret_cast<Sprite*>(&tags[2]);
    Sprite* d = reinterpret_cast<Sprite*>(&tags[3]);
    Sprite* e = reinterpret_cast<Sprite*>(&tags[4]);
    Sprite* f = reinterpret_cast<Sprite*>(&tags[5]);
    const struct Frame {
        std::vector<SceneTouch> touches;
        int effects;       // played this frame
        int channel;       // of the one effect heard (0: none is listened to)
        double hz;         // its pitch
        int pan;           // its channel's pan
        bool left, right;  // heard on that side
    } frames[] = {
        {{{a, b, 0, 20}}, 1, 2, 1320, -100, true, false},                        // top left
        {{{b, a, 0, 20}}, 0, 0, 0, 0, false, false},                             // the same pair still touching
        {{{a, b, 0, 20}, {c, d, kWidth, 280}}, 1, 3, 330, 100, false, true},     // a new pair, bottom right
        {{}, 0, 0, 0, 0, false, false},                                          // nothing touches
        {{{a, b, kWidth / 2, 150}}, 1, 4, 880, 0, true, true},                   // touching again: new again
        {{{e, f, 100, 100}, {f, e, 100, 100}}, 1, 0, 0, 0, false, false},        // one pair named twice
    };
    int total = 0, newTouches = 0;
    for (size_t i = 0; i < sizeof frames / sizeof frames[0]; ++i) {
        const Frame& fr = frames[i];
        SCOPED_TRACE(testing::Message() << "frame " << i);
        const size_t mark = sink.Read().size() / 2;
        EXPECT_EQ(PlayTouchEffects(&s, fr.touches, kWidth, kHeight), fr.effects);
        total += fr.effects;
        newTouches += fr.effects;
        if (!fr.channel) continue;
        EXPECT_EQ(IsChannelPlaying(app, fr.channel), 1);
        EXPECT_EQ(GetChannelPan(app, fr.channel), fr.pan);
        for (int w = 0; IsChannelPlaying(app, fr.channel) && w < 5000; w += 5) Sleep(5);
        const std::vector<float> heard = ListenFrom(sink, mark);
        const orvtest::ToneMeasure l = orvtest::MeasureTone(heard, 2, 0, orvtest::kSinkRate);
        const orvtest::ToneMeasure r = orvtest::MeasureTone(heard, 2, 1, orvtest::kSinkRate);
        printf("[heard] frame %zu: left %.1f Hz peak %.3f, right %.1f Hz peak %.3f\n", i, l.frequency, l.peak,
               r.frequency, r.peak);
        EXPECT_EQ(l.frames > 0, fr.left) << "left peak " << l.peak;
        EXPECT_EQ(r.frames > 0, fr.right) << "right peak " << r.peak;
        const orvtest::ToneMeasure& m = fr.left ? l : r;
        EXPECT_NEAR(m.frequency, fr.hz, fr.hz * 0.01);
        EXPECT_NEAR(m.peak, 0.45, 0.05);
    }
    EXPECT_EQ(s.played, total);
    EXPECT_EQ(s.newTouches, newTouches);
    EXPECT_EQ(s.refused, 0);
    // Only the effects were on; the track's check belongs to a run of the demo.
    s.recording.clear();
    EXPECT_TRUE(FinishSoundDemo(&s));
    EXPECT_EQ(s.manager, nullptr);
    EXPECT_EQ(IsSamplePlaying(app, 0) & 1, 0);
    DestroyAppContext(app);
}

}  // namespace
