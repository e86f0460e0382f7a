// Shared helpers of the stream and compression tests: test data and, under Windows, real files
// in a directory of the test process's own.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "orvane/streams.h"

namespace stream_test {

// Bytes that differ from their neighbours and from a shifted copy of themselves.
inline std::vector<uint8_t> Pattern(size_t n, uint32_t seed = 1) {
    std::vector<uint8_t> v(n);
    uint32_t x = seed * 2654435761u + 12345u;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        v[i] = static_cast<uint8_t>((x >> 16) ^ i);
    }
    return v;
}

// Text-like bytes: words from a small vocabulary, so that deflate has work to do.
inline std::vector<uint8_t> Text(size_t n, uint32_t seed = 7) {
    static const char* const kWords[] = {"stream ", "buffer ", "sprite ", "window ", "palette ", "surface ",
                                         "the ",    "of ",     "and ",    "\n",      "frame ",   "sound "};
    std::vector<uint8_t> v;
    v.reserve(n);
    uint32_t x = seed;
    while (v.size() < n) {
        x = x * 1103515245u + 12345u;
        for (const char* w = kWords[(x >> 16) % 12]; *w && v.size() < n; ++w) v.push_back(static_cast<uint8_t>(*w));
    }
    return v;
}

// All the bytes of a memory output stream.
inline std::vector<uint8_t> Contents(const COutputMemFile& out) {
    return std::vector<uint8_t>(out.base, out.base + out.size);
}

}  // namespace stream_test

#if defined(_WIN32)
#include <windows.h>

namespace stream_test {

// A directory of this process under the system's temporary directory, removed with its files.
class TempDir {
public:
    TempDir() {
        wchar_t base[MAX_PATH];
        GetTempPathW(MAX_PATH, base);
        path_ = std::wstring(base) + L"orvane_streams_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                std::to_wstring(counter_++);
        CreateDirectoryW(path_.c_str(), nullptr);
    }
    ~TempDir() {
        for (const auto& f : files_) DeleteFileW(f.c_str());
        RemoveDirectoryW(path_.c_str());
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The full name of a file in the directory (removed at the end).
    std::wstring Name(const std::wstring& leaf) {
        std::wstring full = path_ + L"\\" + leaf;
        files_.push_back(full);
        return full;
    }
    // Writes bytes to a new file and returns its full name.
    std::wstring Write(const std::wstring& leaf, const std::vector<uint8_t>& bytes) {
        std::wstring full = Name(leaf);
        HANDLE h = CreateFileW(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD put = 0;
        if (!bytes.empty()) WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
        CloseHandle(h);
        return full;
    }

private:
    static inline int counter_ = 0;
    std::wstring path_;
    std::vector<std::wstring> files_;
};

inline std::vector<uint8_t> ReadWholeFile(const std::wstring& name) {
    std::vector<uint8_t> bytes;
    HANDLE h = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return bytes;
    bytes.resize(GetFileSize(h, nullptr));
    DWORD got = 0;
    if (!bytes.empty()) ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    bytes.resize(got);
    CloseHandle(h);
    return bytes;
}

inline std::string Narrow(const std::wstring& s) {
    int n = WideCharToMultiByte(CP_ACP, 0, s.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_ACP, 0, s.c_str(), -1, &out[0], n, nullptr, nullptr);
    return out;
}

}  // namespace stream_test
#endif
