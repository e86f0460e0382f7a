// The diagnostic channel on Windows: the setting from the process environment (as it stands
// now, not the C library's copy made at start), lines to OutputDebugStringA, which debuggers
// show, and Wine under WINEDEBUG=+debugstr.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "orvane/wide.h"
#include "platform/diag.h"

namespace orv::diag {

namespace {

bool Exists(const OrvChar16* path) {
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileU(path, &found);
    if (find == INVALID_HANDLE_VALUE) return false;
    FindClose(find);
    return true;
}

}  // namespace

const char* ReadSetting(char* room, int size) {
    DWORD n = GetEnvironmentVariableA("ORVANE_DEBUG", room, static_cast<DWORD>(size));
    if (n == 0 || n >= static_cast<DWORD>(size)) return "";
    return room;
}

void WriteLine(const char* line) { OutputDebugStringA(line); }

FileTrouble::FileTrouble(const void* utf16Path, bool creating) {
    const auto* path = static_cast<const OrvChar16*>(utf16Path);
    strcpy(text_, "it cannot be opened");
    if (!path || !path[0]) {
        strcpy(text_, "the name is empty");
        return;
    }
    if (Exists(path)) {
        strcpy(text_, creating ? "it exists but cannot be replaced (read-only, in use, or a folder)"
                               : "it exists but cannot be opened (in use, a folder, or not permitted)");
        return;
    }
    // The folder part: everything before the last separator, unless that is a drive's root.
    size_t length = wcslen(path), cut = length;
    while (cut > 0 && path[cut - 1] != L'\\' && path[cut - 1] != L'/') --cut;
    const bool root = cut == 0 || (cut == 3 && path[1] == L':') || cut == 1;
    if (!root) {
        auto* folder = static_cast<OrvChar16*>(malloc(cut * sizeof(OrvChar16)));
        if (folder) {
            memcpy(folder, path, (cut - 1) * sizeof(OrvChar16));
            folder[cut - 1] = 0;
            const bool there = Exists(folder);
            if (!there) snprintf(text_, sizeof text_, "the folder '%s' does not exist", Text16(folder).c_str());
            free(folder);
            if (!there) return;
        }
    }
    strcpy(text_, creating ? "it cannot be created there (not permitted, or the disk is read-only)" : "no such file");
}

}  // namespace orv::diag
