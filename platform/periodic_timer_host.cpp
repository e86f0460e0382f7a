// The periodic timer of the host build, on a standard thread and a condition variable.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

#include "platform/os.h"

namespace orv::os {

struct PeriodicTimer {
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    bool detached = false;  // stopped from its own tick: the thread frees the timer
    std::thread thread;
    std::chrono::milliseconds period{50};
    TimerTick tick = nullptr;
    void* context = nullptr;
};

namespace {

void Run(PeriodicTimer* t) {
    auto next = std::chrono::steady_clock::now() + t->period;
    std::unique_lock<std::mutex> hold(t->mutex);
    for (;;) {
        if (t->wake.wait_until(hold, next, [t] { return t->stopping; })) break;
        hold.unlock();
        t->tick(t->context);
        hold.lock();
        if (t->stopping) break;
        next += t->period;
        auto now = std::chrono::steady_clock::now();
        while (next <= now) next += t->period;  // late ticks are dropped
    }
    bool freeSelf = t->detached;
    hold.unlock();
    if (freeSelf) delete t;
}

}  // namespace

PeriodicTimer* StartPeriodicTimer(uint32_t periodMs, TimerTick tick, void* context) {
    if (!tick || periodMs == 0) return nullptr;
    auto* t = new (std::nothrow) PeriodicTimer();
    if (!t) return nullptr;
    t->period = std::chrono::milliseconds(periodMs);
    t->tick = tick;
    t->context = context;
    // The thread first takes the mutex, so it waits until its handle is stored: a stop from the
    // first tick compares with it.
    std::unique_lock<std::mutex> hold(t->mutex);
    try {
        t->thread = std::thread(Run, t);
    } catch (...) {
        hold.unlock();
        delete t;
        return nullptr;
    }
    return t;
}

void StopPeriodicTimer(PeriodicTimer* t) {
    if (!t) return;
    if (t->thread.get_id() == std::this_thread::get_id()) {
        std::lock_guard<std::mutex> hold(t->mutex);
        t->stopping = true;
        t->detached = true;
        t->thread.detach();
        return;
    }
    {
        std::lock_guard<std::mutex> hold(t->mutex);
        t->stopping = true;
    }
    t->wake.notify_all();
    t->thread.join();
    delete t;
}

}  // namespace orv::os
