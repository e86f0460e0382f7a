// The tone measurement that the platform smoke test trusts, on signals made here: it must find
// a tone where one is, report nothing in silence, and tell a clean sine from other waves.
#include <gtest/gtest.h>

#include <math.h>

#include <vector>

#include "tone_analysis.h"

namespace {

using orvtest::kPi;

enum class Wave { kSine, kSquare };

struct Signal {
    const char* name;
    Wave wave;
    double frequency, amplitude, phase;
    size_t silenceBefore, toneFrames, silenceAfter;
    int channel;  // the channel that carries the tone; the other stays silent
};

constexpr double kRate = 48000;

std::vector<float> Make(const Signal& s) {
    std::vector<float> samples((s.silenceBefore + s.toneFrames + s.silenceAfter) * 2, 0.0f);
    for (size_t i = 0; i < s.toneFrames; ++i) {
        double v = sin(2 * kPi * s.frequency * static_cast<double>(i) / kRate + s.phase);
        if (s.wave == Wave::kSquare) v = v >= 0 ? 1 : -1;
        samples[(s.silenceBefore + i) * 2 + s.channel] = static_cast<float>(s.amplitude * v);
    }
    return samples;
}

const Signal kSignals[] = {
    {"sine 440 Hz, half scale, left", Wave::kSine, 440, 0.5, 0.3, 1000, 24000, 2000, 0},
    {"sine 1000 Hz, quiet, right", Wave::kSine, 1000, 0.1, 1.0, 4321, 9600, 17, 1},
    {"square 440 Hz, left", Wave::kSquare, 440, 0.5, 0.3, 480, 24000, 480, 0},
    {"sine 97 Hz, odd length, right", Wave::kSine, 97, 0.8, 2.0, 0, 7777, 1, 1},
};

TEST(ToneAnalysis, MeasuresMadeSignals) {
    for (const Signal& s : kSignals) {
        SCOPED_TRACE(s.name);
        std::vector<float> samples = Make(s);
        orvtest::ToneMeasure tone = orvtest::MeasureTone(samples, 2, s.channel, kRate);
        // The threshold cuts at most the few samples around a zero crossing at each end.
        EXPECT_NEAR(static_cast<double>(tone.firstFrame), static_cast<double>(s.silenceBefore), 3);
        EXPECT_NEAR(static_cast<double>(tone.frames), static_cast<double>(s.toneFrames), 6);
        EXPECT_NEAR(tone.frequency, s.frequency, s.frequency * 1e-3);
        // Samples may miss the crest by up to half a sample period.
        EXPECT_LE(tone.peak, s.amplitude * (1 + 1e-6));
        EXPECT_GE(tone.peak, s.amplitude * cos(kPi * s.frequency / kRate) * (1 - 1e-6));
        double rms = s.wave == Wave::kSine ? s.amplitude / sqrt(2.0) : s.amplitude;
        EXPECT_NEAR(tone.rms, rms, rms * 1e-2);
        // A square wave keeps 8/pi^2 of its energy in the fundamental.
        double share = s.wave == Wave::kSine ? 1.0 : 8 / (kPi * kPi);
        EXPECT_NEAR(orvtest::EnergyShareAt(samples, 2, s.channel, kRate, tone.firstFrame, tone.frames, s.frequency),
                    share, 0.02);

        orvtest::ToneMeasure other = orvtest::MeasureTone(samples, 2, 1 - s.channel, kRate);
        EXPECT_EQ(other.frames, 0u);
        EXPECT_EQ(other.frequency, 0);
    }
}

TEST(ToneAnalysis, EnergyShareRejectsANearbyFrequency) {
    const Signal s = {"sine 450 Hz", Wave::kSine, 450, 0.5, 0, 0, 24000, 0, 0};
    std::vector<float> samples = Make(s);
    EXPECT_LT(orvtest::EnergyShareAt(samples, 2, 0, kRate, 0, s.toneFrames, 440), 0.05);
    EXPECT_GT(orvtest::EnergyShareAt(samples, 2, 0, kRate, 0, s.toneFrames, 450), 0.99);
}

TEST(ToneAnalysis, SilenceAndNoSamplesHoldNoTone) {
    for (const std::vector<float>& samples :
         {std::vector<float>(), std::vector<float>(9600, 0.0f), std::vector<float>(9600, 0.005f)}) {
        orvtest::ToneMeasure tone = orvtest::MeasureTone(samples, 2, 0, kRate);
        EXPECT_EQ(tone.frames, 0u);
        EXPECT_EQ(tone.frequency, 0);
        EXPECT_EQ(tone.peak, 0);
        EXPECT_LT(orvtest::EnergyShareAt(samples, 2, 0, kRate, 0, samples.size() / 2, 440), 0.01);
    }
}

}  // namespace
