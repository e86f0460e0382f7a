// The few operating-system services that platform-free code needs. One implementation over
// Win32 (os_win32.cpp) and one over the C++ standard library for the host build (os_host.cpp).
#pragma once

#include <stdint.h>

namespace orv::os {

// A non-recursive-use mutual exclusion lock that may be re-entered by its owner thread,
// as a Win32 critical section may.
class Lock {
public:
    Lock();
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    void Enter();
    // Enters only when no other thread holds the lock; true when it entered.
    bool TryEnter();
    void Leave();

private:
    alignas(8) unsigned char storage_[48];
};

class LockGuard {
public:
    explicit LockGuard(Lock& lock) : lock_(lock) { lock_.Enter(); }
    ~LockGuard() { lock_.Leave(); }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

private:
    Lock& lock_;
};

uint32_t CurrentThreadId();
void SleepMs(uint32_t milliseconds);

// A thread of its own that calls tick(context) every periodMs milliseconds, measured from the
// start so that slow ticks do not make it drift; a tick that falls behind by a whole period
// is dropped, not queued. Null when the thread cannot be made.
typedef void (*TimerTick)(void* context);
struct PeriodicTimer;
PeriodicTimer* StartPeriodicTimer(uint32_t periodMs, TimerTick tick, void* context);
// No tick starts after this returns. From any other thread it also waits for a tick in
// progress to return; from the tick itself it returns at once and the thread ends after it.
void StopPeriodicTimer(PeriodicTimer* timer);
// Whether the system is of the NT family (text output differs on the older family).
bool IsNtFamily();
uint32_t CurrentProcessId();
// Milliseconds of the system timer; wraps every 2^32 ms, so compare times by unsigned difference.
uint32_t MillisecondCount();

// Gives free heap memory back so that a failed allocation can be retried once. False when the
// system reported that the compaction failed.
bool CompactHeap();

// Processor identification. Returns false when the processor has no CPUID (or is a 386/486).
struct CpuidResult {
    uint32_t eax, ebx, ecx, edx;
};
bool ProcessorHasCpuid();
CpuidResult Cpuid(uint32_t leaf, uint32_t subleaf = 0);
// XGETBV(0), 0 when the operating system does not enable it.
uint64_t ExtendedControlRegister0();

}  // namespace orv::os
