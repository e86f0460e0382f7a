// The update timer against the foreground, under load and the sanitizers: sounds unloaded and
// managers destroyed while ticks walk their lists, foreground work that waits for the timer
// guard while holding the sound lock, and shutdown while sounds play. A watchdog turns a
// deadlock into a failure that says so.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "sound_backend_double.h"

namespace {

using namespace sound_test;

class Watchdog {
public:
    explicit Watchdog(const char* what, int seconds = 60) {
        thread_ = std::thread([this, what, seconds] {
            for (int i = 0; i < seconds * 10 && !done_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!done_) {
                fprintf(stderr, "deadlock: %s did not finish in %d s\n", what, seconds);
                abort();
            }
        });
    }
    ~Watchdog() {
        done_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// Waits (without a time limit of its own: the watchdog has one) until the timer ticked n times.
void WaitForUpdates(int n) {
    int start = Recorded().updates;
    while (Recorded().updates < start + n) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

TEST_F(SoundWorld, TheTimerRunsWhileStreamsPlayAndStopsWhenNothingPlays) {
    Watchdog dog("ticking");
    CSound* s = Load(3.0);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->Play(), 1);
    EXPECT_EQ(api->timerRunning, 1);
    WaitForUpdates(3);
    EXPECT_GT(s->GetPosition(), 0);  // the ticks read the decoder
    s->Stop(0, 1);
    EXPECT_EQ(api->timerRunning, 0);
    int after = Recorded().updates;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(Recorded().updates, after);
}

// The last playing sound stopping from inside the tick stops the timer from its own thread,
// and neither waits for the guard the tick holds.
TEST_F(SoundWorld, ASoundStoppedByTheTickStopsTheTimerFromTheTick) {
    Watchdog dog("stopping from the tick");
    for (int round = 0; round < 5; ++round) {
        auto* s = static_cast<DoubleSound*>(Load(3.0));
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->Play(), 1);
        ASSERT_EQ(api->timerRunning, 1);
        s->stopInUpdate = 1;
        while (Recorded().stoppedInTick <= round) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(s->IsPlaying(), 0);
        // The timer thread ends by itself; a new Play starts another.
        while (*static_cast<volatile int32_t*>(&api->timerRunning)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        s->Unload();
    }
}

// Sounds unloaded and loaded while slow ticks update them: each unload waits for the tick, so
// no tick reads a freed sound or decoder (the sanitizer would report it) and the list holds.
TEST_F(SoundWorld, SoundsUnloadedWhileTicksUpdateThemAreNeverUsedAfterFree) {
    Watchdog dog("unloading under ticks", 120);
    Recorded().updateSleepMicroseconds = 200;
    std::vector<CSound*> playing;  // streaming sounds, each updated on every tick
    for (int i = 0; i < 12; ++i) {
        CSound* s = Load(3.0);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->Play(), 1);
        playing.push_back(s);
    }
    WaitForUpdates(12);
    for (int round = 0; round < 30; ++round) {
        CSound* victim = playing[static_cast<size_t>(round) % playing.size()];
        if (round % 2 == 0) {
            // Unloaded while the tick is inside its update.
            Recorded().lingeringEntered = false;
            Recorded().lingering = victim;
            while (!Recorded().lingeringEntered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        victim->Unload();
        CSound* fresh = Load(3.0);
        ASSERT_NE(fresh, nullptr);
        ASSERT_EQ(fresh->Play(), 1);
        playing[static_cast<size_t>(round) % playing.size()] = fresh;
        ASSERT_EQ(manager->GetSoundCount(), 12);
        if (round % 10 == 0) WaitForUpdates(1);
    }
    EXPECT_EQ(Recorded().liveSounds, 12);
}

// Foreground work that holds the sound lock and then waits for the guard, while the tick holds
// the guard and wants the lock: the tick gives up its turn instead of waiting.
TEST_F(SoundWorld, WaitingForTheGuardUnderTheSoundLockDoesNotDeadlockTheTick) {
    Watchdog dog("lock and guard");
    Recorded().updateSleepMicroseconds = 2000;
    for (int i = 0; i < 4; ++i) ASSERT_EQ(Load(3.0)->Play(), 1);
    auto& lock = orv::sound::SoundLock();
    for (int i = 0; i < 40; ++i) {
        lock.Enter();
        std::this_thread::sleep_for(std::chrono::milliseconds(7));  // let a tick take the guard meanwhile
        bool taken = api->AcquireGuard();
        EXPECT_TRUE(taken);
        api->ReleaseGuard(taken);
        lock.Leave();
    }
    WaitForUpdates(4);  // and the ticks still run
}

// Managers destroyed (under the sound lock, waiting for the guard) while the ticks walk the
// device's list and update their sounds.
TEST_F(SoundWorld, ManagersDestroyedWhileTicksRunAreNeverUsedAfterFree) {
    Watchdog dog("destroying managers", 120);
    Recorded().updateSleepMicroseconds = 200;
    ASSERT_EQ(Load(3.0)->Play(), 1);  // keeps the timer running throughout
    std::vector<uint8_t> data(16000, 0);
    for (int round = 0; round < 30; ++round) {
        CSoundManager* m = CreateSoundManager(nullptr);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->Activate(nullptr), 1);
        for (int i = 0; i < 6; ++i) {
            CSound* s = m->LoadSound(new OwnedStream(MakeTpcm(Pcm(2, 16, 8000), data)), 1, SOUND_LOAD_STREAM);
            ASSERT_NE(s, nullptr);
            ASSERT_EQ(s->Play(), 1);
        }
        WaitForUpdates(3);
        m->Delete();
        EXPECT_EQ(api->managerCount, 1);
    }
    EXPECT_EQ(api->timerRunning, 1);
}

// Shutdown while everything plays, from another thread than the one that started it: managers
// first, then the last filter manager, whose device stops the timer and waits for its tick.
TEST(SoundShutdown, ShutdownWhileSoundsPlayStopsTheTimerAndFreesEverything) {
    Watchdog dog("shutdown", 120);
    for (int round = 0; round < 10; ++round) {
        Recorded().Reset();
        Recorded().updateSleepMicroseconds = 500;
        orv::sound::SetBackEndFactory(CreateDoubleAPI);
        auto* filters = CSoundFilterMgr::NewSoundFilterMgr();
        filters->LoadSoundFiltersW(nullptr, 0);
        AddTpcmEntry(*filters);
        CSoundManager* managers[3];
        std::vector<uint8_t> data(32000, 0);
        for (auto*& m : managers) {
            m = CreateSoundManager(nullptr);
            ASSERT_NE(m, nullptr);
            ASSERT_EQ(m->Activate(nullptr), 1);
            for (int i = 0; i < 8; ++i) ASSERT_EQ(m->LoadSound(new OwnedStream(MakeTpcm(Pcm(2, 16, 8000), data)), 1, SOUND_LOAD_STREAM)->Play(), 1);
        }
        WaitForUpdates(round % 3 + 1);
        std::thread closer([&] {
            for (auto* m : managers) m->Delete();
            filters->Delete();
        });
        closer.join();
        EXPECT_EQ(orv::sound::SharedSoundAPI(), nullptr);
        EXPECT_EQ(Recorded().liveSounds, 0);
        EXPECT_EQ(Recorded().apisDeleted, 1);
        orv::sound::SetBackEndFactory(nullptr);
    }
}

}  // namespace
