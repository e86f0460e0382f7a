// The tile map of what a frame may change.
#include "sprites/sprite_damage.h"

#include <string.h>

namespace orv::sprites {

// Tile counts are rounded up so that a partial tile at the edge is kept: width 100 gives 7
// columns, the last starting at 96. All earlier marks are dropped.
void DamageMap::Reset(int width, int height) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    columns_ = (width_ + (1 << kTileShift) - 1) >> kTileShift;
    rows_ = (height_ + (1 << kTileShift) - 1) >> kTileShift;
    tiles_.assign(size_t(columns_) * size_t(rows_), 0);
    marked_ = {};
}

// Clips the area to the surface and gives the first and last tile, both inclusive. Because of the
// -1, an area from 16 to 32 touches tile 1 only. On false the outputs are not set.
bool DamageMap::TileSpan(const RECT& area, int& x0, int& y0, int& x1, int& y1) const {
    const int left = area.left > 0 ? area.left : 0, top = area.top > 0 ? area.top : 0;
    const int right = area.right < width_ ? area.right : width_, bottom = area.bottom < height_ ? area.bottom : height_;
    if (right <= left || bottom <= top) return false;
    x0 = left >> kTileShift;
    y0 = top >> kTileShift;
    x1 = (right - 1) >> kTileShift;
    y1 = (bottom - 1) >> kTileShift;
    return true;
}

void DamageMap::Mark(const RECT& r) {
    int x0, y0, x1, y1;
    if (!TileSpan(r, x0, y0, x1, y1)) return;
    for (int ty = y0; ty <= y1; ++ty)
        memset(&tiles_[size_t(ty) * size_t(columns_) + size_t(x0)], 1, size_t(x1 - x0 + 1));
    const RECT tiles = {x0 << kTileShift, y0 << kTileShift, (x1 + 1) << kTileShift, (y1 + 1) << kTileShift};
    // Empty bounds mean that this is the first mark since Reset; joining them would wrongly pull
    // in the corner at 0, 0.
    if (marked_.right <= marked_.left) {
        marked_ = tiles;
    } else {
        if (tiles.left < marked_.left) marked_.left = tiles.left;
        if (tiles.top < marked_.top) marked_.top = tiles.top;
        if (tiles.right > marked_.right) marked_.right = tiles.right;
        if (tiles.bottom > marked_.bottom) marked_.bottom = tiles.bottom;
    }
}

// The span may hold at most 64 tiles, which ForEachRect checks before calling.
uint64_t DamageMap::Row(int ty, int x0, int x1) const {
    const uint8_t* row = &tiles_[size_t(ty) * size_t(columns_)];
    uint64_t bits = 0;
    for (int x = x0; x <= x1; ++x) bits |= uint64_t{row[x]} << (x - x0);
    return bits;
}

// Misses rejects areas away from all marks without reading tiles.
bool DamageMap::Any(const RECT& area) const {
    int x0, y0, x1, y1;
    if (!TileSpan(area, x0, y0, x1, y1) || Misses(area)) return false;
    for (int ty = y0; ty <= y1; ++ty) {
        const uint8_t* row = &tiles_[size_t(ty) * size_t(columns_)];
        for (int x = x0; x <= x1; ++x)
            if (row[x]) return true;
    }
    return false;
}

// An area reaching past the surface is not covered; an empty one within it is.
bool DamageMap::Covers(const RECT& area) const {
    int x0, y0, x1, y1;
    if (area.left < 0 || area.top < 0 || area.right > width_ || area.bottom > height_) return false;
    if (!TileSpan(area, x0, y0, x1, y1)) return true;
    for (int ty = y0; ty <= y1; ++ty) {
        const uint8_t* row = &tiles_[size_t(ty) * size_t(columns_)];
        for (int x = x0; x <= x1; ++x)
            if (!row[x]) return false;
    }
    return true;
}

}  // namespace orv::sprites
