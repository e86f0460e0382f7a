// The encoding conversions of the filter entries through the system.
#include <windows.h>

#include <stdlib.h>

#include "filters/filter_strings.h"
#include "orvane/wide.h"

namespace orv::filters {

int WideToAnsiInto(const OrvChar16* text, int units, char* dst, int room) {
    if (room < 1) return 0;
    int got = units > 0 ? WideCharToMultiByte(CP_ACP, 0, text, units, dst, room - 1, nullptr, nullptr) : 0;
    dst[got] = 0;
    return got;
}

int AnsiToWideInto(const char* text, int bytes, OrvChar16* dst, int room) {
    if (room < 1) return 0;
    int got = bytes > 0 ? MultiByteToWideChar(CP_ACP, 0, text, bytes, dst, room - 1) : 0;
    dst[got] = 0;
    return got;
}

// AnsiToWide allocates from the C heap, so the caller frees this with free like the others.
OrvChar16* NewWideArgument(const char* text) { return text ? AnsiToWide(text, ORV_CONVERSION_CODE_PAGE) : nullptr; }

}  // namespace orv::filters
