// Mirroring in place: a rectangle reversed left to right or top to bottom, its alpha bytes too.
#include <stdint.h>
#include <string.h>

#include "blit/kernels/routine_tables.h"
#include "blit/rotate_surfaces.h"
#include "platform/diag.h"

namespace {

// Filled by ClipFlipArea, so width and height are at least 1 and the area lies within the clip
// rectangle.
struct FlipArea {
    int x, y, width, height;
};

// The rectangle clipped to the clip rectangle; false when it lies wholly outside the surface or
// nothing of it is left.
bool ClipFlipArea(const cSurfaceImplementation& s, int x, int y, int width, int height, FlipArea* out) {
    // Summed in 64 bits, since x + width may pass the int range.
    const int64_t right = int64_t{x} + width, bottom = int64_t{y} + height;
    if (x >= s.width || y >= s.height || right <= 0 || bottom <= 0) return false;
    // With x = -3, width 10 and a clip left of 0 the area runs from 0 to 7: the visible part is
    // mirrored about its own middle, not that of the requested rectangle.
    const int64_t left = x > s.clipLeft ? x : s.clipLeft, top = y > s.clipTop ? y : s.clipTop;
    const int64_t clippedRight = right < s.clipRight ? right : s.clipRight;
    const int64_t clippedBottom = bottom < s.clipBottom ? bottom : s.clipBottom;
    if (clippedRight <= left || clippedBottom <= top) return false;
    *out = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(clippedRight - left),
            static_cast<int>(clippedBottom - top)};
    return true;
}

// Exchanges rows top to bottom through a small buffer.
void SwapRows(const PixelInfo& info, const FlipArea& a) {
    const intptr_t offset = static_cast<intptr_t>(a.x) * info.bytesPerPixel;
    const size_t bytes = static_cast<size_t>(a.width) * static_cast<size_t>(info.bytesPerPixel);
    // The two rows move towards each other and stop before they meet, so the middle row of an odd
    // height stays put.
    for (int top = a.y, bottom = a.y + a.height - 1; top < bottom; ++top, --bottom) {
        uint8_t* p = info.firstRow + static_cast<intptr_t>(top) * info.rowStep + offset;
        uint8_t* q = info.firstRow + static_cast<intptr_t>(bottom) * info.rowStep + offset;
        uint8_t held[256];
        // A row of 600 bytes goes in pieces of 256, 256 and 88, so no row length needs an
        // allocation.
        for (size_t done = 0; done < bytes; done += sizeof held) {
            const size_t n = bytes - done < sizeof held ? bytes - done : sizeof held;
            memcpy(held, p + done, n);
            memcpy(p + done, q + done, n);
            memcpy(q + done, held, n);
        }
    }
}

}  // namespace

BOOL cSurfaceImplementation::FlipHorizontal(int x, int y, int w, int h) {
    FlipArea a;
    if (!ClipFlipArea(*this, x, y, w, h, &a))
        return ORV_REFUSE(kBlit, "FlipHorizontal: area %dx%d at (%d,%d) misses the %dx%d surface", w, h, x, y, width,
                          height);
    // One column is its own mirror image, so this succeeds before the compression, routine and
    // lock checks.
    if (a.width == 1) return 1;
    // Compressed images cannot be mirrored (their slot refuses): their bytes are not rows of pixels.
    if (IsCompressed()) return ORV_REFUSE(kBlit, "FlipHorizontal: surface is compressed");
    if (!routines || !routines->mirror) return ORV_REFUSE(kBlit, "FlipHorizontal: no mirroring routine");
    if (!Lock()) return ORV_REFUSE(kBlit, "FlipHorizontal: cannot lock the surface");
    routines->mirror(this, a.x, a.y, rowStep, a.width, a.height);
    if (alphaBase) {
        // The alpha plane is mirrored over the same area as an 8-bit surface with its own row
        // step, which keeps each alpha byte with its pixel.
        const PixelInfo alpha = orv::AlphaPlaneInfo(*this);
        orv::kFormat8Routines.mirror(&alpha, a.x, a.y, alpha.rowStep, a.width, a.height);
    }
    Unlock();
    return 1;
}

BOOL cSurfaceImplementation::FlipVertical(int x, int y, int w, int h) {
    FlipArea a;
    if (!ClipFlipArea(*this, x, y, w, h, &a))
        return ORV_REFUSE(kBlit, "FlipVertical: area %dx%d at (%d,%d) misses the %dx%d surface", w, h, x, y, width,
                          height);
    if (a.height == 1) return 1;
    if (IsCompressed()) return ORV_REFUSE(kBlit, "FlipVertical: surface is compressed");
    if (!Lock()) return ORV_REFUSE(kBlit, "FlipVertical: cannot lock the surface");

    // Whole rows change places byte for byte, so unlike the horizontal flip this needs no routine
    // for the depth.
    SwapRows(*this, a);
    if (alphaBase) SwapRows(orv::AlphaPlaneInfo(*this), a);
    Unlock();
    return 1;
}
