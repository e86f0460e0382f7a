// Clearing the planes and filling rectangles of them.
#include <string.h>

#include "sprites/collision_planes.h"

namespace orv::planes {

// Sets or clears the pixels first to last, both included, with the lowest bit of a byte as its
// leftmost pixel. Nothing is checked here: the caller passes 0 <= first <= last within the row.
void WriteRowRun(uint8_t* row, int first, int last, bool set) {
    int firstByte = first >> 3, lastByte = last >> 3;
    // For first 3 and last 12, head is 0xF8 in byte 0 and tail is 0x1F in byte 1.
    const uint8_t head = static_cast<uint8_t>(0xFF << (first & 7)),
                  tail = static_cast<uint8_t>(0xFF >> (7 - (last & 7)));
    auto apply = [&](uint8_t& byte, uint8_t bits) { byte = set ? (byte | bits) : (byte & ~bits); };
    // Within one byte both masks must hold, or pixels outside the run would change: 2 to 5 gives
    // 0xFC & 0x3F = 0x3C.
    if (firstByte == lastByte) {
        apply(row[firstByte], head & tail);
        return;
    }
    apply(row[firstByte], head);
    if (lastByte - firstByte > 1) memset(row + firstByte + 1, set ? 0xFF : 0, lastByte - firstByte - 1);
    apply(row[lastByte], tail);
}

}  // namespace orv::planes

using namespace orv::planes;

// Fills each existing plane whole, ignoring the clip; its bit in values chooses ones or zeros.
int ORVANE_CDECL ClearPlanes(WindowContext* window, int values) {
    PlaneWrite writes[2];
    const int n = PlanesToWrite(window, PLANES_BOTH, values, writes);
    if (n == 0) return 0;
    for (int i = 0; i < n; ++i)
        memset(writes[i].bits, writes[i].set ? 0xFF : 0, static_cast<size_t>(window->planeSize));
    return 1;
}

// The right and bottom edges are included. Returns 0 when no plane exists or nothing lies inside
// the clip.
int ORVANE_CDECL FillPlaneRect(WindowContext* window, int left, int top, int right, int bottom, int values) {
    PlaneWrite writes[2];
    const int n = PlanesToWrite(window, PLANES_BOTH, values, writes);
    if (n == 0) return 0;
    const PlaneView g = PlaneGeometry(window);
    // Clipping comes before the narrowing to int and the row addressing, since WriteRowRun checks
    // no bounds.
    const Span columns = Intersect({PlaneColumn(window, left), PlaneColumn(window, right)}, ClipColumns(window, g));
    const Span rows = Intersect({PlaneRow(window, top), PlaneRow(window, bottom)}, ClipRows(window, g));
    if (columns.Empty() || rows.Empty()) return 0;
    for (int i = 0; i < n; ++i) {
        for (int64_t y = rows.first; y <= rows.last; ++y)
            WriteRowRun(writes[i].bits + y * g.stride, static_cast<int>(columns.first), static_cast<int>(columns.last),
                        writes[i].set);
    }
    return 1;
}
