// The platform seam's periodic timer and try-lock, in both implementations (the win32 test
// program compiles the seam's Win32 sources in, as the DLL keeps them internal): ticks arrive,
// a stop from another thread waits for the tick in progress and no tick follows it, a stop from
// the tick itself ends the thread, and timers started and stopped in quick turns leave nothing
// behind.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/os.h"

namespace {

using namespace std::chrono_literals;

struct Ticks {
    std::atomic<int> count{0};
    std::atomic<int> inside{0};
    std::atomic<int> finished{0};
    int lingerMs = 0;
    std::atomic<orv::os::PeriodicTimer*> self{nullptr};
    bool stopFromTick = false;
};

void OnTick(void* context) {
    auto* t = static_cast<Ticks*>(context);
    ++t->inside;
    ++t->count;
    if (t->lingerMs) orv::os::SleepMs(static_cast<uint32_t>(t->lingerMs));
    if (t->stopFromTick) {
        // The first tick may come before the starting thread has stored the timer.
        while (!t->self) orv::os::SleepMs(1);
        orv::os::StopPeriodicTimer(t->self.exchange(nullptr));
        t->stopFromTick = false;
    }
    ++t->finished;
    --t->inside;
}

void WaitFor(const std::atomic<int>& n, int atLeast) {
    // Liveness only: the ctest timeout ends a timer that never ticks.
    while (n < atLeast) std::this_thread::sleep_for(1ms);
}

TEST(PeriodicTimer, TicksUntilStoppedAndStopWaitsForTheTickInProgress) {
    Ticks t;
    orv::os::PeriodicTimer* timer = orv::os::StartPeriodicTimer(10, OnTick, &t);
    ASSERT_NE(timer, nullptr);
    WaitFor(t.count, 3);
    t.lingerMs = 60;
    WaitFor(t.inside, 1);
    orv::os::StopPeriodicTimer(timer);
    EXPECT_EQ(t.inside, 0);  // the lingering tick had returned
    int after = t.count;
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(t.count, after);
    EXPECT_EQ(t.finished, t.count);
    EXPECT_EQ(orv::os::StartPeriodicTimer(10, nullptr, &t), nullptr);
    EXPECT_EQ(orv::os::StartPeriodicTimer(0, OnTick, &t), nullptr);
    orv::os::StopPeriodicTimer(nullptr);
}

TEST(PeriodicTimer, AStopFromTheTickEndsTheTimer) {
    Ticks t;
    t.stopFromTick = true;
    t.self = orv::os::StartPeriodicTimer(5, OnTick, &t);
    ASSERT_NE(t.self, nullptr);
    WaitFor(t.finished, 1);
    std::this_thread::sleep_for(40ms);
    EXPECT_EQ(t.count, 1);
}

TEST(PeriodicTimer, QuickStartsAndStopsLeaveNothingRunning) {
    Ticks t;
    for (int i = 0; i < 200; ++i) {
        orv::os::PeriodicTimer* timer = orv::os::StartPeriodicTimer(1, OnTick, &t);
        ASSERT_NE(timer, nullptr);
        if (i % 20 == 0) WaitFor(t.finished, t.finished + 1);
        orv::os::StopPeriodicTimer(timer);
        ASSERT_EQ(t.inside, 0);
    }
    int after = t.count;
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(t.count, after);
}

TEST(PlatformLock, TryEnterRefusesWhileAnotherThreadHoldsTheLock) {
    orv::os::Lock lock;
    ASSERT_TRUE(lock.TryEnter());
    EXPECT_TRUE(lock.TryEnter());  // its owner may enter again
    bool other = true;
    std::thread([&] { other = lock.TryEnter(); }).join();
    EXPECT_FALSE(other);
    lock.Leave();
    lock.Leave();
    std::thread([&] {
        other = lock.TryEnter();
        if (other) lock.Leave();
    }).join();
    EXPECT_TRUE(other);
}

}  // namespace
