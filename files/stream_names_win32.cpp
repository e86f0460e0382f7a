// Name copies and conversions for the streams and the raw file functions.
#include "files/stream_names_win32.h"

#include "orvane/wide.h"

#include <stdlib.h>
#include <string.h>
#include <wchar.h>

namespace orv::files {

// Makes C-heap copies of file names and converts them between ANSI and UTF-16. The conversions ask
// for the code page at each call, so a later SetAnsiCodePage affects new conversions but not names
// already stored. StreamNameA and StreamNameW fill the caller's pointer on first use and return
// that same block afterwards.
UINT NameCodePage() { return static_cast<UINT>(GetAnsiCodePage()); }

wchar_t* AnsiToWideName(const char* name) {
    if (!name) return nullptr;
    size_t n = strlen(name);
    wchar_t* wide = static_cast<wchar_t*>(calloc(n + 1, sizeof(wchar_t)));
    if (!wide) return nullptr;
    // The explicit length means no terminator is converted; the extra zeroed unit from calloc
    // supplies it. A failed conversion yields an empty string, not null.
    if (n > 0 && MultiByteToWideChar(NameCodePage(), 0, name, static_cast<int>(n), wide, static_cast<int>(n)) == 0)
        wide[0] = 0;
    return wide;
}

char* CopyName(const char* name) {
    if (!name) return nullptr;
    size_t n = strlen(name) + 1;
    char* copy = static_cast<char*>(malloc(n));
    if (copy) memcpy(copy, name, n);
    return copy;
}

wchar_t* CopyNameW(const wchar_t* name) {
    if (!name) return nullptr;
    size_t n = (wcslen(name) + 1) * sizeof(wchar_t);
    wchar_t* copy = static_cast<wchar_t*>(malloc(n));
    if (copy) memcpy(copy, name, n);
    return copy;
}

const char* StreamNameA(char** nameA, const wchar_t* nameW) {
    // A name already built is returned as is, even if nameW has changed since.
    if (*nameA || !nameW) return *nameA;
    size_t wideLength = wcslen(nameW);
    int ansiLength =
        WideCharToMultiByte(NameCodePage(), 0, nameW, static_cast<int>(wideLength), nullptr, 0, nullptr, nullptr);
    if (ansiLength < 0) ansiLength = 0;
    // The 3 covers a one-byte zero after the ANSI text and a two-byte zero after the UTF-16 copy.
    // For "ab" in a single-byte code page that is 2 + 4 + 3 = 9 bytes, with the UTF-16 copy at
    // offset 3, so it can lie unaligned.
    size_t total = static_cast<size_t>(ansiLength) + 2 * wideLength + 3;
    char* combined = static_cast<char*>(calloc(total, 1));
    if (!combined) return nullptr;
    if (ansiLength > 0)
        WideCharToMultiByte(NameCodePage(), 0, nameW, static_cast<int>(wideLength), combined, ansiLength, nullptr,
                            nullptr);
    memcpy(combined + ansiLength + 1, nameW, 2 * wideLength);
    *nameA = combined;
    return combined;
}

const wchar_t* StreamNameW(wchar_t** nameW, const char* nameA) {
    if (*nameW || !nameA) return *nameW;
    *nameW = AnsiToWideName(nameA);
    return *nameW;
}

}  // namespace orv::files
