// cSurfaceObject: locking, pixel access, transparency and the alpha channel.
#include <new>

#include "orvane/surface.h"
#include "surface/surface_classes.h"

// Pixel memory, transparency and the alpha plane of the current implementation are reached through
// here. The ordinary pixel calls subtract the origin and leave the work to the implementation,
// while the fast ones can go directly to its rows or pixel routines. Callers bracket direct use of
// the returned rows with Lock and Unlock. The alpha calls that could change the error surface test
// for it first.
uint8_t* cSurfaceObject::Lock() {
    implementation->Lock();
    // Read after locking, so that a pointer changed by the lock is the one returned.
    return implementation->firstRow;
}

void cSurfaceObject::Unlock(void*) { implementation->Unlock(); }

void cSurfaceObject::SetPixel(int x, int y, OrvColour colour) { implementation->SetPixel(x - originX, y - originY, colour); }

void cSurfaceObject::SetPixelRGB(int x, int y, int red, int green, int blue) {
    implementation->SetPixel(x - originX, y - originY, ORV_RGB(red, green, blue));
}

void cSurfaceObject::SetPixelIndex(int x, int y, uint32_t value) {
    implementation->SetPixelIndex(x - originX, y - originY, value);
}

BOOL cSurfaceObject::GetPixel(int x, int y, OrvColour* colour) {
    return implementation->GetPixel(x - originX, y - originY, colour);
}

BOOL cSurfaceObject::GetPixelRGB(int x, int y, uint8_t* red, uint8_t* green, uint8_t* blue) {
    // Starts at 0 so that a read which fails without writing gives black in all three channels.
    OrvColour c = 0;
    BOOL ok = implementation->GetPixel(x - originX, y - originY, &c);
    if (red) *red = ORV_RED(c);
    if (green) *green = ORV_GREEN(c);
    if (blue) *blue = ORV_BLUE(c);
    return ok;
}

BOOL cSurfaceObject::GetPixelValue(int x, int y, uint32_t* value) {
    return implementation->GetPixelValue(x - originX, y - originY, value);
}

int cSurfaceObject::GetPixelIndexFast(int x, int y) {
    cSurfaceImplementation* s = implementation;
    // Takes raw pixel coordinates, which the caller must keep inside the surface. With a rowStep
    // of 64, pixel (5, 2) is byte 133 from firstRow; depths other than 8 give 0.
    return s->depth == 8 ? s->firstRow[y * s->rowStep + x] : 0;
}

OrvColour cSurfaceObject::GetPixelFast(int x, int y) {
    cSurfaceImplementation* s = implementation;
    // Without pixelBase there is no memory to read directly, so the implementation's GetPixel is
    // asked and a failure becomes 0.
    if (!s->pixelBase) {
        OrvColour c = 0;
        return s->GetPixel(x - originX, y - originY, &c) ? c : 0;
    }
    switch (s->depth) {
        case 8: {
            if (!s->palette) return 0;
            // The mask keeps the index within 0 to 255, the range of an 8-bit palette.
            const PALETTEENTRY& e = s->palette->entries[s->routines->readPixel(s, x, y) & 0xFFu];
            return ORV_RGB(e.peRed, e.peGreen, e.peBlue);
        }
        case 15: case 16: case 24: case 32:
            return s->routines->readPixel(s, x, y);
        default:
            return 0;
    }
}

void cSurfaceObject::SetPixelIndexFast(int x, int y, uint32_t value) {
    cSurfaceImplementation* s = implementation;
    // Only the low byte is stored: 0x1FF becomes 0xFF. Without pixel memory the call does nothing.
    if (s->depth == 8 && s->pixelBase) s->firstRow[y * s->rowStep + x] = static_cast<uint8_t>(value);
}

void cSurfaceObject::SetPixelFast(int x, int y, OrvColour colour) {
    cSurfaceImplementation* s = implementation;
    switch (s->depth) {
        case 8: case 15: case 16: case 24: case 32:
            s->routines->storeColour(s, x, y, colour);
            break;
        default:
            break;
    }
}

BOOL cSurfaceObject::TestOverlap(cSurfaceObject* other, int ox, int oy, int x, int y, int width, int height) {
    if (!other) return 0;
    // The offsets and the block go on as given; neither object's origin is applied.
    return implementation->TestOverlap(other->implementation, ox, oy, x, y, width, height);
}

void cSurfaceObject::SetTransparentColour(OrvColour colour) {
    // This one value means no transparent colour, so it cannot itself be chosen as one.
    if (colour == 0xFFFFFFFFu) {
        implementation->SetTransparencyOff(1);
        return;
    }
    // Undoes an earlier switch-off before the new colour is handed over.
    implementation->SetTransparencyOff(0);
    implementation->SetTransparentColour(colour);
}

OrvColour cSurfaceObject::GetTransparentColour() { return implementation->GetTransparentColour(); }
uint32_t cSurfaceObject::GetTransparentPixel() { return implementation->GetTransparentPixel(); }
BOOL cSurfaceObject::IsFullyTransparent() { return implementation->IsFullyTransparent(); }

uint8_t* cSurfaceObject::CreateAlphaChannel() {
    return implementation == orv::ErrorSurface() ? nullptr : implementation->CreateAlphaBuffer();
}

void cSurfaceObject::AttachAlphaChannel(uint8_t* buffer, int rowStep) {
    // The error surface is shared by all empty objects, so a buffer attached to it would show up
    // in every one of them.
    if (implementation != orv::ErrorSurface()) implementation->AttachAlphaBuffer(buffer, rowStep);
}

uint8_t* cSurfaceObject::DetachAlphaChannel(int* rowStep) { return implementation->DetachAlphaBuffer(rowStep); }

int cSurfaceObject::SetAlphaChannel(const uint8_t* source, int sourceRowStep) {
    if (implementation == orv::ErrorSurface() || !source) return 0;
    return implementation->SetAlphaChannel(source, sourceRowStep);
}

uint8_t* cSurfaceObject::GetAlphaChannel() { return implementation->alphaBase ? implementation->alphaFirstRow : nullptr; }
int cSurfaceObject::GetAlphaRowStep() { return implementation->alphaRowStep; }
BOOL cSurfaceObject::HasAlphaChannel() { return implementation->alphaFirstRow != nullptr; }

cSurfaceObject* cSurfaceObject::CreateAlphaView() {
    cSurfaceImplementation* s = implementation;
    // Without an alpha plane there is nothing to view, and null is returned before anything is
    // allocated.
    if (!s->alphaFirstRow) return nullptr;
    cSurfaceObject* view = NewSurface();
    if (!view) return nullptr;
    auto* alpha = new (std::nothrow) cAlphaBufferSurface(s->alphaFirstRow, s->width, s->height, s->alphaRowStep);
    if (!alpha) {
        // The view is still empty here, so deleting it releases no implementation.
        DeleteSurface(view);
        return nullptr;
    }
    // A new object holds only the error surface, so the pointer can be overwritten without a Drop.
    // The caller has to delete the view, which then releases alpha.
    view->implementation = alpha;
    return view;
}
