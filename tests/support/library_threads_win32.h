// The threads of this process that the library started: those whose start address lies inside
// Orvane.dll's image. The sound update timer is such a thread; tests and benchmarks find it here
// to read its CPU time or to hold it back.
#pragma once

#include <windows.h>
#include <tlhelp32.h>

#include <vector>

namespace orvtest {

// Ids of the library's threads that exist now; empty when the DLL is not loaded or the system
// cannot tell a thread's start address.
inline std::vector<DWORD> LibraryThreadIds(const char* dll = "Orvane.dll") {
    std::vector<DWORD> ids;
    auto* base = reinterpret_cast<const uint8_t*>(GetModuleHandleA(dll));
    if (!base) return ids;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const uintptr_t from = reinterpret_cast<uintptr_t>(base), to = from + nt->OptionalHeader.SizeOfImage;
    typedef LONG(WINAPI * QueryThread)(HANDLE, int, void*, ULONG, ULONG*);
    auto query = reinterpret_cast<QueryThread>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationThread")));
    if (!query) return ids;
    const int kStartAddress = 9;  // ThreadQuerySetWin32StartAddress
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return ids;
    THREADENTRY32 e;
    e.dwSize = sizeof e;
    for (BOOL more = Thread32First(snapshot, &e); more; more = Thread32Next(snapshot, &e)) {
        if (e.th32OwnerProcessID != GetCurrentProcessId()) continue;
        HANDLE h = OpenThread(THREAD_QUERY_INFORMATION, FALSE, e.th32ThreadID);
        if (!h) continue;
        uintptr_t start = 0;
        if (query(h, kStartAddress, &start, sizeof start, nullptr) == 0 && start >= from && start < to)
            ids.push_back(e.th32ThreadID);
        CloseHandle(h);
    }
    CloseHandle(snapshot);
    return ids;
}

}  // namespace orvtest
