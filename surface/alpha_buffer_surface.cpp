// cAlphaBufferSurface: 8-bit grey images and views of alpha planes.
#include "surface/pixel_blocks.h"
#include "surface/pixel_format.h"
#include "surface/surface_classes.h"
#include "surface/surface_destroy.h"
#include "surface/surface_size.h"

// Wraps the given buffer without copying it. The buffer must point at the top row, since firstRow
// is set to it even for a negative step: with step -16, pitch is 16, rowStep is -16 and each next
// row lies 16 bytes lower.
cAlphaBufferSurface::cAlphaBufferSurface(uint8_t* buffer, int w, int h, int step) {
    SetFormat(8);
    palette = orv::AcquireGreyPalette();
    width = w;
    height = h;
    clipRight = w;
    clipBottom = h;
    pixelBase = firstRow = buffer;
    pitch = step < 0 ? -step : step;
    rowStep = step;
    bottomUp = step < 0 ? 1 : 0;
}

cAlphaBufferSurface::~cAlphaBufferSurface() {
    if (ownsBuffer) orv::GiveBackPixelBlock(pixelBase);
}

cSurfaceImplementation* cAlphaBufferSurface::DeletingDestructor(unsigned flags) {
    return orv::DestroySurface(this, flags);
}

// A grey image reads its pixels as grey levels, so it carries the grey palette.
BOOL cAlphaBufferSurface::InitPrototype(int d) {
    SetFormat(d);
    bottomUp = 0;
    // The new palette is acquired before the old one is released, so a failure leaves the surface
    // with the palette it had.
    PaletteObject* grey = orv::AcquireGreyPalette();
    if (!grey) return 0;
    ReleasePalette(palette);
    palette = grey;
    return 1;
}

cSurfaceImplementation* cAlphaBufferSurface::CreateSimilar(int w, int h) {
    int32_t newPitch;
    int64_t total;
    if (!orv::PaddedPitch(w, 8, &newPitch) || !orv::PixelBytes(newPitch, h, 8, &total)) return nullptr;
    cAlphaBufferSurface* made = new (std::nothrow) cAlphaBufferSurface();
    if (!made) return nullptr;
    made->InitFromPrototype(this, w, h, newPitch);
    orv::PixelRows rows;
    uint8_t* block = orv::TakePixelBlock(static_cast<size_t>(total), orv::RowsOfPixels(&rows, w, h, 8, newPitch));
    if (!block) {
        made->Release();
        return nullptr;
    }
    made->ownsBuffer = 1;
    made->pixelBase = block;
    // Rounds up to a multiple of 8, so a block at 0x1003 gets its first row at 0x1008. pixelBase
    // keeps the unrounded address, because that is what the destructor must give back.
    made->firstRow = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(block) + 7) & ~uintptr_t{7});
    return made;
}
