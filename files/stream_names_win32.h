// File names of the streams and the raw file functions: owned copies, the conversions of the
// ANSI entry points, and the combined ANSI name of a stream opened by its UTF-16 name.
#pragma once

#include <windows.h>

namespace orv::files {

// The code page of every ANSI <-> UTF-16 name conversion here (the system ANSI code page until
// the library's conversion code page takes over).
UINT NameCodePage();

// New zero-terminated strings from the C heap, or null (also for a null argument).
wchar_t* AnsiToWideName(const char* name);
char* CopyName(const char* name);
wchar_t* CopyNameW(const wchar_t* name);

// The ANSI name of a stream: *nameA, else built once from nameW as the ANSI conversion, its
// zero, then a copy of the UTF-16 name and its zero, so that a consumer knowing only the ANSI
// name finds the exact UTF-16 name behind it. Null without a name.
const char* StreamNameA(char** nameA, const wchar_t* nameW);
// The UTF-16 name: *nameW, else converted once from nameA. Null without a name.
const wchar_t* StreamNameW(wchar_t** nameW, const char* nameA);

}  // namespace orv::files
