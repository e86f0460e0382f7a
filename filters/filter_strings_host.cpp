// The encoding conversions of the filter entries on the host, which has no code pages: ANSI
// text is taken as Latin-1, and UTF-16 units above 0xFF become '?'.
#include <stdlib.h>

#include "filters/filter_strings.h"

namespace orv::filters {

int WideToAnsiInto(const OrvChar16* text, int units, char* dst, int room) {
    if (room < 1) return 0;
    int n = 0;
    for (; n < units && n < room - 1; ++n) dst[n] = text[n] <= 0xFF ? static_cast<char>(text[n]) : '?';
    dst[n] = 0;
    return n;
}

int AnsiToWideInto(const char* text, int bytes, OrvChar16* dst, int room) {
    if (room < 1) return 0;
    int n = 0;
    for (; n < bytes && n < room - 1; ++n) dst[n] = static_cast<unsigned char>(text[n]);
    dst[n] = 0;
    return n;
}

OrvChar16* NewWideArgument(const char* text) { return NewWideString(text); }

}  // namespace orv::filters
