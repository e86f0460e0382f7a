// CSoundAPI: the device's manager list, the 50 ms update timer and the timer guard that keeps
// the tick and foreground buffer work apart.
//
// Lock order: foreground work may wait for the guard while it holds the sound lock (a manager
// destroyed under the lock stops its sounds); the tick holds the guard and only tries the lock,
// skipping the tick when it is taken, so the two waits never meet.
#include <new>

#include "sound/sound_shared.h"

using orv::sound::SoundLock;

namespace {

const uint32_t kTickMs = 50;
// Foreground work retries the guard this often. A retry period that is a multiple of the tick
// period (100 ms, say) lands at the same point of every tick: once it meets one tick it meets
// the next ones too, and a foreground call stalls for seconds. The tick's guarded work is
// short, so short retries get in soon after it.
const uint32_t kGuardRetryMs = 1;

// Set on the timer thread while its tick holds the guard: work the tick itself does (a sound
// that ends and stops, the timer stopped when nothing plays) must not wait for its own guard.
thread_local bool t_inTick = false;

int32_t ExchangeGuard(volatile int32_t* guard, int32_t value) {
    return __atomic_exchange_n(guard, value, __ATOMIC_ACQ_REL);
}

void Tick(void* context) {
    auto* api = static_cast<CSoundAPI*>(context);
    if (ExchangeGuard(&api->timerGuard, 1)) return;  // foreground work holds it: skip, never queue
    if (SoundLock().TryEnter()) {
        t_inTick = true;
        api->UpdateAllManagers();
        t_inTick = false;
        SoundLock().Leave();
    }
    ExchangeGuard(&api->timerGuard, 0);
}

}  // namespace

CSoundAPI::CSoundAPI(CSoundFilterMgr* filters)
    : timerGuard(0), timerRunning(0), timer(nullptr), managerCount(0), filterMgr(filters) {}

CSoundAPI::~CSoundAPI() { StopTimer(); }

void* CSoundAPI::DeletingDestructor(unsigned int flags) {
    this->CSoundAPI::~CSoundAPI();
    if (flags & 1) ::operator delete(this);
    return this;
}

void CSoundAPI::StopAllManagers() {
    orv::os::LockGuard hold(SoundLock());
    int h = managers.usedHead;
    while (auto* m = static_cast<CSoundManager*>(managers.ListGetNext(&h))) {
        m->StopAll(1);
        if (!h) break;
    }
}

void CSoundAPI::Delete() {
    const volatile void* self = this;
    if (!self) return;
    DeletingDestructor(1);
}

void CSoundAPI::UpdateAllManagers() {
    orv::os::LockGuard hold(SoundLock());
    int h = managers.usedHead;
    while (auto* m = static_cast<CSoundManager*>(managers.ListGetNext(&h))) {
        m->UpdateAll();
        if (!h) break;
    }
}

int CSoundAPI::StartTimer() {
    orv::os::LockGuard hold(SoundLock());
    if (timerRunning) return 1;
    ExchangeGuard(&timerGuard, 0);
    timer = orv::os::StartPeriodicTimer(kTickMs, Tick, this);
    timerRunning = timer ? 1 : 0;
    return timerRunning;
}

void CSoundAPI::StopTimer() {
    orv::os::LockGuard hold(SoundLock());
    if (!timerRunning) return;
    AcquireGuard();
    // Waits for a tick in progress; the guard stays set, so a late tick only skips.
    orv::os::StopPeriodicTimer(static_cast<orv::os::PeriodicTimer*>(timer));
    timer = nullptr;
    timerRunning = 0;
}

bool CSoundAPI::AcquireGuard() {
    if (!timerRunning || t_inTick) return false;
    while (ExchangeGuard(&timerGuard, 1)) orv::os::SleepMs(kGuardRetryMs);
    return true;
}

void CSoundAPI::ReleaseGuard(bool taken) {
    if (taken && timerRunning) ExchangeGuard(&timerGuard, 0);
}
