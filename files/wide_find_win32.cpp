// File searches through the wide-character layer.
#include <string.h>

#include "files/wide_layer.h"

using namespace orv::wide;

namespace {

// Runs file searches with UTF-16 patterns and results, whichever form of the system calls is in
// use. With the wide API on, both functions pass straight through. Otherwise the pattern is
// converted to ANSI, the search fills a local ANSI record, and CopyFindData turns that into the
// caller's structure, converting both names in the conversion code page.
template <size_t N>
void NameToWide(WCHAR (&dst)[N], const CHAR (&src)[N], int codePage) {
    memset(dst, 0, sizeof(dst));
    // The scan stops at N - 1 bytes, so a source without a terminator is not overrun and the last
    // unit of dst stays zero: at most 259 bytes of a 260-byte cFileName are read.
    int bytes = static_cast<int>(strnlen(src, N - 1));
    if (bytes > 0) MultiByteToWideChar(codePage, 0, src, bytes, dst, N - 1);
}

void CopyFindData(WIN32_FIND_DATAW* dst, const WIN32_FIND_DATAA& src) {
    dst->dwFileAttributes = src.dwFileAttributes;
    dst->ftCreationTime = src.ftCreationTime;
    dst->ftLastAccessTime = src.ftLastAccessTime;
    dst->ftLastWriteTime = src.ftLastWriteTime;
    dst->nFileSizeHigh = src.nFileSizeHigh;
    dst->nFileSizeLow = src.nFileSizeLow;
    dst->dwReserved0 = src.dwReserved0;
    dst->dwReserved1 = src.dwReserved1;
    int codePage = ResolveCodePage(ORV_CONVERSION_CODE_PAGE);
    NameToWide(dst->cFileName, src.cFileName, codePage);
    NameToWide(dst->cAlternateFileName, src.cAlternateFileName, codePage);
}

}  // namespace

extern "C" HANDLE ORVANE_CDECL FindFirstFileU(const OrvChar16* pattern, WIN32_FIND_DATAW* found) {
    if (!found) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (UseWideApi()) return FindFirstFileW(pattern, found);
    AnsiName ansi(pattern);
    // A substituted character could make the pattern match other files, '?' being a wildcard, so
    // such a pattern reports that nothing was found.
    if (ansi.inexact()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    WIN32_FIND_DATAA data = {};  // some systems leave the reserved fields unwritten
    HANDLE find = FindFirstFileA(ansi.get(), &data);
    // On failure the caller's structure is left untouched.
    if (find != INVALID_HANDLE_VALUE) CopyFindData(found, data);
    return find;
}

extern "C" BOOL ORVANE_CDECL FindNextFileU(HANDLE find, WIN32_FIND_DATAW* found) {
    if (!found) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (UseWideApi()) return FindNextFileW(find, found);
    WIN32_FIND_DATAA data = {};  // some systems leave the reserved fields unwritten
    // Returning at once keeps the system's last error for the caller, such as ERROR_NO_MORE_FILES
    // at the end of the search.
    if (!FindNextFileA(find, &data)) return FALSE;
    CopyFindData(found, data);
    return TRUE;
}
