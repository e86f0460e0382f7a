// The plug-in entries' strings and string lists in both encodings. Conversions of the entries'
// strings use the system ANSI code page; the loaders' ANSI arguments use the library's
// conversion code page, as every ANSI entry point does.
#pragma once

#include "orvane/types.h"

namespace orv::filters {

// Converts units UTF-16 units into dst, which has room for room bytes (a NUL included); returns
// the bytes written before the NUL.
int WideToAnsiInto(const OrvChar16* text, int units, char* dst, int room);
// Converts bytes bytes into dst, which has room for room units (a NUL included); returns the
// units written before the NUL.
int AnsiToWideInto(const char* text, int bytes, OrvChar16* dst, int room);

int LengthOf(const char* text);
int LengthOf(const OrvChar16* text);

// New strings and lists from the C heap (freed with free), or null when memory is short or the
// input is too large to convert. A list is one block: the pointer array (the last null), then
// the strings.
char* NewAnsiString(const OrvChar16* text);
OrvChar16* NewWideString(const char* text);
OrvChar16* CopyWideString(const OrvChar16* text);
char** NewAnsiList(const OrvChar16* const* list);
OrvChar16** NewWideList(const char* const* list);

// An ANSI argument of a loader in the conversion code page, or null.
OrvChar16* NewWideArgument(const char* text);

}  // namespace orv::filters
