// A sound back-end of the tests' own: a test double that implements the CSoundAPI, manager and
// sound interfaces without a device, records what it is asked, and streams by reading the
// decoder on each tick, so that the library's lists, locks, guard and timer run for real. It
// stands in for the device only; everything under test is the library's.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "filters/filter_entry.h"
#include "orvane/filter_impl.h"
#include "orvane/sound.h"
#include "sound/sound_shared.h"
#include "sound_test_util.h"

namespace sound_test {

struct Record {
    std::atomic<int> apisMade{0}, apisDeleted{0}, managersMade{0}, chooseCalls{0};
    std::atomic<int> updates{0}, plays{0}, stops{0}, liveSounds{0}, stoppedInTick{0};
    std::atomic<int> updateSleepMicroseconds{0};
    // A sound whose next update lingers, to be freed from the foreground meanwhile.
    std::atomic<void*> lingering{nullptr};
    std::atomic<bool> lingeringEntered{false};
    void Reset() {
        apisMade = apisDeleted = managersMade = chooseCalls = 0;
        updates = plays = stops = liveSounds = stoppedInTick = 0;
        updateSleepMicroseconds = 0;
        lingering = nullptr;
        lingeringEntered = false;
    }
};

inline Record& Recorded() {
    static Record r;
    return r;
}

class DoubleSound final : public CSound {
public:
    explicit DoubleSound(CSoundManager* m) : CSound(m) { ++Recorded().liveSounds; }
    ~DoubleSound() { --Recorded().liveSounds; }
    void* DeletingDestructor(unsigned int flags) override {
        this->~DoubleSound();
        if (flags & 1) ::operator delete(this);
        return this;
    }
    int Play() override {
        CSoundAPI* api = manager->api;
        bool taken = api->AcquireGuard();
        if (playing || paused) Stop(0, 0);
        SetPosition(startPosition, 0);
        startPosition = 0;
        currentLoop = defaultLoop;
        loopsRemaining = defaultLoopCount;
        ended = 0;
        hasBuffer = 1;
        api->ReleaseGuard(taken);
        if (!isStatic && !api->StartTimer()) return 0;
        playing = 1;
        paused = 0;
        ++Recorded().plays;
        return 1;
    }
    int Pause() override {
        if (!playing) return 0;
        playing = 0;
        paused = 1;
        return 1;
    }
    int Resume() override {
        if (!paused) return 0;
        paused = 0;
        playing = 1;
        return 1;
    }
    void Stop(int release, int lock) override {
        CSoundAPI* api = manager->api;
        bool taken = lock ? api->AcquireGuard() : false;
        playing = paused = 0;
        if (release) hasBuffer = 0;
        ++Recorded().stops;
        if (lock) {
            api->ReleaseGuard(taken);
            manager->StopTimerIfIdle();
        }
    }
    int IsPlaying() override { return playing; }
    int SetVolume(int v) override {
        sentVolume = v;
        return CSound::SetVolume(v);
    }
    void SetPosition(int bytes, int) override {
        decodedPosition = startPosition = bytes;
        if (decoder) decoder->Seek(bytes);
    }
    // The back-end's rule: short sounds that neither stream nor count loops play from one buffer.
    int SetFormat(const WAVEFORMATEX* f, int length, int forceStream) override {
        int status = CSound::SetFormat(f, length, forceStream);
        if (status == SOUND_OK && !forceStream && length < 2 * bufferSize && loopsRemaining == 0) {
            isStatic = 1;
            bufferSize = length;
        }
        return status;
    }
    int FillBuffer() override { return 1; }
    // Streams: reads 50 ms of data each tick, from a decoder that must still be alive.
    void Update() override {
        ++Recorded().updates;
        if (int us = Recorded().updateSleepMicroseconds) std::this_thread::sleep_for(std::chrono::microseconds(us));
        if (Recorded().lingering == this) {
            Recorded().lingering = nullptr;
            Recorded().lingeringEntered = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        if (stopInUpdate) {
            stopInUpdate = 0;
            Stop(0, 1);  // as a sound that ran out would, from the tick
            ++Recorded().stoppedInTick;
        }
        if (!playing || isStatic || !decoder) return;
        int want = static_cast<int>(decoder->GetOutputFormat()->nAvgBytesPerSec / 20);
        scratch.resize(static_cast<size_t>(want > 0 ? want : 1));
        int got = 0;
        decoder->Read(scratch.data(), static_cast<int>(scratch.size()), &got);
        decodedPosition += got;
        if (got < want) {
            decoder->Seek(0);  // these test sounds loop until stopped
            decodedPosition = 0;
        }
    }
    int GetPosition() override { return decodedPosition; }

    int hasBuffer = 0;
    int sentVolume = -1;
    std::atomic<int> stopInUpdate{0};
    std::vector<uint8_t> scratch;
};

class DoubleManager final : public CSoundManager {
public:
    DoubleManager(CSoundAPI* api, HWND hwnd) : CSoundManager(api, hwnd) { ++Recorded().managersMade; }
    void* DeletingDestructor(unsigned int flags) override {
        this->~DoubleManager();
        if (flags & 1) ::operator delete(this);
        return this;
    }
    CSound* CreateSound() override { return new (std::nothrow) DoubleSound(this); }
};

class DoubleAPI final : public CSoundAPI {
public:
    explicit DoubleAPI(CSoundFilterMgr* filters) : CSoundAPI(filters) { ++Recorded().apisMade; }
    ~DoubleAPI() { ++Recorded().apisDeleted; }
    void* DeletingDestructor(unsigned int flags) override {
        this->~DoubleAPI();
        if (flags & 1) ::operator delete(this);
        return this;
    }
    CSoundManager* CreateManager(HWND hwnd) override { return new (std::nothrow) DoubleManager(this, hwnd); }
    void ChooseOutputFormat(const WAVEFORMATEX* in, WAVEFORMATEX* out) override {
        ++Recorded().chooseCalls;
        *out = *in;
    }
};

inline void* ORVANE_CDECL CreateDoubleAPI(int filters) {
    return new (std::nothrow) DoubleAPI(reinterpret_cast<CSoundFilterMgr*>(static_cast<intptr_t>(filters)));
}

inline void* ORVANE_CDECL CreateTpcm(int) { return new (std::nothrow) TpcmDecoder(); }
inline int ORVANE_CDECL CanReadTpcm(CInputFile* s) { return IsTpcm(s) ? 1 : 0; }

// Gives a sound filter manager an entry that decodes TPCM (the host loads no libraries).
inline void AddTpcmEntry(CSoundFilterMgr& filters, uint32_t priority = 100, FilterCreateFunction create = CreateTpcm,
                         FilterCanReadFileFunction canRead = CanReadTpcm) {
    auto* e = static_cast<FilterEntry*>(calloc(1, sizeof(FilterEntry)));
    e->priority = priority;
    e->create = create;
    e->canRead = canRead;
    e->filterID = ORV_FILTER_ID('T', 'P', 'C', 'M');
    orv::filters::InsertByPriority(filters.list, e);
}

// A stream the sound may own and delete; counts its deletions.
class OwnedStream final : public CInputMemFile {
public:
    static std::atomic<int>& Deleted() {
        static std::atomic<int> n{0};
        return n;
    }
    explicit OwnedStream(const std::vector<uint8_t>& bytes) {
        Allocate(static_cast<int>(bytes.size()));
        memcpy(base, bytes.data(), bytes.size());
    }
    void* DeletingDestructor(unsigned int flags) override {
        ++Deleted();
        this->~OwnedStream();
        if (flags & 1) ::operator delete(this);
        return this;
    }
};

// The device made through the double, one filter manager that decodes TPCM, and an active
// sound manager on it.
class SoundWorld : public testing::Test {
protected:
    void SetUp() override {
        Recorded().Reset();
        TpcmDecoder::Live() = 0;
        orv::sound::SetBackEndFactory(CreateDoubleAPI);
        filters.LoadSoundFiltersW(nullptr, 0);
        ASSERT_NE(filters.list, nullptr);
        AddTpcmEntry(filters);
        api = orv::sound::SharedSoundAPI();
        ASSERT_NE(api, nullptr);
        manager = CreateSoundManager(nullptr);
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->Activate(nullptr), 1);
    }
    void TearDown() override {
        if (manager) manager->Delete();
        filters.FreeFilters();
        orv::sound::SetBackEndFactory(nullptr);
        EXPECT_EQ(orv::sound::SharedSoundAPI(), nullptr);
        EXPECT_EQ(Recorded().liveSounds, 0);
        EXPECT_EQ(TpcmDecoder::Live(), 0);
    }
    // A sound of `seconds` of 16-bit stereo at 8000 Hz, streamed unless short is wanted.
    CSound* Load(double seconds, int flags = 0, WAVEFORMATEX f = Pcm(2, 16, 8000)) {
        std::vector<uint8_t> data(static_cast<size_t>(seconds * f.nAvgBytesPerSec), 0);
        return manager->LoadSound(new OwnedStream(MakeTpcm(f, data)), 1, flags);
    }
    CSoundFilterMgr filters;
    CSoundAPI* api = nullptr;
    CSoundManager* manager = nullptr;
};

}  // namespace sound_test
