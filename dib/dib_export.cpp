// cSurfaceObject::ExportDIB: the surface as a bottom-up packed bitmap in the caller's memory.
#include <string.h>

#include "orvane/dib.h"
#include "dib/dib_layout.h"
#include "platform/diag.h"
#include "surface/surface_classes.h"

namespace {

// Sets the fourth byte of every 32-bit pixel from an alpha plane, or to 0 without one.
void WriteFourthBytes(cSurfaceImplementation* to, const uint8_t* alpha, int alphaRowStep) {
    for (int y = 0; y < to->height; ++y) {
        uint8_t* p = to->firstRow + static_cast<intptr_t>(y) * to->rowStep + 3;
        const uint8_t* a = alpha ? alpha + static_cast<intptr_t>(y) * alphaRowStep : nullptr;
        for (int x = 0; x < to->width; ++x, p += 4) *p = a ? a[x] : 0;
    }
}

}  // namespace

BOOL cSurfaceObject::ExportDIB(BITMAPINFOHEADER* info, void* pixels, uint32_t flags) {
    if (!info) {
        status = SURFACE_ERR_NO_DC;
        return ORV_REFUSE(kDib, "ExportDIB: info is null");
    }
    cSurfaceImplementation* from = implementation;
    // An empty surface has no pixels to describe either.
    if (from->IsDeviceOnly() || from == orv::ErrorSurface()) {
        status = SURFACE_ERR_NEEDS_PALETTE;
        return ORV_REFUSE(kDib, "ExportDIB: %s",
                          from->IsDeviceOnly() ? "the surface has no pixels in memory (a device surface)"
                                               : "the surface is empty (never created)");
    }
    const int bits = from->depth == 15 ? 16 : from->depth;
    const int64_t pitch = orv::DibRowBytes(from->width, bits);
    *info = BITMAPINFOHEADER{};
    info->biSize = sizeof(BITMAPINFOHEADER);
    info->biWidth = from->width;
    info->biHeight = from->height;
    info->biPlanes = 1;
    info->biBitCount = static_cast<WORD>(bits);
    info->biCompression = from->depth == 16 ? BI_BITFIELDS : BI_RGB;
    info->biSizeImage = static_cast<DWORD>(pitch * from->height);

    uint8_t* afterHeader = reinterpret_cast<uint8_t*>(info) + sizeof(BITMAPINFOHEADER);
    if (from->depth == 16) {
        const uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
        memcpy(afterHeader, masks, sizeof masks);
    } else if (from->depth <= 8) {
        // Entries past the palette's count are written as zeros, not as whatever the memory held.
        const int entries = 1 << from->depth;
        PALETTEENTRY colours[256] = {};
        from->GetPaletteEntries(colours, 0, entries);
        auto* table = reinterpret_cast<RGBQUAD*>(afterHeader);
        for (int i = 0; i < entries; ++i)
            table[i] = RGBQUAD{colours[i].peBlue, colours[i].peGreen, colours[i].peRed, 0};
    }
    if (flags & DIB_EXPORT_HEADERONLY) return 1;

    cDIBSurface to(info, orv::kUnknownExtent, static_cast<uint8_t*>(pixels), 0, false);
    if (to.depth == 0 || !from->Blit(&to, 0, 0, 0, 0, from->width, from->height, BLIT_OPAQUE, 0, 0, 0)) {
        status = SURFACE_ERR_NOMEM;
        return ORV_REFUSE(kDib, "ExportDIB: the pixels could not be copied into the bitmap");
    }
    // The fourth byte of a 32-bit pixel is the alpha value with DIB_EXPORT_ALPHA, else the 0
    // that plain bitmaps keep there (the copy brings along whatever the surface held).
    if (from->depth == 32) {
        const bool alpha = (flags & DIB_EXPORT_ALPHA) && from->alphaFirstRow;
        WriteFourthBytes(&to, alpha ? from->alphaFirstRow : nullptr, from->alphaRowStep);
    }
    return 1;
}
