// Libraries and string resources through the wide-character layer.
#include <stdlib.h>

#include "files/wide_layer.h"

using namespace orv::wide;

extern "C" HMODULE ORVANE_CDECL LoadLibraryU(const OrvChar16* name) {
    if (UseWideApi()) return LoadLibraryW(name);
    AnsiName ansi(name);
    if (ansi.inexact()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return LoadLibraryA(ansi.get());
}

// A string that is not there reads as "" on both paths. A max of 0 on the UTF-16 path keeps the
// system's meaning (a pointer to the resource text is stored).
extern "C" int ORVANE_CDECL LoadStringU(HINSTANCE module, UINT id, OrvChar16* buffer, int max) {
    if (buffer && max > 0) buffer[0] = 0;
    if (UseWideApi()) return LoadStringW(module, id, buffer, max);
    if (!buffer || max <= 0) return 0;
    AnsiText loaded(static_cast<char*>(calloc(static_cast<size_t>(max) + 1, 1)));
    if (!loaded) return 0;
    // At most max - 1 bytes come back, and no byte yields more than one unit, so the text with its
    // NUL fits the caller's max units.
    LoadStringA(module, id, loaded.get(), max);
    int units = MultiByteToWideChar(CP_ACP, 0, loaded.get(), -1, buffer, max);
    if (units == 0) {
        buffer[0] = 0;
        return 0;
    }
    return units - 1;
}
