// Helpers of the filter tests under Wine: where the test plug-ins are, scratch directories,
// and the code-page conversions the tests compare with.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace filter_test {

// The directory of the test program, with a trailing backslash.
inline std::wstring ProgramDirectory() {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s(path, n);
    // The + 1 keeps the backslash itself. With no backslash in s, npos + 1 wraps to 0 and the
    // result is empty.
    return s.substr(0, s.find_last_of(L'\\') + 1);
}

inline std::wstring ProbeDirectory() { return ProgramDirectory() + L"filter_probes"; }
inline std::wstring ImageDirectory() { return ProgramDirectory() + L"filter_images"; }

inline std::string Narrow(const std::wstring& text, UINT codePage = CP_ACP) {
    // The length -1 makes the count include the terminating null, so "abc" gives n = 4 and a
    // string of 3. A failed conversion gives 0 and an empty result.
    int n = WideCharToMultiByte(codePage, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    // The second call writes n units, the last of them the null, which lands on the string's own
    // terminator.
    if (n > 1) WideCharToMultiByte(codePage, 0, text.c_str(), -1, &out[0], n, nullptr, nullptr);
    return out;
}

inline std::wstring Widen(const std::string& text, UINT codePage = CP_ACP) {
    int n = MultiByteToWideChar(codePage, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1) MultiByteToWideChar(codePage, 0, text.c_str(), -1, &out[0], n);
    return out;
}

// File names that FindFirstFileW finds for the pattern, in the order it finds them.
inline std::vector<std::wstring> FoundNames(const std::wstring& directory, const wchar_t* pattern) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((directory + L"\\" + pattern).c_str(), &found);
    // No match gives an empty list, and an invalid handle must not reach FindClose.
    if (find == INVALID_HANDLE_VALUE) return names;
    // FindFirstFileW has already filled found, so its name is stored before the search moves on.
    do names.push_back(found.cFileName);
    while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
}

// A fresh directory under the temporary directory, removed with everything in it at the end.
class ScratchDirectory {
public:
    explicit ScratchDirectory(const std::wstring& name) {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // GetTempPathW ends its result with a backslash, so the name follows directly. The process
        // ID keeps test programs that run at the same time apart.
        path_ = std::wstring(temp) + name + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(path_.c_str(), nullptr);
    }
    ~ScratchDirectory() {
        // FoundNames closes its search before returning, so no handle of its own holds the
        // directory when RemoveDirectoryW, which takes only an empty directory, runs.
        for (const std::wstring& f : FoundNames(path_, L"*")) {
            if (f != L"." && f != L"..") DeleteFileW((path_ + L"\\" + f).c_str());
        }
        RemoveDirectoryW(path_.c_str());
    }
    // A copy would remove the directory while the other object still uses it.
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::wstring& path() const { return path_; }
    std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }

private:
    std::wstring path_;
};

inline std::vector<unsigned char> ReadWholeFile(const std::wstring& name) {
    std::vector<unsigned char> bytes;
    HANDLE h = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return bytes;
    bytes.resize(GetFileSize(h, nullptr));
    DWORD got = 0;
    if (!bytes.empty()) ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    // Cutting to the bytes read makes a failed read give an empty vector, as a file that cannot be
    // opened does.
    bytes.resize(got);
    CloseHandle(h);
    return bytes;
}

inline bool WriteWholeFile(const std::wstring& name, const void* data, size_t size) {
    HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD wrote = 0;
    BOOL ok = WriteFile(h, data, static_cast<DWORD>(size), &wrote, nullptr);
    CloseHandle(h);
    // A short write counts as a failure too.
    return ok && wrote == size;
}

}  // namespace filter_test
