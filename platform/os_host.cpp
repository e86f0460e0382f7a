// Host implementation of the operating-system seam, on the C++ standard library and glibc.
#include "platform/os.h"

#include <cpuid.h>

#include <malloc.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <new>

namespace orv::os {

// Maps each service onto a standard or Linux call. Lock keeps its mutex inside its own raw
// storage_, so the mutex type must fit the 48 bytes declared in the header, which this checks at
// build time.
static_assert(sizeof(std::recursive_mutex) <= 48, "lock storage too small");

// Built in place, so the destructor must be called by hand below. The mutex is recursive because
// owners may re-enter; each successful entry needs its own Leave.
Lock::Lock() { new (storage_) std::recursive_mutex(); }
Lock::~Lock() { reinterpret_cast<std::recursive_mutex*>(storage_)->~recursive_mutex(); }
void Lock::Enter() { reinterpret_cast<std::recursive_mutex*>(storage_)->lock(); }
bool Lock::TryEnter() { return reinterpret_cast<std::recursive_mutex*>(storage_)->try_lock(); }
void Lock::Leave() { reinterpret_cast<std::recursive_mutex*>(storage_)->unlock(); }

uint32_t CurrentThreadId() { return static_cast<uint32_t>(syscall(SYS_gettid)); }
uint32_t CurrentProcessId() { return static_cast<uint32_t>(getpid()); }
uint32_t MillisecondCount() {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits, which gives the wrap at 2^32 ms.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void SleepMs(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
bool IsNtFamily() { return true; }

// malloc_trim answers only whether it released anything, which is not a failure.
bool CompactHeap() {
    malloc_trim(0);
    return true;
}

bool ProcessorHasCpuid() { return __get_cpuid_max(0, nullptr) != 0; }


}  // namespace orv::os
