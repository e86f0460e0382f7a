// BuildCollisionMask: a surface's 1-bit mask, full or platform, from its alpha plane, its pixels
// against the transparent value, or the runs of its compressed form.
#include <stdlib.h>
#include <string.h>

#include "orvane/masks.h"
#include "orvane/surface.h"
#include "masks/collision_mask_rows.h"
#include "masks/mask_bits.h"
#include "surface/pixel_format.h"

namespace orv::masks {
namespace {

// Every stored bit of a pixel takes part: a 32-bit pixel with a non-zero fourth byte differs from
// the transparent value.
template <class F>
uint32_t StoredValue(const uint8_t* p) {
    return F::Load(p);
}
template <>
uint32_t StoredValue<Format32>(const uint8_t* p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

// What a transparent pixel holds: the transparent pixel value, or at 24 bits the three
// components of the transparent colour.
template <class F>
uint32_t TransparentKey(const PixelInfo* s) {
    return s->transparentPixel;
}
template <>
uint32_t TransparentKey<Format24>(const PixelInfo* s) {
    return Format24::FromColour(s->transparentColour);
}

template <class F>
void WritePixelRows(const PixelInfo* s, int width, int height, MaskWriter& out) {
    const uint32_t key = TransparentKey<F>(s);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = s->firstRow + static_cast<intptr_t>(y) * s->rowStep;
        out.StartRow(y);
        for (int x = 0; x < width; ++x)
            if (StoredValue<F>(row + x * F::kBytes) != key) out.Solid(x);
    }
}

void WriteAlphaRows(const PixelInfo* s, int width, int height, MaskWriter& out) {
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = s->alphaFirstRow + static_cast<intptr_t>(y) * s->alphaRowStep;
        out.StartRow(y);
        for (int x = 0; x < width; ++x)
            if (row[x]) out.Solid(x);
    }
}

// False when the pixels could not be read as a mask (an invalid compressed form).
bool WriteRows(cSurfaceImplementation* s, int width, int height, MaskWriter& out) {
    if (s->IsCompressed()) return WriteCompressedMask(s->firstRow, width, height, s->bytesPerPixel, out);
    if (s->alphaFirstRow) {
        WriteAlphaRows(s, width, height, out);
        return true;
    }
    switch (s->depth) {
        case 8:
            WritePixelRows<Format8>(s, width, height, out);
            break;
        case 15:
            WritePixelRows<Format15>(s, width, height, out);
            break;
        case 16:
            WritePixelRows<Format16>(s, width, height, out);
            break;
        case 24:
            WritePixelRows<Format24>(s, width, height, out);
            break;
        case 32:
            WritePixelRows<Format32>(s, width, height, out);
            break;
        default:
            break;  // no pixels the mask can read: every bit stays clear
    }
    return true;
}

}  // namespace
}  // namespace orv::masks

BOOL cSurfaceImplementation::BuildCollisionMask(CollisionMask* mask, uint32_t options) {
    using namespace orv::masks;
    const int w = width > 0 ? width : 0, h = height > 0 ? height : 0;
    const int stride = MaskStride(w);
    const int64_t bitBytes = int64_t{h} * stride;
    if (bitBytes + COLLISION_MASK_HEADER_SIZE > INT32_MAX) return 0;
    const int size = static_cast<int>(bitBytes + COLLISION_MASK_HEADER_SIZE);
    if (!mask) return size;
    uint8_t* bits = COLLISION_MASK_BITS(mask);
    // Whatever fails, the bits are left clear, never as the caller's memory happened to be.
    if (!Lock()) {
        memset(bits, 0, static_cast<size_t>(bitBytes));
        return 0;
    }
    if (!firstRow) {
        Unlock();
        memset(bits, 0, static_cast<size_t>(bitBytes));
        return 0;
    }
    mask->bitsOffset = COLLISION_MASK_HEADER_SIZE;
    mask->width = w;
    mask->height = h;
    mask->stride = stride;
    mask->hotSpotX = mask->hotSpotY = 0;
    memset(mask->reserved, 0, sizeof mask->reserved);
    memset(bits, 0, static_cast<size_t>(bitBytes));

    // Without memory for the column counters the full mask is built instead.
    uint8_t* counters = nullptr;
    if ((options & COLLISION_MASK_PLATFORM) && w > 0) {
        counters = static_cast<uint8_t*>(malloc(static_cast<size_t>(w)));
        if (counters) memset(counters, COLLISION_MASK_PLATFORM_DEPTH, static_cast<size_t>(w));
    }
    MaskWriter out(bits, stride, counters);
    bool ok = WriteRows(this, w, h, out);
    Unlock();
    free(counters);
    if (!ok) {
        memset(bits, 0, static_cast<size_t>(bitBytes));
        return 0;
    }
    return size;
}
