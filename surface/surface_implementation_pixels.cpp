// Pixel access of the base implementation: clip-tested and fast accessors, block reads and the
// overlap test.
#include <string.h>

#include "blit/scoped_surfaces.h"
#include "orvane/surface.h"
#include "surface/pixel_compare.h"
#include "surface/plain_copy.h"

namespace {

// Compressed image data has no per-pixel routines (its slots refuse), and a driver's table may
// leave them empty; the clip-tested accessors then do nothing.
inline bool InsideClip(cSurfaceImplementation* s, int x, int y) {
    // Right and bottom are exclusive: with a clip from 0 to 10, x = 9 passes and x = 10 does not.
    // An empty clip passes nothing.
    return !s->IsCompressed() && s->routines->readPixel && x >= s->clipLeft && x < s->clipRight && y >= s->clipTop && y < s->clipBottom;
}

inline uint8_t* PixelAddress(const PixelInfo* s, int x, int y) {
    // rowStep is in bytes while x counts pixels: at 4 bytes per pixel, column 3 of row 2 lies at
    // firstRow + 2 * rowStep + 12. Nothing is range-checked here.
    return s->firstRow + y * s->rowStep + x * s->bytesPerPixel;
}

// An 8-bit index as the colour of its palette entry, flags byte included. Every index has an
// entry: those past the count hold (8, 0, 0), as the pixel conversions of the kernels read them.
inline OrvColour PaletteEntryColour(const PaletteObject* palette, uint32_t index) {
    if (!palette) return 0;
    const PALETTEENTRY& e = palette->entries[index & 0xFFu];
    // Red takes the lowest byte: red 1, green 2, blue 3 and flags 0 give 0x030201. The flags are
    // widened to unsigned first because a byte promotes to int, where shifting 128 or more by 24
    // would overflow.
    return e.peRed | (e.peGreen << 8) | (e.peBlue << 16) | (static_cast<uint32_t>(e.peFlags) << 24);
}

inline OrvColour ReadColour(const PixelInfo* s, int x, int y) {
    uint32_t v = s->routines->readPixel(s, x, y);
    return s->formatIndex == ORV_FORMAT_8 ? PaletteEntryColour(s->palette, v) : v;
}

// A block read of compressed data, which has no per-pixel reads, from a plain copy under the
// same clip rectangle. Without the copy every position reads as failed: 0, or the padding.
void ReadBlockFromPlainCopy(cSurfaceImplementation* s, int x, int y, int w, int h, OrvColour* out, bool padded) {
    orv::TemporarySurface plain(orv::PlainCopy(s));
    if (!plain) {
        // The count is 64-bit because w * h can exceed an int, as 65536 * 65536 does.
        for (int64_t i = 0; i < static_cast<int64_t>(w) * h; ++i) out[i] = padded ? s->transparentColour : 0;
        return;
    }
    // The fields hold edges but SetClipRect takes a size: a clip from 10 to 30 is passed as x 10,
    // width 20.
    plain->SetClipRect(s->clipLeft, s->clipTop, s->clipRight - s->clipLeft, s->clipBottom - s->clipTop);
    if (padded) {
        plain->ReadColoursPadded(x, y, w, h, out);
    } else {
        plain->ReadColoursClamped(x, y, w, h, out);
    }
}

}  // namespace

void cSurfaceImplementation::SetPixelIndex(int x, int y, uint32_t value) {
    if (!InsideClip(this, x, y)) return;
    // A set pixelBase skips the Lock and Unlock pair. Otherwise firstRow is read only after Lock
    // has succeeded, and a failed Lock drops the write silently.
    if (pixelBase) {
        // Only the low byte is stored, so 300 becomes 44, and x is used directly as a byte offset.
        firstRow[y * rowStep + x] = static_cast<uint8_t>(value);
    } else if (Lock()) {
        firstRow[y * rowStep + x] = static_cast<uint8_t>(value);
        Unlock();
    }
}

void cSurfaceImplementation::SetPixel(int x, int y, OrvColour colour) {
    if (!InsideClip(this, x, y)) return;
    if (pixelBase) {
        routines->storeColour(this, x, y, colour);
    } else if (Lock()) {
        routines->storeColour(this, x, y, colour);
        Unlock();
    }
}

BOOL cSurfaceImplementation::GetPixelValue(int x, int y, uint32_t* value) {
    // The clip test comes first, so a position outside takes no lock. On either failure *value
    // keeps what the caller put there.
    if (!InsideClip(this, x, y) || !Lock()) return 0;
    uint32_t v = routines->readPixel(this, x, y);
    Unlock();
    if (value) *value = v;
    return 1;
}

BOOL cSurfaceImplementation::GetPixel(int x, int y, OrvColour* colour) {
    if (!InsideClip(this, x, y) || !Lock()) return 0;
    OrvColour c = ReadColour(this, x, y);
    Unlock();
    if (colour) *colour = c;
    return 1;
}

// The fast accessors neither test the clip nor lock: the caller must keep the pixels accessible
// and the position inside the surface.
OrvColour cSurfaceImplementation::GetPixelFast(int x, int y) { return ReadColour(this, x, y); }
int cSurfaceImplementation::GetPixelIndexFast(int x, int y) { return firstRow[y * rowStep + x]; }
void cSurfaceImplementation::SetPixelFast(int x, int y, OrvColour colour) { routines->storeColour(this, x, y, colour); }
void cSurfaceImplementation::SetPixelIndexFast(int x, int y, uint32_t value) {
    firstRow[y * rowStep + x] = static_cast<uint8_t>(value);
}

void cSurfaceImplementation::ReadColoursClamped(int x, int y, int w, int h, OrvColour* out) {
    // Clamping needs at least one pixel to clamp to, so an empty clip returns with out untouched.
    if (w <= 0 || h <= 0 || clipRight <= clipLeft || clipBottom <= clipTop) return;
    if (IsCompressed() || !routines->readPixel) return ReadBlockFromPlainCopy(this, x, y, w, h, out, false);
    bool inside = x >= clipLeft && y >= clipTop && static_cast<int64_t>(x) + w <= clipRight &&
                  static_cast<int64_t>(y) + h <= clipBottom;
    // One lock serves the whole block. If it fails, control goes on to the loops below, where each
    // GetPixel tries its own lock and a failed read yields 0.
    if (inside && Lock()) {
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) *out++ = ReadColour(this, x + col, y + row);
        Unlock();
        return;
    }
    for (int row = 0; row < h; ++row) {
        int64_t yy = static_cast<int64_t>(y) + row;
        int cy = static_cast<int>(yy < clipTop ? clipTop : (yy >= clipBottom ? clipBottom - 1 : yy));
        for (int col = 0; col < w; ++col) {
            int64_t xx = static_cast<int64_t>(x) + col;
            // With a clip from 0 to 100, column -3 reads pixel 0 and column 120 reads pixel 99.
            int cx = static_cast<int>(xx < clipLeft ? clipLeft : (xx >= clipRight ? clipRight - 1 : xx));
            OrvColour c = 0;
            GetPixel(cx, cy, &c);
            *out++ = c;
        }
    }
}

void cSurfaceImplementation::ReadColoursPadded(int x, int y, int w, int h, OrvColour* out) {
    if (w <= 0 || h <= 0) return;
    if (IsCompressed() || !routines->readPixel) return ReadBlockFromPlainCopy(this, x, y, w, h, out, true);
    // A failed lock does not end the call: the block is still filled, with transparentColour at
    // every position, so the caller gets w * h defined values.
    bool locked = Lock();
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            int64_t xx = static_cast<int64_t>(x) + col, yy = static_cast<int64_t>(y) + row;
            bool in = xx >= clipLeft && xx < clipRight && yy >= clipTop && yy < clipBottom;
            *out++ = (in && locked) ? ReadColour(this, static_cast<int>(xx), static_cast<int>(yy)) : transparentColour;
        }
    }
    if (locked) Unlock();
}

namespace {

// Shrinks a span that starts at a in one surface and at b in the other to what lies inside both.
bool ClipSpan(int* a, int* b, int* length, int limitA, int limitB) {
    // Cutting one start moves the other by the same amount, which keeps the pairing of pixels.
    // With a = -3, b = 2, length 10 and limits 20 and 8, the first cut gives a = 0, b = 5, length
    // 7, and limitB then leaves 3.
    int64_t sa = *a, sb = *b, n = *length;
    if (sa < 0) { n += sa; sb -= sa; sa = 0; }
    if (sb < 0) { n += sb; sa -= sb; sb = 0; }
    if (sa + n > limitA) n = limitA - sa;
    if (sb + n > limitB) n = limitB - sb;
    if (n <= 0) return false;
    *a = static_cast<int>(sa);
    *b = static_cast<int>(sb);
    *length = static_cast<int>(n);
    return true;
}

}  // namespace

BOOL cSurfaceImplementation::TestOverlap(cSurfaceImplementation* other, int ox, int oy, int x, int y, int w, int h) {
    // Surfaces that cannot be compared count as overlapping, here and wherever a copy or a lock
    // fails below.
    if (!other || other->bytesPerPixel != bytesPerPixel) return 1;
    if (IsCompressed() || other->IsCompressed()) {
        orv::TemporarySurface mine(IsCompressed() ? orv::PlainCopy(this) : nullptr);
        orv::TemporarySurface theirs(other->IsCompressed() ? orv::PlainCopy(other) : nullptr);
        cSurfaceImplementation* a = IsCompressed() ? mine.get() : this;
        cSurfaceImplementation* b = other->IsCompressed() ? theirs.get() : other;
        // The copies must outlive this call, which repeats the pixel size test on them.
        return a && b ? a->TestOverlap(b, ox, oy, x, y, w, h) : 1;
    }
    if (!Lock()) return 1;
    if (!other->Lock()) {
        Unlock();
        return 1;
    }
    BOOL hit = 0;
    // The spans are cut to the surface sizes; the clip rectangles play no part. If nothing is left
    // in common, hit stays 0.
    if (ClipSpan(&x, &ox, &w, width, other->width) && ClipSpan(&y, &oy, &h, height, other->height)) {
        // The break below leaves only the column loop; testing hit here ends the rows.
        for (int row = 0; row < h && !hit; ++row) {
            const uint8_t* a = PixelAddress(this, x, y + row);
            const uint8_t* b = PixelAddress(other, ox, oy + row);
            for (int col = 0; col < w; ++col, a += bytesPerPixel, b += bytesPerPixel) {
                if (orv::IsOpaquePixel(this, a) && orv::IsOpaquePixel(other, b)) {
                    hit = 1;
                    break;
                }
            }
        }
    }
    other->Unlock();
    Unlock();
    return hit;
}

namespace {

// Whether every pixel (all = true) or no pixel (all = false) equals the transparent value.
BOOL ScanTransparency(cSurfaceImplementation* s, bool all) {
    // An alpha plane decides alone, without a lock or a look at the pixels. Alpha 0 is transparent
    // and anything above it is not, so 128 passes as opaque.
    if (s->alphaFirstRow) {
        for (int row = 0; row < s->height; ++row) {
            const uint8_t* a = s->alphaFirstRow + row * s->alphaRowStep;
            for (int col = 0; col < s->width; ++col)
                if ((a[col] == 0) != all) return 0;
        }
        return 1;
    }
    if (s->IsCompressed()) {
        orv::TemporarySurface plain(orv::PlainCopy(s));
        return plain ? ScanTransparency(plain.get(), all) : 0;
    }
    // A failed lock answers 0 to both questions, so 0 from IsFullyTransparent does not prove that
    // an opaque pixel exists.
    if (!s->Lock()) return 0;
    BOOL result = 1;
    for (int row = 0; row < s->height && result; ++row) {
        const uint8_t* p = s->firstRow + row * s->rowStep;
        for (int col = 0; col < s->width; ++col, p += s->bytesPerPixel) {
            // The first pixel that contradicts the question settles it: an opaque one when all is
            // true, a transparent one when it is false.
            if (orv::IsOpaquePixel(s, p) == all) {
                result = 0;
                break;
            }
        }
    }
    s->Unlock();
    return result;
}

}  // namespace

BOOL cSurfaceImplementation::IsFullyTransparent() { return ScanTransparency(this, true); }
BOOL cSurfaceImplementation::IsFullyOpaque() { return ScanTransparency(this, false); }
