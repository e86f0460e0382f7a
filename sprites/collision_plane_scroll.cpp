// Scrolling the planes: whole bytes move, the rest of the shift goes into the origin, and the
// caller learns which strips came into view.
#include <string.h>

#include "sprites/collision_planes.h"

namespace orv::planes {
namespace {

LONG Saturated(int64_t v) { return v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : static_cast<LONG>(v)); }

// Moves a plane's bytes by -columns bytes and +rows rows; what no byte moves into keeps its old
// contents. A shift of the whole plane or more moves nothing: everything comes into view.
void MovePlane(uint8_t* plane, int stride, int planeRows, int64_t columns, int64_t rows) {
    const int64_t bytes = stride - (columns < 0 ? -columns : columns);
    const int64_t moved = planeRows - (rows < 0 ? -rows : rows);
    if (bytes <= 0 || moved <= 0) return;
    const int64_t from = columns > 0 ? columns : 0, to = columns > 0 ? 0 : -columns;
    auto move = [&](int64_t row) {
        memmove(plane + (row + rows) * stride + to, plane + row * stride + from, static_cast<size_t>(bytes));
    };
    // Rows moving down go bottom first, so that no source row is overwritten before it moves.
    const int64_t first = rows > 0 ? 0 : -rows;
    if (rows > 0) {
        for (int64_t row = first + moved - 1; row >= first; --row) move(row);
    } else {
        for (int64_t row = first; row < first + moved; ++row) move(row);
    }
}

}  // namespace
}  // namespace orv::planes

using namespace orv::planes;

int ORVANE_CDECL ScrollPlanes(WindowContext* window, int dx, int dy, RECT* horizontalStrip, RECT* verticalStrip) {
    if (!window || !window->planeBuffer) return 0;
    if (!horizontalStrip && !verticalStrip) {
        window->planeOriginX = dx;
        window->planeOriginY = dy;
        return 0;
    }
    const int64_t shift = int64_t{window->planeOriginX} - dx;
    const int64_t columns = shift >> 3;  // rounds toward minus infinity
    window->planeOriginX = static_cast<int32_t>(shift - 8 * columns);
    if (columns == 0 && dy == 0) return 0;

    const int64_t l = window->planeLeft, t = window->planeTop, r = window->planeRight, b = window->planeBottom;
    RECT h = {static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(r), static_cast<LONG>(b)}, v = h;
    if (columns > 0)
        h.left = Saturated(r - 8 * columns - 7);
    else
        h.right = Saturated(l + 8 * ((1 - columns) & ~int64_t{1}) + 15);
    if (dy < 0) v.top = Saturated(b + dy);
    if (dy > 0) v.bottom = Saturated(t - 1 + dy);
    if (horizontalStrip) *horizontalStrip = h;
    if (verticalStrip) *verticalStrip = v;

    const PlaneView g = PlaneGeometry(window);
    if (window->obstacleOffset >= 0)
        MovePlane(window->planeBuffer + window->obstacleOffset, g.stride, g.rows, columns, dy);
    if (window->platformOffset >= 0 && window->platformOffset != window->obstacleOffset)
        MovePlane(window->planeBuffer + window->platformOffset, g.stride, g.rows, columns, dy);
    return 1;
}
