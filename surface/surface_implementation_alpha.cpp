// The alpha channel of an implementation: one byte per pixel, owned or attached.
#include <stdlib.h>
#include <string.h>

#include "orvane/surface.h"
#include "surface/surface_size.h"

// Replaces the plane by a zeroed one, which ScanTransparency reads as fully transparent. Rows are
// padded to 4 bytes, so width 5 takes 8. The previous plane is gone even when this fails.
uint8_t* cSurfaceImplementation::CreateAlphaBuffer() {
    FreeAlphaBuffer();
    alphaPitch = alphaRowStep = 0;
    int64_t rowBytes = (static_cast<int64_t>(width) + 3) & ~int64_t{3};
    int64_t total = rowBytes * height;
    if (width < 1 || height < 1 || !orv::FitsAllocation(total)) return nullptr;
    uint8_t* buffer = static_cast<uint8_t*>(calloc(static_cast<size_t>(total), 1));
    if (!buffer) return nullptr;
    alphaBase = alphaFirstRow = buffer;
    alphaPitch = alphaRowStep = static_cast<int32_t>(rowBytes);
    flags |= SURFACE_FLAG_OWNS_ALPHA;
    return buffer;
}

// The buffer remains the caller's, as the ownership flag stays off. It points at the top row; with
// a negative step alphaBase is the lowest address, so step -8 and height 3 put it 16 bytes before.
void cSurfaceImplementation::AttachAlphaBuffer(uint8_t* buffer, int rowStep) {
    FreeAlphaBuffer();
    int magnitude = rowStep < 0 ? -rowStep : rowStep;
    alphaFirstRow = buffer;
    alphaPitch = magnitude;
    alphaRowStep = rowStep;
    alphaBase = (buffer && rowStep < 0 && height > 0) ? buffer - magnitude * (height - 1) : buffer;
}

void cSurfaceImplementation::FreeAlphaBuffer() {
    if ((flags & SURFACE_FLAG_OWNS_ALPHA) && alphaBase) free(alphaBase);
    flags &= ~SURFACE_FLAG_OWNS_ALPHA;
    alphaBase = alphaFirstRow = nullptr;
}

// Passes the plane on without freeing it: if this object owned it, the caller must now free it.
uint8_t* cSurfaceImplementation::DetachAlphaBuffer(int* rowStep) {
    flags &= ~SURFACE_FLAG_OWNS_ALPHA;
    uint8_t* buffer = alphaFirstRow;
    if (rowStep) *rowStep = alphaRowStep;
    alphaBase = alphaFirstRow = nullptr;
    return buffer;
}

int cSurfaceImplementation::SetAlphaChannel(const uint8_t* source, int sourceRowStep) {
    if (!alphaBase && !CreateAlphaBuffer()) return 0;
    if (sourceRowStep == 0) sourceRowStep = alphaRowStep;
    int magnitude = sourceRowStep < 0 ? -sourceRowStep : sourceRowStep;
    // The shorter stride limits the copy, so neither row is overrun: strides 5 and 8 copy 5 bytes.
    int count = magnitude < alphaPitch ? magnitude : alphaPitch;
    if (height == 0) return magnitude;
    uint8_t* row = alphaFirstRow;
    for (int y = 0; y < height; ++y, source += sourceRowStep, row += alphaRowStep) memcpy(row, source, count);
    return height;
}
