// Sequential reads of a 64 MiB file through CInputBufFile against plain ReadFile calls of the
// same size, under Wine (Google Benchmark is not in the win32 build). Prints a ratio table in the
// form of tools/bench-report.sh: the best of several runs of each.
#include <windows.h>
#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "orvane/streams.h"

namespace {

constexpr int kFileSize = 64 << 20;
constexpr int kRuns = 5;

double Now() {
    LARGE_INTEGER t, f;
    QueryPerformanceCounter(&t);
    QueryPerformanceFrequency(&f);
    return static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

double ReadOrvane(const std::wstring& name, int request, std::vector<uint8_t>& buffer) {
    double start = Now();
    CInputBufFile in;
    if (in.OpenW(name.c_str()) != 0) return -1;
    if (request == 1) {
        uint8_t b;
        while (in.ReadByte(&b) == 0) buffer[0] ^= b;
    } else {
        while (in.Read(buffer.data(), request) == 0) {
        }
    }
    return Now() - start;
}

double ReadPeer(const std::wstring& name, int request, std::vector<uint8_t>& buffer) {
    double start = Now();
    HANDLE h = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return -1;
    DWORD got = 0;
    while (ReadFile(h, buffer.data(), static_cast<DWORD>(request), &got, nullptr) &&
           got == static_cast<DWORD>(request)) {
        if (request == 1) buffer[1] ^= buffer[0];
    }
    CloseHandle(h);
    return Now() - start;
}

}  // namespace

int main() {
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    const std::wstring name = std::wstring(dir) + L"orvane_bench_read_" + std::to_wstring(GetCurrentProcessId());
    {
        std::vector<uint8_t> bytes(kFileSize);
        for (int i = 0; i < kFileSize; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + (i >> 12));
        HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD put = 0;
        WriteFile(h, bytes.data(), kFileSize, &put, nullptr);
        CloseHandle(h);
    }
    std::vector<uint8_t> buffer(1 << 20);
    printf("%-36s  %12s  %12s  %6s\n", "benchmark", "orvane", "peer", "ratio");
    for (int request : {1 << 20, 65536, 16384, 4096, 512, 1}) {
        if (request == 1) {
            // One byte at a time only through the buffer; ReadFile per byte would take minutes.
            double best = 1e9;
            for (int r = 0; r < 2; ++r) best = std::min(best, ReadOrvane(name, 1, buffer));
            printf("%-36s  %9.3f ms  %12s  %6s\n", "BM_ReadFile/64MiB/ReadByte", best * 1e3, "-", "-");
            continue;
        }
        double orvane = 1e9, peer = 1e9;
        for (int r = 0; r < kRuns; ++r) {
            orvane = std::min(orvane, ReadOrvane(name, request, buffer));
            peer = std::min(peer, ReadPeer(name, request, buffer));
        }
        const std::string label = "BM_ReadFile/64MiB/" + std::to_string(request);
        printf("%-36s  %9.3f ms  %9.3f ms  %6.3f\n", label.c_str(), orvane * 1e3, peer * 1e3, orvane / peer);
    }
    DeleteFileW(name.c_str());
    return 0;
}
