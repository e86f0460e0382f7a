// cBufferSurface: plain memory rows, top-down, first row on an 8-byte boundary.
#include "surface/pixel_blocks.h"
#include "surface/pixel_format.h"
#include "surface/surface_classes.h"
#include "surface/surface_destroy.h"
#include "surface/surface_size.h"

namespace {

// New pixels start zeroed, so that the unused fourth byte of 32-bit pixels is defined (only a
// surface made to be wholly written at once may start with old pixels: pixel_blocks.h).
// 8-byte alignment lets the kernels use 8-byte moves on every row start.
inline uint8_t* AlignTo8(uint8_t* p) {
    return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(p) + 7) & ~static_cast<uintptr_t>(7));
}

}  // namespace

cBufferSurface::~cBufferSurface() { orv::GiveBackPixelBlock(pixelBase); }

cSurfaceImplementation* cBufferSurface::DeletingDestructor(unsigned flags) { return orv::DestroySurface(this, flags); }

bool cBufferSurface::AllocatePixels(int w, int h) {
    int32_t newPitch;
    int64_t total;
    const int bits = orv::StorageBitsOfDepth(depth);
    if (!orv::PaddedPitch(w, bits, &newPitch) || !orv::PixelBytes(newPitch, h, 7, &total)) return false;
    orv::PixelRows rows;
    uint8_t* block = orv::TakePixelBlock(static_cast<size_t>(total), orv::RowsOfPixels(&rows, w, h, bits, newPitch));
    if (!block) return false;
    orv::GiveBackPixelBlock(pixelBase);
    pixelBase = block;
    firstRow = AlignTo8(block);
    width = w;
    height = h;
    pitch = rowStep = newPitch;
    return true;
}

cSurfaceImplementation* cBufferSurface::CreateSimilar(int w, int h) {
    int32_t newPitch;
    if (!orv::PaddedPitch(w, orv::StorageBitsOfDepth(depth), &newPitch)) return nullptr;
    cBufferSurface* made = new (std::nothrow) cBufferSurface();
    if (!made) return nullptr;
    made->InitFromPrototype(this, w, h, newPitch);
    if (!made->AllocatePixels(w, h)) {
        made->Release();
        return nullptr;
    }
    return made;
}

BOOL cBufferSurface::Resize(int w, int h) {
    if (!AllocatePixels(w, h)) return 0;
    FreeAlphaBuffer();
    ResetClipRect();
    return 1;
}
