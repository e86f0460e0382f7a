// cDIBSurface: a packed device-independent bitmap wrapped in place.
#include <string.h>

#include "surface/pixel_format.h"
#include "surface/surface_classes.h"
#include "surface/surface_destroy.h"
#include "surface/surface_size.h"

namespace {

// The surface depth of a header, 0 when the wrapper cannot use it.
int DepthOfHeader(const BITMAPINFOHEADER* h, const uint32_t* masks) {
    if (h->biCompression != BI_RGB && h->biCompression != BI_BITFIELDS) return 0;
    int bits = h->biBitCount;
    switch (bits) {
        case 1: case 4: case 8: case 24: break;
        case 16:
            if (h->biCompression == BI_RGB) return 15;
            if (masks[0] == 0x7C00 && masks[1] == 0x03E0 && masks[2] == 0x001F) return 15;
            if (masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x001F) return 16;
            return 0;
        case 32:
            if (h->biCompression == BI_RGB) return 32;
            if (masks[0] == 0xFF0000 && masks[1] == 0x00FF00 && masks[2] == 0x0000FF) return 32;
            return 0;
        default:
            return 0;
    }
    return bits;
}

}  // namespace

cDIBSurface::cDIBSurface(const BITMAPINFOHEADER* h, uint8_t* pixels, BOOL makePalette) {
    if (!h || h->biWidth < 1 || h->biHeight == 0 || h->biHeight == INT32_MIN) return;
    const uint8_t* afterHeader = reinterpret_cast<const uint8_t*>(h) + h->biSize;
    // Version 4 and 5 headers hold the masks themselves; a 40-byte header is followed by them.
    uint32_t masks[3] = {0, 0, 0};
    bool masksFollow = h->biCompression == BI_BITFIELDS && h->biSize < 52;
    if (h->biCompression == BI_BITFIELDS)
        memcpy(masks, masksFollow ? afterHeader : reinterpret_cast<const uint8_t*>(h) + 40, sizeof masks);
    int d = DepthOfHeader(h, masks);
    if (d == 0) return;
    int storageBits = d == 15 ? 16 : d;
    int32_t rowBytes;
    int absHeight = h->biHeight < 0 ? -h->biHeight : h->biHeight;
    if (!orv::PaddedPitch(h->biWidth, storageBits, &rowBytes) || !orv::FitsAllocation(int64_t{rowBytes} * absHeight))
        return;

    int tableEntries = 0;
    if (d <= 8) tableEntries = (makePalette && h->biClrUsed) ? static_cast<int>(h->biClrUsed > 256 ? 256 : h->biClrUsed)
                                                             : 1 << d;
    if (!pixels) {
        const uint8_t* p = afterHeader;
        if (masksFollow) p += 12;
        else if (d <= 8) p += (makePalette && h->biClrUsed ? h->biClrUsed : (1u << d)) * 4;
        pixels = const_cast<uint8_t*>(p);
    }

    SetFormat(d);
    width = h->biWidth;
    height = absHeight;
    clipRight = width;
    clipBottom = height;
    pitch = rowBytes;
    pixelBase = pixels;
    if (h->biHeight > 0) {
        bottomUp = -1;
        rowStep = -rowBytes;
        firstRow = pixels + static_cast<int64_t>(rowBytes) * (height - 1);
    } else {
        rowStep = rowBytes;
        firstRow = pixels;
    }

    if (makePalette && d <= 8) {
        LogPalette256 description = {};
        description.palVersion = 0x300;
        description.palNumEntries = static_cast<WORD>(tableEntries);
        const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(afterHeader);
        for (int i = 0; i < tableEntries; ++i)
            description.palPalEntry[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
        palette = CreatePaletteObject(description.AsLogPalette());
    }

    if (d == 32 && CreateAlphaBuffer()) {
        bool allOpaque = true;
        for (int y = 0; y < height; ++y) {
            const uint8_t* src = firstRow + y * rowStep + 3;
            uint8_t* dst = alphaFirstRow + y * alphaRowStep;
            for (int x = 0; x < width; ++x, src += 4) {
                dst[x] = *src;
                allOpaque &= *src == 255;
            }
        }
        if (allOpaque) FreeAlphaBuffer();
    }
}

cSurfaceImplementation* cDIBSurface::DeletingDestructor(unsigned flags) { return orv::DestroySurface(this, flags); }

// A wrapped bitmap's copies are plain memory surfaces of the same format.
cSurfaceImplementation* cDIBSurface::CreateSimilar(int w, int h) {
    cBufferSurface prototype;
    static_cast<PixelInfo&>(prototype) = *this;
    prototype.pixelBase = prototype.firstRow = nullptr;
    prototype.alphaBase = prototype.alphaFirstRow = nullptr;
    prototype.flags &= ~SURFACE_FLAG_OWNS_ALPHA;
    prototype.bottomUp = 0;
    if (prototype.palette) AddRefPalette(prototype.palette);
    return prototype.CreateSimilar(w, h);
}

BOOL cDIBSurface::InitPrototype(int) { return 0; }
