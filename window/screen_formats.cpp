// The screen formats an application may run in: a fixed list, the same on every system.
#include <string.h>

#include "orvane/window.h"

namespace {

// Bits per pixel, depth and application format code. The last entry repeats the first, and
// callers see four.
const ScreenFormat kScreenFormats[] = {
    {8, 8, 3, {0, 0, 0, 0, 0}},
    {16, 15, 6, {0, 0, 0, 0, 0}},
    {24, 24, 4, {0, 0, 0, 0, 0}},
    {8, 8, 3, {0, 0, 0, 0, 0}},
};

}  // namespace

extern "C" int ORVANE_CDECL EnumScreenFormats(ScreenFormat* formats, int maximum, int) {
    if (!formats || maximum <= 0) return 0;
    const int total = static_cast<int>(sizeof kScreenFormats / sizeof kScreenFormats[0]);
    const int count = maximum < total ? maximum : total;
    memcpy(formats, kScreenFormats, sizeof(ScreenFormat) * static_cast<size_t>(count));
    return count;
}
