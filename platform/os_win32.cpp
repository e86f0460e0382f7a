// Win32 implementation of the operating-system seam.
#include "platform/os.h"

#include <cpuid.h>

#include <windows.h>
#include <mmsystem.h>

#include <new>

namespace orv::os {

static_assert(sizeof(CRITICAL_SECTION) <= 48, "lock storage too small");

Lock::Lock() { InitializeCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(storage_)); }
Lock::~Lock() { DeleteCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(storage_)); }
void Lock::Enter() { EnterCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(storage_)); }
bool Lock::TryEnter() { return TryEnterCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(storage_)) != 0; }
void Lock::Leave() { LeaveCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(storage_)); }

uint32_t CurrentThreadId() { return GetCurrentThreadId(); }
uint32_t CurrentProcessId() { return GetCurrentProcessId(); }
uint32_t MillisecondCount() { return timeGetTime(); }

void SleepMs(uint32_t milliseconds) { Sleep(milliseconds); }
bool IsNtFamily() { return (GetVersion() & 0x80000000u) == 0; }

// HeapCompact gives 0 both on failure and for a heap with no free block at all; only the
// error code tells them apart.
bool CompactHeap() {
    SetLastError(NO_ERROR);
    return HeapCompact(GetProcessHeap(), 0) != 0 || GetLastError() == NO_ERROR;
}

bool ProcessorHasCpuid() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    if (info.dwProcessorType == PROCESSOR_INTEL_386 || info.dwProcessorType == PROCESSOR_INTEL_486) return false;
    return __get_cpuid_max(0, nullptr) != 0;
}


}  // namespace orv::os
