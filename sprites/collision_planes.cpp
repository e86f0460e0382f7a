// The planes of a window: making and freeing them, their clip and origin, and finding one.
#include <stdlib.h>
#include <string.h>

#include "sprites/collision_planes.h"

namespace orv::planes {
namespace {

// Whole 16-pixel words: the stride is stored in 16 bits.
constexpr int64_t kWidestPlane = 65534 * 8;  // columns: an even stride below 65536

struct Bounds {
    int64_t left, top, right, bottom;
};

bool FitsInt(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

void DropPlanes(WindowContext* w) {
    free(w->planeBuffer);
    w->planeBuffer = nullptr;
    w->obstacleOffset = -1;
    w->platformOffset = -1;
}

// The common part of both creation calls: bounds, clip, origins and the buffer.
int MakePlanes(WindowContext* w, const Bounds& b, int planes) {
    DropPlanes(w);
    const int64_t columns = b.right - b.left + 1, rows = b.bottom - b.top + 1;
    if (columns <= 0 || columns > kWidestPlane || rows < 0) return 0;
    if (!FitsInt(b.left) || !FitsInt(b.right) || !FitsInt(b.top) || !FitsInt(b.bottom)) return 0;
    const int64_t stride = columns / 8, size = stride * rows;
    // Both planes and the spare bytes must stay addressable by int32 offsets.
    if (2 * size + 4 > INT32_MAX) return 0;
    w->planeStride = static_cast<uint16_t>(stride);
    w->planeLeft = static_cast<int32_t>(b.left);
    w->planeRight = static_cast<int32_t>(b.right);
    w->planeTop = static_cast<int32_t>(b.top);
    w->planeBottom = static_cast<int32_t>(b.bottom);
    w->planeClipLeft = w->planeLeft;
    w->planeClipTop = w->planeTop;
    w->planeClipRight = w->planeRight;
    w->planeClipBottom = w->planeBottom;
    w->planeSize = static_cast<int32_t>(size);
    w->planeOriginX = 0;
    w->planeOriginY = 0;
    int64_t total = 0;
    int32_t obstacle = -1, platform = -1;
    if (planes & PLANES_OBSTACLE) {
        obstacle = platform = 0;
        total = size;
    }
    if (planes & PLANES_PLATFORM) {
        platform = static_cast<int32_t>(total);
        total += size;
    }
    if (obstacle < 0 && platform < 0) return 1;
    w->planeBuffer = static_cast<uint8_t*>(calloc(1, static_cast<size_t>(total) + 4));
    if (!w->planeBuffer) return 0;
    w->obstacleOffset = obstacle;
    w->platformOffset = platform;
    return 1;
}

int64_t Larger(int64_t a, int64_t b) { return a > b ? a : b; }

}  // namespace

PlaneView PlaneGeometry(const WindowContext* w) {
    const int64_t rows = int64_t{w->planeBottom} - w->planeTop + 1;
    return {nullptr, w->planeStride * 8, rows > 0 ? static_cast<int>(rows) : 0, w->planeStride};
}

bool FindPlane(const WindowContext* w, int which, PlaneView* out) {
    if (!w || !w->planeBuffer) return false;
    const int32_t offset = which == PLANE_PLATFORM ? w->platformOffset : w->obstacleOffset;
    if (offset < 0) return false;
    *out = PlaneGeometry(w);
    out->bits = w->planeBuffer + offset;
    return true;
}

int PlanesToWrite(const WindowContext* w, int planes, int values, PlaneWrite out[2]) {
    if (!w || !w->planeBuffer) return 0;
    int n = 0;
    const bool obstacle = w->obstacleOffset >= 0 && (planes & PLANES_OBSTACLE);
    if (obstacle) out[n++] = {w->planeBuffer + w->obstacleOffset, (values & PLANES_OBSTACLE) != 0};
    // A platform plane that is the obstacle plane is written once, with the obstacle's value.
    const bool shared = w->platformOffset == w->obstacleOffset;
    if (w->platformOffset >= 0 && (planes & PLANES_PLATFORM) && !(shared && obstacle))
        out[n++] = {w->planeBuffer + w->platformOffset, (values & PLANES_PLATFORM) != 0};
    return n;
}

}  // namespace orv::planes

using namespace orv::planes;

int ORVANE_CDECL CreatePlanes(WindowContext* window, int marginX, int marginY, int planes) {
    if (!window) return 0;
    const int64_t mx = marginX, my = marginY;
    const Bounds b = {-((mx + 15) & ~int64_t{15}), -my, ((window->workWidth + mx + 31) & ~int64_t{15}) - 1,
                      window->workHeight + my - 1};
    return MakePlanes(window, b, planes);
}

int ORVANE_CDECL CreatePlanesRect(WindowContext* window, int left, int top, int right, int bottom, int planes) {
    if (!window) return 0;
    const int64_t l = left;
    // A positive left edge rounds inward: the columns before it are left uncovered, which is safe.
    const Bounds b = {l >= 0 ? (l + 15) & ~int64_t{15} : (l - 15) & ~int64_t{15}, top,
                      ((Larger(right, window->workWidth) + 15) & ~int64_t{15}) - 1,
                      Larger(bottom, window->workHeight) - 1};
    return MakePlanes(window, b, planes);
}

void ORVANE_CDECL FreePlanes(WindowContext* window) {
    if (window) DropPlanes(window);
}

int ORVANE_CDECL SetPlaneClip(WindowContext* window, const RECT* clip) {
    if (!window || !window->planeBuffer) return 0;
    int32_t l = window->planeLeft, t = window->planeTop, r = window->planeRight, b = window->planeBottom;
    if (clip) {
        // Stamping and the point test trust the clip, so it never reaches past the planes.
        l = clip->left > l ? clip->left : l;
        t = clip->top > t ? clip->top : t;
        r = clip->right < r ? clip->right : r;
        b = clip->bottom < b ? clip->bottom : b;
    }
    window->planeClipLeft = l;
    window->planeClipTop = t;
    window->planeClipRight = r;
    window->planeClipBottom = b;
    return 1;
}

int ORVANE_CDECL SetPlaneOrigin(WindowContext* window, int originX, int originY) {
    if (!window || !window->planeBuffer) return 0;
    window->planeOriginX = originX;
    window->planeOriginY = originY;
    return 1;
}
