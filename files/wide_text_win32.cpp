// Conversions between UTF-16 and ANSI code pages shared by the wrappers.
#include <limits.h>
#include <stdint.h>
#include <stdlib.h>
#include <wchar.h>

#include "files/wide_layer.h"

namespace orv::wide {

namespace {

// These code pages take no flags and no default-character report; UTF-8 reports bad input itself.
bool TakesNoFlags(int codePage) {
    return codePage == CP_UTF7 || codePage == CP_UTF8 || codePage == 42 || (codePage >= 50220 && codePage <= 50229) ||
           (codePage >= 57002 && codePage <= 57011);
}

}  // namespace

int WideLength(const OrvChar16* text) {
    size_t n = wcslen(text);
    return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

char* NewAnsi(const OrvChar16* text, int units, int codePage, bool* inexact) {
    if (!text || units < 0 || units > (INT_MAX - 3) / 3) return nullptr;
    int capacity = 3 * units + 3;
    // A few code pages (UTF-7, the ISO-2022 ones, GB18030) can take more than three bytes a unit:
    // such a text gets the room it needs rather than coming out empty.
    int needed = units > 0 ? WideCharToMultiByte(codePage, 0, text, units, nullptr, 0, nullptr, nullptr) : 0;
    if (needed >= capacity && needed < INT_MAX) capacity = needed + 1;
    char* out = static_cast<char*>(calloc(static_cast<size_t>(capacity), 1));
    if (!out || units == 0) return out;
    int room = capacity - 1;  // always leave a terminating NUL
    if (!inexact) {
        WideCharToMultiByte(codePage, 0, text, units, out, room, nullptr, nullptr);
        return out;
    }
    int got;
    if (codePage == CP_UTF8) {
        got = WideCharToMultiByte(codePage, WC_ERR_INVALID_CHARS, text, units, out, room, nullptr, nullptr);
    } else if (TakesNoFlags(codePage)) {
        got = WideCharToMultiByte(codePage, 0, text, units, out, room, nullptr, nullptr);
    } else {
        BOOL usedDefault = FALSE;
        got = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text, units, out, room, nullptr, &usedDefault);
        if (usedDefault) got = 0;
    }
    *inexact = got == 0;
    return out;
}

OrvChar16* NewWide(const char* text, int bytes, int codePage) {
    if (!text || bytes < 0 || static_cast<size_t>(bytes) >= SIZE_MAX / sizeof(OrvChar16)) return nullptr;
    auto* out = static_cast<OrvChar16*>(calloc(static_cast<size_t>(bytes) + 1, sizeof(OrvChar16)));
    if (out && bytes > 0) MultiByteToWideChar(codePage, 0, text, bytes, out, bytes);
    return out;
}

AnsiName::AnsiName(const OrvChar16* name) {
    if (!name) return;
    text_.reset(NewAnsi(name, WideLength(name), ResolveCodePage(ORV_CONVERSION_CODE_PAGE), &inexact_));
}

}  // namespace orv::wide
