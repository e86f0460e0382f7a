// cImageSurface: the pixels of an image-bank item, used in place.
#include "blit/kernels/routine_tables.h"
#include "surface/pixel_blocks.h"
#include "surface/pixel_format.h"
#include "surface/surface_classes.h"
#include "surface/surface_destroy.h"
#include "surface/surface_size.h"

// Presents an image item's bytes as a drawable surface without copying them, and makes zeroed
// plain surfaces of the same format. Depth and row pitch follow from the application's format
// code; the item's flags then choose the compressed routines and locate an alpha plane. Success
// shows in firstRow, which callers test after construction, because a constructor that gives up
// leaves it unset. Only surfaces made by CreateSimilar own their pixels.
int cImageSurface::DepthOfFormatCode(int code) {
    static const int kDepths[16] = {0, 1, 4, 8, 24, 4, 15, 16, 32, -1, 3, 3, 3, 3, 3, 3};
    return kDepths[code & APP_MODE_FORMAT_MASK];
}

// A 24-bit row is padded to an even number of pixels: width 5 gives 6 * 3 = 18 bytes. Depths below
// 15 take one byte per pixel, so width 5 gives 6.
int64_t cImageSurface::ItemPitch(int d, int w) {
    int64_t width = w;
    if (d == 15 || d == 16) return 2 * width;
    if (d == 24) return 6 * ((width + 1) / 2);
    if (d == 32) return 4 * width;
    return (width + 1) & ~int64_t{1};  // palette rows round up to an even byte count
}

void cImageSurface::InitFromApplication(AppContext* app, int w, int h, OrvColour transparent) {
    SetFormat(DepthOfFormatCode(app->modeWord & APP_MODE_FORMAT_MASK));
    flags = 0;  // drawn in place: no feature bits, nothing owned
    if (depth <= 8 && app->palette) palette = AddRefPalette(app->palette);
    width = w;
    height = h;
    clipRight = w;
    clipBottom = h;
    int64_t rowBytes = ItemPitch(depth, w);
    pitch = rowStep = rowBytes > INT32_MAX ? 0 : static_cast<int32_t>(rowBytes);
    SetTransparentColour(transparent);
}

cImageSurface::cImageSurface(AppContext* app, ImageItem* item) {
    if (!app || !item || item->width < 1 || item->height < 1) return;
    InitFromApplication(app, item->width, item->height, item->transparentColour);
    uint8_t* data = reinterpret_cast<uint8_t*>(item) + sizeof(ImageItem);
    int64_t dataSize = item->bank.dataSize;
    if (item->flags & IMAGE_FLAG_COMPRESSED) {
        routines = orv::CompressedRoutines(formatIndex);
    } else if (int64_t{pitch} * height > dataSize) {
        return;  // the item is too short for its own size: leave the surface without pixels
    }
    pixelBase = firstRow = data;
    if (item->flags & IMAGE_FLAG_ALPHA) {
        // The alpha plane lies at the very end of the item's data, its rows padded to four bytes.
        // With width 5, height 10 and 200 data bytes, rows are 8 bytes, the plane 80, and it
        // starts at offset 120.
        int64_t alphaRow = (int64_t{width} + 3) & ~int64_t{3};
        int64_t alphaSize = alphaRow * height;
        if (alphaSize <= dataSize) {
            alphaBase = alphaFirstRow = data + (dataSize - alphaSize);
            alphaPitch = alphaRowStep = static_cast<int32_t>(alphaRow);
        }
    }
}

// Both buffers stay the caller's. Pixel rows must lie ItemPitch bytes apart and alpha rows at the
// next multiple of four.
cImageSurface::cImageSurface(AppContext* app, int w, int h, OrvColour transparent, uint8_t* pixels, uint8_t* alpha) {
    if (!app || w < 1 || h < 1) return;
    InitFromApplication(app, w, h, transparent);
    pixelBase = firstRow = pixels;
    if (alpha) {
        alphaBase = alphaFirstRow = alpha;
        alphaPitch = alphaRowStep = (w + 3) & ~3;
    }
}

cImageSurface::~cImageSurface() {
    // The block must go back through the pool, which reads a header stored just in front of it.
    if (ownsBuffer) orv::GiveBackPixelBlock(pixelBase);
}

cSurfaceImplementation* cImageSurface::DeletingDestructor(unsigned flags) { return orv::DestroySurface(this, flags); }

cSurfaceImplementation* cImageSurface::CreateSimilar(int w, int h) {
    int32_t newPitch;
    int64_t total;
    const int bits = orv::StorageBitsOfDepth(depth);
    if (!orv::PaddedPitch(w, bits, &newPitch) || !orv::PixelBytes(newPitch, h, 0, &total)) return nullptr;
    cImageSurface* made = new (std::nothrow) cImageSurface();
    if (!made) return nullptr;
    made->InitFromPrototype(this, w, h, newPitch);
    // Plain routines even when this surface is compressed, so blitting into the new one expands
    // the image.
    made->routines = orv::PlainRoutines(formatIndex);
    orv::PixelRows rows;
    made->pixelBase = made->firstRow =
        orv::TakePixelBlock(static_cast<size_t>(total), orv::RowsOfPixels(&rows, w, h, bits, newPitch));
    if (!made->pixelBase) {
        made->Release();
        return nullptr;
    }
    // Set only once the block exists, so the Release above has nothing to give back.
    made->ownsBuffer = 1;
    return made;
}

BOOL cImageSurface::InitPrototype(int) { return 0; }

BOOL cImageSurface::IsCompressed() { return routines != orv::PlainRoutines(formatIndex); }
