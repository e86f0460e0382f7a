// Sounds played on the real DirectSound device under Wine, and listened to in the test's ALSA
// file sink: the tone files the tests make, the sound world (plug-ins, an active manager) and
// the waits until what a sound sent out has reached the sink.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <math.h>
#include <stdio.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "sound/ds_backend_win32.h"
#include "sound_sink_win32.h"
#include "sound_test_util.h"
#include "tone_analysis.h"

namespace ds_test {

using namespace sound_test;

// PCM of a sine of `frequency` at `amplitude` (of full scale 1.0), the same in every channel.
inline std::vector<uint8_t> Sine(const WAVEFORMATEX& f, double frequency, double amplitude, double seconds) {
    const int frames = static_cast<int>(lround(seconds * f.nSamplesPerSec));
    std::vector<uint8_t> data(static_cast<size_t>(frames) * f.nBlockAlign);
    for (int i = 0; i < frames; ++i) {
        double v = amplitude * sin(2 * orvtest::kPi * frequency * i / f.nSamplesPerSec);
        for (int c = 0; c < f.nChannels; ++c) {
            uint8_t* at = &data[static_cast<size_t>(i) * f.nBlockAlign + static_cast<size_t>(c) * f.wBitsPerSample / 8];
            if (f.wBitsPerSample == 8) {
                *at = static_cast<uint8_t>(lround(128 + 127 * v));
            } else {
                auto s = static_cast<int16_t>(lround(32767 * v));
                memcpy(at, &s, 2);
            }
        }
    }
    return data;
}

inline std::string PluginDirectory() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path, n);
    return s.substr(0, s.find_last_of('\\') + 1) + "sound_plugins";
}

// What one sound sent out: the sink's frames from where the test started it.
struct Heard {
    std::vector<float> samples;  // interleaved stereo at the sink's rate
    orvtest::ToneMeasure left, right;
    double Seconds(const orvtest::ToneMeasure& m) const { return static_cast<double>(m.frames) / orvtest::kSinkRate; }
    double StartSeconds(const orvtest::ToneMeasure& m) const {
        return static_cast<double>(m.firstFrame) / orvtest::kSinkRate;
    }
};

inline double Db(double peak, double reference) { return peak > 0 ? 20 * log10(peak / reference) : -200; }

// What was heard, in the test's output: the figures behind a failure, and the measured values.
inline void Print(const char* what, const Heard& h) {
    printf("[heard] %s: left %.4f Hz peak %.4f (%.2f dB of 0.5) %.4f s from %.4f s; right %.4f Hz peak %.4f (%.2f dB)\n",
           what, h.left.frequency, h.left.peak, Db(h.left.peak, 0.5), h.Seconds(h.left), h.StartSeconds(h.left),
           h.right.frequency, h.right.peak, Db(h.right.peak, 0.5));
}

class DsWorld : public testing::Test {
protected:
    void SetUp() override {
        std::string problem;
        ASSERT_TRUE(sink.Open(&problem)) << problem;
        ASSERT_TRUE(sink.Clear()) << "cannot remove " << sink.path();
        filters = CSoundFilterMgr::NewSoundFilterMgr();
        ASSERT_NE(filters, nullptr);
        filters->LoadSoundFilters(PluginDirectory().c_str(), 0);
        ASSERT_GE(filters->GetFilterCount(), 1) << "no sound plug-ins in " << PluginDirectory();
        manager = CreateSoundManager(nullptr);
        ASSERT_NE(manager, nullptr) << "the built-in back-end made no sound device";
        ASSERT_EQ(manager->Activate(nullptr), 1) << "no DirectSound device (ALSA_CONFIG_PATH=" << sink.config() << ")";
    }
    void TearDown() override {
        if (manager) manager->Delete();
        manager = nullptr;
        if (filters) filters->Delete();
        filters = nullptr;
        streams.clear();
    }

    CSound* Load(const WAVEFORMATEX& f, const std::vector<uint8_t>& data, int flags = 0) {
        streams.push_back(std::make_unique<MemoryStream>(MakeTpcm(f, data)));
        return manager->LoadSound(streams.back()->get(), 0, flags);
    }
    CDSSound* Ds(CSound* s) { return static_cast<CDSSound*>(s); }
    CDSSoundManager* DsManager() { return static_cast<CDSSoundManager*>(manager); }

    // Frames the sink holds now: where the next sound's recording starts.
    size_t Mark() const { return sink.Read().size() / orvtest::kSinkChannels; }

    // Waits (bounded, the file sink runs faster than real time) until the sound stopped by
    // itself, then until the sink shows a tenth of a second of silence after its tone.
    bool WaitUntilDone(CSound* s, int boundMs = 20000) {
        for (int waited = 0; s->IsPlaying(); waited += 5) {
            if (waited > boundMs) return false;
            Sleep(5);
        }
        return true;
    }
    Heard Listen(size_t mark, int boundMs = 5000) {
        Heard h;
        for (int waited = 0;; waited += 10) {
            std::vector<float> all = sink.Read();
            h.samples.assign(all.begin() + static_cast<std::ptrdiff_t>(mark * orvtest::kSinkChannels > all.size()
                                                                            ? all.size()
                                                                            : mark * orvtest::kSinkChannels),
                             all.end());
            h.left = orvtest::MeasureTone(h.samples, 2, 0, orvtest::kSinkRate);
            h.right = orvtest::MeasureTone(h.samples, 2, 1, orvtest::kSinkRate);
            const orvtest::ToneMeasure& m = h.left.frames ? h.left : h.right;
            size_t frames = h.samples.size() / 2;
            if ((m.frames > 0 && frames - (m.firstFrame + m.frames) >= orvtest::kSinkRate / 10) || waited > boundMs)
                return h;
            Sleep(10);
        }
    }

    orvtest::SoundSink sink;
    CSoundFilterMgr* filters = nullptr;
    CSoundManager* manager = nullptr;
    std::deque<std::unique_ptr<MemoryStream>> streams;
};

}  // namespace ds_test
