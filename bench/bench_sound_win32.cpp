// The sound back-end's costs under Wine, playing in real time into a PulseAudio null sink that
// parec records (./dev bench runs this through tests/support/pulse-run.sh):
//   - the update timer thread's CPU time over wall time while 32 streamed sounds play, WAV and
//     then Ogg Vorbis (10 s of 44.1 kHz stereo, looping), from GetThreadTimes of that thread
//     (found by its start address inside Orvane.dll). Wine reads thread times from /proc in
//     10 ms steps, so 20 s of play resolve 0.05 %. Beside each, what the decoding alone costs
//     when done in one go on the main thread.
//   - PlaySample of a sample already in the bank to its first sample sent out. A static looping
//     reference plays in the left channel, every frame numbered by its value, and the sample is
//     a tone in the right channel: the recording shows which reference frame came out beside
//     the sample's first one, and the reference's play cursor, followed closely after the call,
//     shows when the mixer took that frame. The same is measured for a filled static
//     DirectSound buffer started directly on the same device: the floor the mixer's period sets.
//     The sink's own latency, after the mixer, is not counted.
#include <windows.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "library_threads_win32.h"
#include "orvane.h"
#include "pulse_recording_win32.h"
#include "static_sound_buffer_win32.h"
#include "sound/ds_backend_win32.h"
#include "wav_bytes.h"

namespace {

constexpr int kStreams = 32;
constexpr DWORD kMeasureMs = 20000;
constexpr int kSinkRate = 48000;
// The reference: 48 kHz (the sink's rate, so no resampling changes its values) stereo, frame i
// of kLoopFrames holding a value that names i in the left channel; never 0, which is silence.
constexpr int kLoopFrames = 60000;
constexpr int kTrials = 20;

double Now() {
    LARGE_INTEGER t, f;
    QueryPerformanceCounter(&t);
    QueryPerformanceFrequency(&f);
    return static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

std::string Beside(const char* name) {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path, n);
    return s.substr(0, s.find_last_of('\\') + 1) + name;
}

std::vector<uint8_t> ReadWhole(const std::string& path) {
    std::vector<uint8_t> bytes;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return bytes;
    uint8_t buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    fclose(f);
    return bytes;
}

// Kernel and user time of a thread, in seconds; negative when it cannot be read.
double ThreadSeconds(DWORD id) {
    HANDLE h = OpenThread(THREAD_QUERY_INFORMATION, FALSE, id);
    if (!h) return -1;
    FILETIME created, exited, kernel, user;
    BOOL ok = GetThreadTimes(h, &created, &exited, &kernel, &user);
    CloseHandle(h);
    if (!ok) return -1;
    auto seconds = [](const FILETIME& t) {
        return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) * 1e-7;
    };
    return seconds(kernel) + seconds(user);
}

void Row(const char* name, const char* measured, const char* goal) { printf("%-44s  %14s  %10s\n", name, measured, goal); }

// The timer thread's share of one processor while kStreams streamed copies of file play.
void TimerShare(CSoundManager* manager, std::vector<uint8_t>& file, const char* name) {
    char label[64], value[32];
    snprintf(label, sizeof label, "BM_SoundTimerCpu/%dstreams/%s", kStreams, name);
    const char* goal = strcmp(name, "wav") == 0 ? "<= 0.5 %" : "<= 5 %";
    if (file.empty()) {
        Row(label, "no file", goal);
        return;
    }
    std::vector<std::unique_ptr<CInputMemFile>> streams;
    std::vector<CSound*> sounds;
    for (int i = 0; i < kStreams; ++i) {
        streams.push_back(std::make_unique<CInputMemFile>());
        streams.back()->AttachMemory(file.data(), static_cast<int>(file.size()));
        CSound* s = manager->LoadSound(streams.back().get(), 0, SOUND_LOAD_STREAM);
        if (!s) break;
        s->SetLoop(1, 0);
        sounds.push_back(s);
    }
    int playing = 0;
    for (CSound* s : sounds) playing += s->Play();
    Sleep(1000);
    const std::vector<DWORD> threads = orvtest::LibraryThreadIds();
    if (playing != kStreams || threads.size() != 1) {
        snprintf(value, sizeof value, "%d/%d, %zu thr", playing, kStreams, threads.size());
        Row(label, value, goal);
    } else {
        const double cpu0 = ThreadSeconds(threads[0]), wall0 = Now();
        Sleep(kMeasureMs);
        const double cpu1 = ThreadSeconds(threads[0]), wall1 = Now();
        int still = 0;
        for (CSound* s : sounds) still += s->IsPlaying();
        if (cpu0 < 0 || cpu1 < 0)
            snprintf(value, sizeof value, "no thread times");
        else if (still != kStreams)
            snprintf(value, sizeof value, "%d/%d stopped", kStreams - still, kStreams);
        else
            snprintf(value, sizeof value, "%.3f %%", 100 * (cpu1 - cpu0) / (wall1 - wall0));
        Row(label, value, goal);
    }
    for (CSound* s : sounds) s->Unload();
}

// What decoding alone costs: one processor's share for kStreams streams of file decoded in real
// time, from decoding kStreams copies of it through the plug-in on this thread, in turn, in the
// pieces the refills ask for (0.2 s of sound), with no pause between; the best of three runs.
// The timer pays more for the same work: it decodes in bursts, after 50 ms of other work.
void DecodeShare(CSoundFilterMgr* filters, std::vector<uint8_t>& file, const char* name) {
    char label[64], value[32];
    snprintf(label, sizeof label, "BM_SoundDecodeCpu/%dstreams/%s", kStreams, name);
    double best = 1e9, seconds = 0;
    for (int run = 0; run < 3 && !file.empty(); ++run) {
        std::vector<std::unique_ptr<CInputMemFile>> streams;
        std::vector<CSoundFilter*> decoders;
        for (int i = 0; i < kStreams; ++i) {
            streams.push_back(std::make_unique<CInputMemFile>());
            streams.back()->AttachMemory(file.data(), static_cast<int>(file.size()));
            if (CSoundFilter* d = filters->FindDecoder(streams.back().get())) decoders.push_back(d);
        }
        if (decoders.size() != static_cast<size_t>(kStreams)) {
            for (CSoundFilter* d : decoders) d->Release();
            break;
        }
        const WAVEFORMATEX* f = decoders[0]->GetOutputFormat();
        const int piece = static_cast<int>(f->nAvgBytesPerSec / 5 / f->nBlockAlign * f->nBlockAlign);
        std::vector<uint8_t> buffer(static_cast<size_t>(piece));
        int64_t total = 0;
        const double start = Now();
        for (bool more = true; more;) {
            more = false;
            for (CSoundFilter* d : decoders) {
                int got = 0;
                if (d->Read(buffer.data(), piece, &got) == 0 && got > 0) {
                    total += got;
                    more = true;
                }
            }
        }
        best = std::min(best, Now() - start);
        seconds = static_cast<double>(total) / f->nAvgBytesPerSec;
        for (CSoundFilter* d : decoders) d->Release();
    }
    if (seconds > 0)
        snprintf(value, sizeof value, "%.3f %%", 100 * best / seconds * kStreams);
    else
        snprintf(value, sizeof value, "no decoder");
    Row(label, value, "(decoding alone)");
}

int16_t ReferenceValue(int frame) { return static_cast<int16_t>(frame < 30000 ? frame - 30000 : frame - 29999); }
int ReferenceFrame(float sample) {
    const long v = lround(sample * 32768.0);
    if (v == 0 || v < -30000 || v > 30001) return -1;
    return v < 0 ? static_cast<int>(v + 30000) : static_cast<int>(v + 29999);
}

struct Trial {
    bool bare;           // a DirectSound buffer started directly, not PlaySample
    double when;         // seconds since the reference started
    int cursor;          // the reference's frame under the play cursor just before the call
    // After the call: seconds since it, and how far the reference's cursor had moved on.
    std::vector<std::pair<double, int>> followed;
};

void Latency(CSoundManager* manager, const orvtest::PulseRecording& recording) {
    const char* goal = "<= 20 ms";
    // The reference, looping in the left channel.
    std::vector<uint8_t> pcm(static_cast<size_t>(kLoopFrames) * 4, 0);
    for (int i = 0; i < kLoopFrames; ++i) {
        const auto v = static_cast<uint16_t>(ReferenceValue(i));
        pcm[static_cast<size_t>(i) * 4] = static_cast<uint8_t>(v);
        pcm[static_cast<size_t>(i) * 4 + 1] = static_cast<uint8_t>(v >> 8);
    }
    // The sample: a tenth of a second of 1 kHz at half scale in the right channel, 44.1 kHz.
    const int rate = 44100, frames = rate / 10;
    std::vector<uint8_t> tone(static_cast<size_t>(frames) * 4, 0);
    for (int i = 0; i < frames; ++i) {
        const auto v = static_cast<uint16_t>(static_cast<int16_t>(lround(16384 * sin(2 * 3.14159265358979 * 1000 * i / rate))));
        tone[static_cast<size_t>(i) * 4 + 2] = static_cast<uint8_t>(v);
        tone[static_cast<size_t>(i) * 4 + 3] = static_cast<uint8_t>(v >> 8);
    }
    std::vector<uint8_t> sampleFile = orvtest::MakeWav(2, 16, rate, tone);
    AppContext* app = CreateAppContext(GetModuleHandleW(nullptr), nullptr);
    const int sample = app ? AddSample(app, SAMPLE_WAVE, nullptr, sampleFile.data(), static_cast<int>(sampleFile.size())) : 0;
    // The reference, and the same tone for the floor, on the library's own device (one mixer).
    IDirectSound* device = static_cast<CDSSoundManager*>(manager)->dsApi->device;
    IDirectSoundBuffer* reference = orvtest::StaticBuffer(device, kSinkRate, pcm);
    IDirectSoundBuffer* bare = orvtest::StaticBuffer(device, rate, tone);
    if (!reference || sample <= 0 || !bare) {
        Row("BM_PlaySampleToOutput/median", "cannot set up", goal);
        if (reference) reference->Release();
        if (bare) bare->Release();
        if (app) DestroyAppContext(app);
        return;
    }

    const size_t mark = recording.Frames();
    const double marked = Now();
    reference->Play(0, 0, DSBPLAY_LOOPING);
    const double started = Now();
    auto cursor = [&]() {
        DWORD play = 0, write = 0;
        reference->GetCurrentPosition(&play, &write);
        return static_cast<int>(play / 4);
    };
    std::vector<Trial> trials;
    Sleep(700);
    for (int i = 0; i < 2 * kTrials; ++i) {
        Trial t;
        t.bare = i % 2 == 1;
        t.cursor = cursor();
        const double call = Now();
        t.when = call - started;
        if (t.bare) {
            bare->SetCurrentPosition(0);
            bare->Play(0, 0, 0);
        } else {
            // A chosen channel, at volume 100.
            PlaySample(manager, app, sample, nullptr, 0, 1, 0);
        }
        // The reference's cursor, followed closely for a while: when it passes the reference
        // frame that came out beside the sample's first one, that frame has been mixed and sent.
        for (double now = Now(); now - call < 0.15; now = Now()) {
            t.followed.emplace_back(now - call, (cursor() - t.cursor + kLoopFrames) % kLoopFrames);
            Sleep(0);
        }
        trials.push_back(std::move(t));
        Sleep(100 + 37 * (i % 5));  // the calls fall at different points of the mixer's period
    }
    // The recorder writes its file some way behind the sink: until it holds all this time.
    const double needed = (Now() - marked + 0.3) * kSinkRate;
    for (int waited = 0; waited < 5000 && static_cast<double>(recording.Frames() - mark) < needed; waited += 50) Sleep(50);
    std::vector<float> heard = recording.Read(mark);
    reference->Stop();
    reference->Release();
    bare->Release();
    DestroyAppContext(app);

    // The reference's frames, counted from its start, at each frame of the recording. It starts
    // where frames 0, 1, 2 follow each other (what came before the mark may still be arriving);
    // a frame of another value than the next one is the system's hiccup, and counting goes on
    // from the frame it names.
    const size_t count = heard.size() / 2;
    std::vector<int64_t> played(count, -1);
    size_t from = 0;
    while (from + 2 < count && !(ReferenceFrame(heard[from * 2]) == 0 && ReferenceFrame(heard[from * 2 + 2]) == 1 &&
                                 ReferenceFrame(heard[from * 2 + 4]) == 2))
        ++from;
    for (size_t r = from, last = from; r < count; ++r) {
        const int frame = ReferenceFrame(heard[r * 2]);
        if (frame < 0) continue;
        played[r] = r == from ? 0 : played[last] + (frame - played[last] % kLoopFrames + kLoopFrames) % kLoopFrames;
        last = r;
    }
    std::vector<double> ms[2];
    int lost = 0;
    for (const Trial& t : trials) {
        // Which pass of the loop the cursor was in, from the clock (a pass lasts 1.25 s).
        const int64_t pass = llround((t.when * kSinkRate - t.cursor) / kLoopFrames);
        const int64_t target = t.cursor + pass * kLoopFrames;
        size_t at = from;
        while (at < count && played[at] < target) ++at;
        size_t onset = at < count ? (at > kSinkRate / 20 ? at - kSinkRate / 20 : 0) : count;
        while (onset < count && fabs(heard[onset * 2 + 1]) <= 0.01) ++onset;
        double sent = -1;
        if (onset < count && played[onset] >= target) {
            const int64_t need = played[onset] - target;
            for (const auto& f : t.followed)
                if (f.second > need) {
                    sent = f.first;
                    break;
                }
        }
        if (sent < 0) {
            ++lost;
            continue;
        }
        ms[t.bare ? 1 : 0].push_back(sent * 1000);
        from = at;  // the next search starts here
    }
    const char* names[2] = {"BM_PlaySampleToOutput", "BM_DirectSoundPlayToOutput"};
    for (int k = 0; k < 2; ++k) {
        std::vector<double>& v = ms[k];
        char label[64], value[32];
        if (v.empty()) {
            snprintf(label, sizeof label, "%s/median", names[k]);
            Row(label, "not found", k == 0 ? goal : "(floor)");
            continue;
        }
        std::sort(v.begin(), v.end());
        const struct {
            const char* what;
            double value;
        } figures[] = {{"min", v.front()}, {"median", v[v.size() / 2]}, {"max", v.back()}};
        for (const auto& f : figures) {
            snprintf(label, sizeof label, "%s/%s", names[k], f.what);
            snprintf(value, sizeof value, "%.1f ms", f.value);
            Row(label, value, k == 0 ? goal : "(floor)");
        }
    }
    if (lost) printf("(%d of %d calls not found in the recording)\n", lost, 2 * kTrials);
}

}  // namespace

int main() {
    orvtest::PulseRecording recording;
    std::string problem;
    if (!recording.Open(&problem)) {
        printf("bench_sound_win32: %s\n", problem.c_str());
        return 1;
    }
    CSoundFilterMgr* filters = CSoundFilterMgr::NewSoundFilterMgr();
    filters->LoadSoundFilters(Beside("plugins").c_str(), 0);
    CSoundManager* manager = CreateSoundManager(nullptr);
    if (filters->GetFilterCount() < 2 || !manager || manager->Activate(nullptr) != 1) {
        printf("bench_sound_win32: %d sound plug-ins in %s, %s\n", filters->GetFilterCount(), Beside("plugins").c_str(),
               manager ? "no sound device" : "no sound manager");
        return 1;
    }
    std::vector<uint8_t> wav = ReadWhole(Beside("bench_sound.wav")), ogg = ReadWhole(Beside("bench_sound.ogg"));
    Sleep(1000);  // the device settles
    printf("%-44s  %14s  %10s\n", "benchmark", "measured", "goal");
    for (auto& [file, name] : {std::pair<std::vector<uint8_t>&, const char*>{wav, "wav"}, {ogg, "ogg"}}) {
        TimerShare(manager, file, name);
        DecodeShare(filters, file, name);
    }
    Latency(manager, recording);
    manager->Delete();
    filters->Delete();
    return 0;
}
