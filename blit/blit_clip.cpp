#include "blit/blit_clip.h"

namespace orv {

// 64-bit arithmetic: caller values near the ends of the int range must not wrap.
bool ClipBlitRect(const PixelInfo& source, const PixelInfo& destination, BlitRect* r) {
    int64_t dx = r->destX, dy = r->destY, sx = r->srcX, sy = r->srcY, w = r->width, h = r->height;
    // Source bounds, x then y.
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sx + w > source.width) w = source.width - sx;
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    if (sy + h > source.height) h = source.height - sy;
    // Destination clip rectangle, x then y.
    if (dx < destination.clipLeft) {
        int64_t shift = destination.clipLeft - dx;
        w -= shift;
        sx += shift;
        dx = destination.clipLeft;
    }
    if (dx + w > destination.clipRight) w = destination.clipRight - dx;
    if (dy < destination.clipTop) {
        int64_t shift = destination.clipTop - dy;
        h -= shift;
        sy += shift;
        dy = destination.clipTop;
    }
    if (dy + h > destination.clipBottom) h = destination.clipBottom - dy;
    if (w <= 0 || h <= 0) return false;
    // Every value now lies inside one of the two surfaces.
    *r = BlitRect{static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(sx),
                  static_cast<int>(sy), static_cast<int>(w),  static_cast<int>(h)};
    return true;
}

}  // namespace orv
