// The periodic timer of the DLL: a thread waiting on its stop event until each deadline, with
// the system timer resolution raised to 10 ms while it runs so that 50 ms periods hold.
#include <windows.h>
#include <mmsystem.h>

#include <new>

#include "platform/os.h"

namespace orv::os {

struct PeriodicTimer {
    HANDLE thread = nullptr;
    HANDLE stop = nullptr;
    DWORD threadId = 0;
    volatile LONG detached = 0;  // stopped from its own tick: the thread frees the timer
    DWORD period = 50;
    TimerTick tick = nullptr;
    void* context = nullptr;
};

namespace {

const UINT kResolutionMs = 10;

void Free(PeriodicTimer* t) {
    if (t->stop) CloseHandle(t->stop);
    if (t->thread) CloseHandle(t->thread);
    delete t;
}

DWORD WINAPI Run(void* argument) {
    auto* t = static_cast<PeriodicTimer*>(argument);
    timeBeginPeriod(kResolutionMs);
    DWORD next = timeGetTime() + t->period;
    for (;;) {
        DWORD now = timeGetTime();
        LONG wait = static_cast<LONG>(next - now);
        if (WaitForSingleObject(t->stop, wait > 0 ? static_cast<DWORD>(wait) : 0) != WAIT_TIMEOUT) break;
        t->tick(t->context);
        if (WaitForSingleObject(t->stop, 0) != WAIT_TIMEOUT) break;
        next += t->period;
        now = timeGetTime();
        while (static_cast<LONG>(next - now) <= 0) next += t->period;  // late ticks are dropped
    }
    timeEndPeriod(kResolutionMs);
    if (InterlockedCompareExchange(&t->detached, 0, 0)) Free(t);
    return 0;
}

}  // namespace

PeriodicTimer* StartPeriodicTimer(uint32_t periodMs, TimerTick tick, void* context) {
    if (!tick || periodMs == 0) return nullptr;
    auto* t = new (std::nothrow) PeriodicTimer();
    if (!t) return nullptr;
    t->period = periodMs;
    t->tick = tick;
    t->context = context;
    t->stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Suspended until its id is stored: a stop from the first tick compares with it.
    if (t->stop) t->thread = CreateThread(nullptr, 0, Run, t, CREATE_SUSPENDED, &t->threadId);
    if (!t->thread) {
        Free(t);
        return nullptr;
    }
    ResumeThread(t->thread);
    return t;
}

void StopPeriodicTimer(PeriodicTimer* t) {
    if (!t) return;
    if (GetCurrentThreadId() == t->threadId) {
        InterlockedExchange(&t->detached, 1);
        SetEvent(t->stop);
        return;
    }
    SetEvent(t->stop);
    WaitForSingleObject(t->thread, INFINITE);
    Free(t);
}

}  // namespace orv::os
