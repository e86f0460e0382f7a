// CFillMosaic: a tile surface repeated over the rectangle, copied piece by piece with Blit.
#include <new>

#include "orvane/fills.h"
#include "orvane/surface.h"
#include "platform/vtable_export.h"
#include "drawing/fill_clip.h"

ORVANE_EXPORT_VTABLE(CFillMosaic, "_ZTV11CFillMosaic");

CFillMosaic::CFillMosaic(cSurfaceObject* t, int x, int y) : tile(t), offsetX(x), offsetY(y) {}
CFillMosaic::CFillMosaic(const CFillMosaic& other)
    : CFillData(other), tile(other.tile), offsetX(other.offsetX), offsetY(other.offsetY) {}
CFillMosaic::~CFillMosaic() {}

CFillMosaic& CFillMosaic::operator=(const CFillMosaic& other) {
    tile = other.tile;
    offsetX = other.offsetX;
    offsetY = other.offsetY;
    return *this;
}

CFillData* CFillMosaic::DeletingDestructor(unsigned flags) {
    // Qualified: slot 0 stands in for a virtual destructor, so this type's own one is meant.
    this->CFillMosaic::~CFillMosaic();
    if (flags & 1) ::operator delete(this);
    return this;
}

uint32_t CFillMosaic::SetOffset(int x, int y) {
    offsetX = x;
    offsetY = y;
    return (static_cast<uint32_t>(y) << 16) + (static_cast<uint32_t>(x) & 0xFFFF);
}

namespace {

// The remainder in 0..n-1, also for a negative value.
int64_t Wrap(int64_t value, int64_t n) {
    const int64_t r = value % n;
    return r < 0 ? r + n : r;
}

int64_t Min(int64_t a, int64_t b) { return a < b ? a : b; }

}  // namespace

BOOL CFillMosaic::Fill(cSurfaceObject* surface, int left, int top, int right, int bottom, BOOL) {
    if (!tile) return 0;
    const int64_t tw = tile->implementation->width, th = tile->implementation->height;
    // An empty tile has nothing to repeat (and would divide by zero).
    if (tw < 1 || th < 1 || !surface) return 0;
    // Only the visible part is tiled: every point keeps its tile pixel, so the result is the same
    // and the work stays bounded however large the rectangle.
    const orv::LogicalBox box = orv::Intersect({left, top, right, bottom}, orv::LogicalClip(surface));
    if (box.Empty()) return 1;
    const int64_t gx = Wrap(int64_t{offsetX} + box.left, tw), gy = Wrap(int64_t{offsetY} + box.top, th);
    const int64_t fw = Min(box.right - box.left, tw - gx), fh = Min(box.bottom - box.top, th - gy);

    cSurfaceImplementation* from = tile->implementation;
    auto piece = [&](int64_t x, int64_t y, int64_t sx, int64_t sy, int64_t w, int64_t h) {
        from->Blit(surface->implementation, static_cast<int>(x - surface->originX),
                   static_cast<int>(y - surface->originY), static_cast<int>(sx), static_cast<int>(sy),
                   static_cast<int>(w), static_cast<int>(h), BLIT_OPAQUE, 0, 0, 0);
    };
    // The corner, the rest of the first column, the rest of the first row, then the columns.
    piece(box.left, box.top, gx, gy, fw, fh);
    for (int64_t y = box.top + fh; y < box.bottom; y += th) piece(box.left, y, gx, 0, fw, Min(th, box.bottom - y));
    for (int64_t x = box.left + fw; x < box.right; x += tw) piece(x, box.top, 0, gy, Min(tw, box.right - x), fh);
    for (int64_t x = box.left + fw; x < box.right; x += tw) {
        for (int64_t y = box.top + fh; y < box.bottom; y += th)
            piece(x, y, 0, 0, Min(tw, box.right - x), Min(th, box.bottom - y));
    }
    return 1;
}
