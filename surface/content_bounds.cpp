// The bounding box of what a surface shows, and cropping a surface to it.
#include "blit/scoped_surfaces.h"
#include "orvane/surface.h"
#include "surface/pixel_compare.h"
#include "surface/pixel_format.h"
#include "surface/plain_copy.h"

namespace {

// Grows the box (left, top, right, bottom) over every position for which opaque() holds.
template <class Opaque>
void Scan(int width, int height, RECT* box, Opaque opaque) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!opaque(x, y)) continue;
            if (x < box->left) box->left = x;
            if (y < box->top) box->top = y;
            if (x + 1 > box->right) box->right = x + 1;
            if (y + 1 > box->bottom) box->bottom = y + 1;
        }
    }
}

// Whether a stored pixel differs from the transparent value. A 32-bit pixel's fourth byte is no
// part of its value (bitmaps often load with 255 there), as for the blit's colour key.
bool Shows(const PixelInfo* s, const uint8_t* p) {
    if (s->bytesPerPixel == 4) return orv::Format32::Load(p) != (s->transparentPixel & orv::Format32::kValueMask);
    return orv::IsOpaquePixel(s, p);
}

}  // namespace

BOOL cSurfaceImplementation::GetContentBounds(RECT* bounds) {
    if (!bounds || (width <= 2 && height <= 2)) return 0;
    // Nothing shown: the box starts inverted and stays empty.
    RECT box = {width - 1, height - 1, 1, 1};
    if (alphaFirstRow) {
        Scan(width, height, &box, [&](int x, int y) { return alphaFirstRow[y * alphaRowStep + x] != 0; });
    } else if (IsCompressed()) {
        orv::TemporarySurface plain(orv::PlainCopy(this));
        return plain ? plain->GetContentBounds(bounds) : 0;
    } else {
        if (!Lock()) return 0;
        Scan(width, height, &box,
             [&](int x, int y) { return Shows(this, firstRow + y * rowStep + x * bytesPerPixel); });
        Unlock();
    }
    *bounds = box;
    return 1;
}

BOOL cSurfaceObject::GetContentBounds(RECT* bounds) { return implementation->GetContentBounds(bounds); }

BOOL cSurfaceObject::CropToContent(RECT* bounds) {
    RECT box;
    if (!implementation->GetContentBounds(&box)) return 0;
    if (bounds) *bounds = box;
    int w = box.right - box.left, h = box.bottom - box.top;
    if (w <= 0 || h <= 0 || (w >= implementation->width && h >= implementation->height)) return 0;
    cSurfaceImplementation* cropped = implementation->CreateSimilar(w, h);
    if (!cropped) return 0;
    implementation->Blit(cropped, 0, 0, box.left, box.top, w, h, BLIT_OPAQUE, 0, 0, BLIT_COPYALPHA);
    SetImplementation(this, cropped);
    return 1;
}

BOOL cSurfaceObject::CropToContent() { return CropToContent(nullptr); }
