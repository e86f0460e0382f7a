// The demo's sound, as a game plays it: samples in the application's bank played on numbered
// channels, the music streamed from a file by name, and what the device sent out written down.
#include "demo/sound_demo_win32.h"

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

namespace demo {

namespace {

constexpr int kEffectRate = 22050;
constexpr double kPi = 3.14159265358979323846;
// The recording's format (both sinks): 48 kHz, two channels of 32-bit float.
constexpr int kRecordingRate = 48000;
constexpr int kRecordingChannels = 2;
constexpr float kLoud = 0.01f;  // above this a recorded sample counts as sound
constexpr int kTrackVolume = 60;

struct Effect {
    const char* name;
    double hz, seconds, decay;  // decay: per second, of the exponential envelope
};
// From the top of the window to the bottom: high to low.
const Effect kEffects[3] = {{"chime", 1320, 0.30, 12}, {"ping", 880, 0.25, 14}, {"knock", 330, 0.20, 20}};

void Put16(std::vector<uint8_t>* v, uint32_t x) {
    v->push_back(static_cast<uint8_t>(x));
    v->push_back(static_cast<uint8_t>(x >> 8));
}
void Put32(std::vector<uint8_t>* v, uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}
void PutTag(std::vector<uint8_t>* v, const char* tag) {
    for (int i = 0; i < 4; ++i) v->push_back(static_cast<uint8_t>(tag[i]));
}

// A WAV file of 16-bit PCM: the header, then the samples as they are.
std::vector<uint8_t> WavFile(const std::vector<int16_t>& samples, int channels, int rate) {
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> v;
    v.reserve(44 + bytes);
    PutTag(&v, "RIFF");
    Put32(&v, 36 + bytes);
    PutTag(&v, "WAVE");
    PutTag(&v, "fmt ");
    Put32(&v, 16);
    Put16(&v, 1);  // PCM
    Put16(&v, static_cast<uint32_t>(channels));
    Put32(&v, static_cast<uint32_t>(rate));
    Put32(&v, static_cast<uint32_t>(rate * channels * 2));
    Put16(&v, static_cast<uint32_t>(channels * 2));
    Put16(&v, 16);
    PutTag(&v, "data");
    Put32(&v, bytes);
    for (int16_t s : samples) Put16(&v, static_cast<uint16_t>(s));
    return v;
}

// A struck tone: a sine with a 3 ms attack (no click) and an exponential decay, mono.
std::vector<uint8_t> EffectWav(const Effect& e) {
    const int frames = static_cast<int>(e.seconds * kEffectRate);
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kEffectRate;
        const double v = 0.45 * std::min(1.0, t / 0.003) * exp(-t * e.decay) * sin(2 * kPi * e.hz * t);
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(lround(v * 32767));
    }
    return WavFile(samples, 1, kEffectRate);
}

std::string BesideProgram(const char* name) {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path, n);
    return s.substr(0, s.find_last_of('\\') + 1) + name;
}

// The recording the harness makes of the device's output, as a Windows path (Wine maps the
// Linux root to Z:), or empty.
std::string RecordingPath() {
    for (const char* variable : {"ORVANE_PULSE_RECORDING", "ORVANE_SOUND_SINK"}) {
        char value[1024];
        DWORD n = GetEnvironmentVariableA(variable, value, sizeof value);
        if (n == 0 || n >= sizeof value) continue;
        std::string path = "Z:" + std::string(value, n);
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }
    return std::string();
}

// The recording from frame `from` on (interleaved), empty when it cannot be read.
std::vector<float> ReadRecording(const std::string& path, size_t from) {
    std::vector<float> samples;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return samples;
    if (fseek(f, static_cast<long>(from * kRecordingChannels * sizeof(float)), SEEK_SET) == 0) {
        float buffer[4096];
        size_t got;
        while ((got = fread(buffer, sizeof(float), 4096, f)) > 0) samples.insert(samples.end(), buffer, buffer + got);
    }
    fclose(f);
    samples.resize(samples.size() - samples.size() % kRecordingChannels);
    return samples;
}

size_t RecordedFrames(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &a)) return 0;
    return static_cast<size_t>(a.nFileSizeLow) / (kRecordingChannels * sizeof(float));
}

// Frames [first, last] between the first and the last loud sample; false when all is quiet.
bool LoudSpan(const std::vector<float>& samples, size_t* first, size_t* last) {
    const size_t frames = samples.size() / kRecordingChannels;
    bool any = false;
    for (size_t i = 0; i < frames; ++i) {
        if (fabsf(samples[i * 2]) > kLoud || fabsf(samples[i * 2 + 1]) > kLoud) {
            if (!any) *first = i;
            *last = i;
            any = true;
        }
    }
    return any;
}

// Stretches of 5 ms or more inside frames [first, last] in which both channels are silent: their
// count, and their frames in all.
int CountGaps(const std::vector<float>& samples, size_t first, size_t last, size_t* silentFrames) {
    const size_t gap = kRecordingRate / 200;
    int gaps = 0;
    *silentFrames = 0;
    for (size_t i = first, quiet = 0; i <= last; ++i) {
        const bool silent = fabsf(samples[i * 2]) < 0.001f && fabsf(samples[i * 2 + 1]) < 0.001f;
        quiet = silent ? quiet + 1 : 0;
        if (quiet == gap) ++gaps, *silentFrames += gap;
        if (quiet > gap) ++*silentFrames;
    }
    return gaps;
}

void Release(SoundDemo* s) {
    if (s->app) StopSample(s->app, SAMPLE_WAVE, 0);  // the channels let go before their manager
    if (s->manager) s->manager->Delete();
    s->manager = nullptr;
    if (s->filters) s->filters->Delete();
    s->filters = nullptr;
    s->on = false;
}

// Waits for the recording to catch up with what was played, then writes it; false when it
// does not hold the demo's sound.
bool WriteRecording(SoundDemo* s) {
    std::vector<float> heard;
    size_t first = 0, last = 0;
    bool loud = false;
    // The recorder lags the device; a quarter second of quiet after the sound shows it caught up.
    for (int waited = 0; waited < 5000; waited += 50) {
        heard = ReadRecording(s->recording, s->mark);
        loud = LoudSpan(heard, &first, &last);
        if (loud && heard.size() / kRecordingChannels - last > kRecordingRate / 4) break;
        Sleep(50);
    }
    if (!loud) {
        printf("sound: the recording %s holds no sound\n", s->recording.c_str());
        return false;
    }
    const double sounding = static_cast<double>(last - first) / kRecordingRate;
    // A quarter second of quiet on either side: the recorder's own delay before the first sound
    // is of no interest to a listener.
    const size_t margin = kRecordingRate / 4;
    const size_t begin = first > margin ? first - margin : 0;
    const size_t end = std::min(heard.size() / kRecordingChannels, last + margin);
    std::vector<int16_t> pcm((end - begin) * kRecordingChannels);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<int16_t>(lroundf(std::clamp(heard[begin * kRecordingChannels + i], -1.0f, 1.0f) * 32767));
    const std::vector<uint8_t> wav = WavFile(pcm, kRecordingChannels, kRecordingRate);
    const std::string name = s->out + "\\sound.wav";
    FILE* f = fopen(name.c_str(), "wb");
    bool written = f && fwrite(wav.data(), 1, wav.size(), f) == wav.size();
    if (f && fclose(f) != 0) written = false;
    if (!written) {
        printf("sound: could not write %s\n", name.c_str());
        return false;
    }
    printf("Wrote %s: %.2f s of what the sound device played (%d Hz stereo, 16 bits), %.2f s of it sounding\n",
           name.c_str(), static_cast<double>(end - begin) / kRecordingRate, kRecordingRate, sounding);
    // The track sounds from start to end without a break (its notes ring into each other), so
    // silence inside it is sound lost on the way. The recorder runs in real time: on a busy
    // machine the device can miss a period of 10 ms, which is said but not held against the
    // library; the track cut short or stretches of silence are.
    size_t silent = 0;
    const int gaps = CountGaps(heard, first, last, &silent);
    const double silentSeconds = static_cast<double>(silent) / kRecordingRate;
    if (gaps) printf("Sound: %d silent gaps inside it, %.0f ms in all\n", gaps, silentSeconds * 1000);
    if (sounding < s->trackMs / 1000.0 - 0.5 || silentSeconds > 0.1) {
        printf("sound: the recording holds %.2f s of sound, %.0f ms of it silent; the track alone lasts %.2f s\n",
               sounding, silentSeconds * 1000, s->trackMs / 1000.0);
        return false;
    }
    return true;
}

}  // namespace

bool StartSoundDemo(SoundDemo* s, AppContext* app, HWND window, const char* out) {
    s->app = app;
    s->out = out;
    s->recording = RecordingPath();
    s->filters = CSoundFilterMgr::NewSoundFilterMgr();
    const std::string plugins = BesideProgram("plugins");
    if (s->filters) s->filters->LoadSoundFilters(plugins.c_str(), 0);
    if (!s->filters || s->filters->GetFilterCount() < 2) {
        printf("sound: the WAV and Ogg Vorbis plug-ins are missing from %s\n", plugins.c_str());
        Release(s);
        return false;
    }
    s->manager = CreateSoundManager(window);
    if (!s->manager) {
        printf("sound: no sound interface\n");
        Release(s);
        return false;
    }
    if (s->manager->Activate(window) != 1) {
        Release(s);
        if (!s->recording.empty()) {
            printf("sound: no sound device, yet a recording of it was asked for (%s)\n", s->recording.c_str());
            return false;
        }
        printf("Sound: no sound device; the demo goes on without sound\n");
        return true;
    }
    s->on = true;
    for (int i = 0; i < 3; ++i) {
        const std::vector<uint8_t> wav = EffectWav(kEffects[i]);
        s->effects[i] = AddSampleA(app, SAMPLE_WAVE, kEffects[i].name, wav.data(), static_cast<int>(wav.size()));
        if (!s->effects[i]) {
            printf("sound: the %s effect could not be stored\n", kEffects[i].name);
            Release(s);
            return false;
        }
    }
    SetChannelCount(app, kTrackChannel + kEffectChannels);
    if (!s->recording.empty()) {
        // The recorder's first second after the device opens is not all kept: start after it.
        Sleep(1500);
        s->mark = RecordedFrames(s->recording);
    }
    const std::string track = BesideProgram("demo_track.ogg");
    SetChannelVolume(app, kTrackChannel, kTrackVolume);
    LockChannel(app, kTrackChannel, 1);
    const int played = PlaySample(s->manager, app, reinterpret_cast<SampleKey>(track.c_str()), nullptr,
                                  PLAY_NAME_ANSI | PLAY_PROTECT | (SAMPLE_WAVE << 16), 1, kTrackChannel);
    s->trackMs = GetChannelLengthMs(app, kTrackChannel);
    if (played != 0 || s->trackMs <= 0) {
        printf("sound: the track %s did not start (%d)\n", track.c_str(), played);
        Release(s);
        return false;
    }
    printf("Sound: streaming %s (%.2f s of Ogg Vorbis) on channel %d at volume %d; effects %s, %s, %s on channels "
           "%d to %d\n",
           track.c_str(), s->trackMs / 1000.0, kTrackChannel, kTrackVolume, kEffects[0].name, kEffects[1].name,
           kEffects[2].name, kTrackChannel + 1, kTrackChannel + kEffectChannels);
    return true;
}

int PlayTouchEffects(SoundDemo* s, const std::vector<SceneTouch>& touches, int width, int height) {
    std::set<std::pair<const Sprite*, const Sprite*>> now;
    int started = 0;
    for (const SceneTouch& t : touches) {
        const Sprite *a = t.first, *b = t.second;
        const std::pair<const Sprite*, const Sprite*> pair = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
        if (!now.insert(pair).second || s->touching.count(pair)) continue;  // not new
        ++s->newTouches;
        if (!s->on) continue;
        const int channel = kTrackChannel + 1 + s->nextChannel;
        s->nextChannel = (s->nextChannel + 1) % kEffectChannels;
        const int pan = width > 0 ? std::clamp((2 * t.x - width) * 100 / width, -100, 100) : 0;
        const int band = height > 0 ? std::clamp(t.y * 3 / height, 0, 2) : 1;
        // Set before the play, which applies the channel's settings as the sound starts.
        SetChannelVolume(s->app, channel, 100);
        SetChannelPan(s->app, channel, pan);
        if (PlaySample(s->manager, s->app, s->effects[band], nullptr, 0, 1, channel) == 0) {
            ++s->played;
            ++started;
        } else {
            ++s->refused;
        }
    }
    s->touching.swap(now);
    return started;
}

bool FinishSoundDemo(SoundDemo* s) {
    bool ok = true;
    if (s->on) {
        const DWORD start = GetTickCount();
        const DWORD bound = static_cast<DWORD>(s->trackMs) + 5000;
        while (IsChannelPlaying(s->app, kTrackChannel) && GetTickCount() - start < bound) Sleep(20);
        if (IsChannelPlaying(s->app, kTrackChannel)) {
            printf("sound: the track still plays %lu ms after it began to end\n", static_cast<unsigned long>(bound));
            ok = false;
        }
        // The last effects ring out.
        for (int waited = 0; (IsSamplePlaying(s->app, 0) & 1) && waited < 2000; waited += 20) Sleep(20);
        printf("Sound: %d sprite pairs began to touch; %d effects played on channels (%d refused)\n", s->newTouches,
               s->played, s->refused);
        if (s->refused) ok = false;
    }
    // While the device is open: both sinks go on recording its silence after the sound.
    if (s->on && !s->recording.empty() && !WriteRecording(s)) ok = false;
    Release(s);
    return ok;
}

}  // namespace demo
