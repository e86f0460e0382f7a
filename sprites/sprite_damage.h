// The part of the work surface a frame may change, kept as a map of 16 x 16 tiles. A retained
// sprite repainted only because a neighbour changed needs repainting only there: outside it the
// work surface already shows it over exactly what it would be painted over. The map may hold more
// than the changed pixels (whole tiles), never less.
#pragma once

#include <stdint.h>

#include <vector>

#include "orvane/sprites.h"

namespace orv::sprites {

class DamageMap {
public:
    static constexpr int kTileShift = 4;

    // An empty map for a surface of this size.
    void Reset(int width, int height);
    void Mark(const RECT& r);
    // Calls f(rect) for disjoint rectangles that together cover area ∩ map, in bands from the
    // top. False (and no call) when the area is too wide for one pass over its tiles.
    template <class F>
    bool ForEachRect(const RECT& area, F f) const;
    bool Any(const RECT& area) const;
    // Whether the area lies wholly in the map.
    bool Covers(const RECT& area) const;

private:
    // The tiles of a row within [x0, x1] as bits from x0.
    uint64_t Row(int ty, int x0, int x1) const;
    bool TileSpan(const RECT& area, int& x0, int& y0, int& x1, int& y1) const;

    bool Misses(const RECT& area) const {
        return area.right <= marked_.left || marked_.right <= area.left || area.bottom <= marked_.top ||
               marked_.bottom <= area.top;
    }

    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
    RECT marked_{};  // bounds of what was marked
    std::vector<uint8_t> tiles_;
};

template <class F>
bool DamageMap::ForEachRect(const RECT& area, F f) const {
    int x0, y0, x1, y1;
    if (!TileSpan(area, x0, y0, x1, y1)) return true;
    if (x1 - x0 >= 64) return false;
    if (Misses(area)) return true;
    // Rows of tiles with the same pattern make one band.
    for (int ty = y0; ty <= y1;) {
        const uint64_t bits = Row(ty, x0, x1);
        int end = ty + 1;
        while (end <= y1 && Row(end, x0, x1) == bits) ++end;
        const int top = ty << kTileShift > area.top ? ty << kTileShift : area.top;
        int bottom = end << kTileShift < area.bottom ? end << kTileShift : area.bottom;
        if (bottom > height_) bottom = height_;
        for (int i = 0; i <= x1 - x0;) {
            if (!(bits >> i & 1)) {
                ++i;
                continue;
            }
            int j = i;
            while (j + 1 <= x1 - x0 && (bits >> (j + 1) & 1)) ++j;
            const int left = (x0 + i) << kTileShift > area.left ? (x0 + i) << kTileShift : area.left;
            int right = (x0 + j + 1) << kTileShift < area.right ? (x0 + j + 1) << kTileShift : area.right;
            if (right > width_) right = width_;
            f(RECT{left, top, right, bottom});
            i = j + 1;
        }
        ty = end;
    }
    return true;
}

}  // namespace orv::sprites
