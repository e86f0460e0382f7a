// The diagnostic channel on Windows: the setting from the process environment (as it stands
// now, not the C library's copy made at start), lines to OutputDebugStringA, which debuggers
// show, and Wine under WINEDEBUG=+debugstr.
#include <windows.h>

#include "platform/diag.h"

namespace orv::diag {

const char* ReadSetting(char* room, int size) {
    DWORD n = GetEnvironmentVariableA("ORVANE_DEBUG", room, static_cast<DWORD>(size));
    if (n == 0 || n >= static_cast<DWORD>(size)) return "";
    return room;
}

void WriteLine(const char* line) { OutputDebugStringA(line); }

}  // namespace orv::diag
