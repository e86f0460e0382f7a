// Inside the wide-character layer: its two library-wide values, the conversions the wrappers share,
// and the wrappers that are not exported.
#pragma once

#include "orvane/wide.h"

namespace orv::wide {

// Whether the wrappers take the system's UTF-16 calls.
bool UseWideApi();
void SetUseWideApi(bool on);
// ORV_CONVERSION_CODE_PAGE becomes the conversion code page; other values stand.
int ResolveCodePage(int codePage);

// Units (or bytes) taken by `strings` NUL-terminated strings, or by all strings up to an empty one
// when strings is 0, the NULs included; never more than `limit`. The dialogs' name lists are such
// runs of strings.
template <typename Char>
int SpanOfStrings(const Char* text, int limit, int strings) {
    int i = 0, seen = 0;
    while (i < limit) {
        int start = i;
        while (i < limit && text[i]) ++i;
        if (i == limit) break;
        ++i;
        ++seen;
        if (strings ? seen == strings : i - 1 == start) break;
    }
    return i;
}

}  // namespace orv::wide

#if defined(_WIN32)
#include <commdlg.h>
#include <cderr.h>

#include <memory>
#include <stdlib.h>

namespace orv::wide {

struct FreeWithC {
    void operator()(void* p) const { free(p); }
};
using AnsiText = std::unique_ptr<char, FreeWithC>;
using WideText = std::unique_ptr<OrvChar16, FreeWithC>;

// `units` UTF-16 units (embedded NULs allowed) into a new zero-filled block of 3 * units + 3 bytes
// (or the text's length and a NUL where that is more).
// With `inexact` given, characters the code page has no exact form for (no best-fit look-alikes)
// set it. Null when memory is short.
char* NewAnsi(const OrvChar16* text, int units, int codePage, bool* inexact = nullptr);
// `bytes` bytes into a new zero-filled block of bytes + 1 units.
OrvChar16* NewWide(const char* text, int bytes, int codePage);
int WideLength(const OrvChar16* text);

// A file or library name for an ANSI call, in the conversion code page. inexact() means that the
// ANSI call would name something else; get() is null for a null name or when memory is short.
class AnsiName {
public:
    explicit AnsiName(const OrvChar16* name);
    const char* get() const { return text_.get(); }
    bool inexact() const { return inexact_; }

private:
    AnsiText text_;
    bool inexact_ = false;
};

}  // namespace orv::wide

// A null text does nothing (FALSE).
BOOL SetDlgItemTextU(HWND dialog, int id, const OrvChar16* text);
// The ANSI path converts the caller's strings (filter, custom filter, file, file title, initial
// directory, title, default extension, template name) for the ANSI call and the result buffers
// back. A hook then sees the ANSI structure, whose non-string fields lie where the UTF-16 one has them.
BOOL GetOpenFileNameU(OPENFILENAMEW* ofn);
BOOL GetSaveFileNameU(OPENFILENAMEW* ofn);
#endif
