// What the entry routine records about this library and the screen it starts on.
#pragma once

#include <windows.h>

namespace orv {

HMODULE LibraryModule();
const wchar_t* LibraryFileName();

// Application format code of the screen (2, 3, 4, 6, 7 or 8), measured when the library loads.
int ScreenFormatCode();

}  // namespace orv
