// Finding out whether the system answers its UTF-16 calls.
#include "files/wide_layer.h"

extern "C" int ORVANE_CDECL InitWideApi(void) {
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    static_assert(sizeof(OSVERSIONINFOW) == 276, "OSVERSIONINFOW");
    bool wide = GetVersionExW(&version) != 0;
    orv::wide::SetUseWideApi(wide);
    return wide;
}
