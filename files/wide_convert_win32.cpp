// The exported conversions between UTF-16 and ANSI strings.
#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include "files/wide_layer.h"

using namespace orv::wide;

// Converts whole zero-terminated strings between UTF-16 and ANSI into new C-heap blocks, which the
// caller gives back through FreeConvertedString so that the matching free releases them.
extern "C" char* ORVANE_CDECL WideToAnsi(const OrvChar16* text, int codePage) {
    if (!text) return nullptr;
    return NewAnsi(text, WideLength(text), ResolveCodePage(codePage));
}

extern "C" OrvChar16* ORVANE_CDECL AnsiToWide(const char* text, int codePage) {
    if (!text) return nullptr;
    size_t bytes = strlen(text);
    // The converter takes an int length, which a larger size would not fit.
    if (bytes > INT_MAX) return nullptr;
    return NewWide(text, static_cast<int>(bytes), ResolveCodePage(codePage));
}

extern "C" void ORVANE_CDECL FreeConvertedString(void* text) { free(text); }
