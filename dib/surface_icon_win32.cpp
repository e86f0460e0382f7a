// cSurfaceObject::CreateIcon: an icon or cursor of the surface, centred on its transparent colour.
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "orvane/dib.h"
#include "orvane/surface.h"
#include "dib/dib_layout.h"
#include "platform/diag.h"
#include "surface/pixel_format.h"
#include "surface/surface_size.h"

namespace {

// Frees both buffers on every way out of CreateIcon, including the early refusals; free accepts
// the null of a buffer not yet allocated.
struct IconBuffers {
    uint8_t* dib = nullptr;
    uint8_t* mask = nullptr;
    ~IconBuffers() {
        free(dib);
        free(mask);
    }
};

// Draws the surface onto the icon: scaled down into it keeping its proportions when it is
// larger, otherwise centred at its own size.
void PlaceOnIcon(cSurfaceImplementation* from, cSurfaceImplementation* icon) {
    const int w = icon->width, h = icon->height, sw = from->width, sh = from->height;
    if (sw > w || sh > h) {
        int fw, fh;
        // The side that must shrink more decides the scale. A 100x50 surface on a 32x32 icon
        // compares 400 with 800, so the width is fixed at 32, the height becomes 32 * 50 / 100 =
        // 16, and the image lands at (0, 8).
        if (int64_t{sh} * 256 / h < int64_t{sw} * 256 / w) {
            fw = w;
            fh = static_cast<int>(static_cast<int64_t>(w) * sh / sw);
        } else {
            fh = h;
            fw = static_cast<int>(static_cast<int64_t>(h) * sw / sh);
        }
        // Very long shapes can round to nothing: 1000x10 on 32x32 gives a height of 320 / 1000 =
        // 0, which is raised to 1.
        if (fw < 1) fw = 1;
        if (fh < 1) fh = 1;
        from->Stretch(icon, (w - fw) / 2, (h - fh) / 2, fw, fh, 0, 0, sw, sh, BLIT_OPAQUE, 0, 0, 1 | 2);
    } else {
        from->Blit(icon, (w - sw) / 2, (h - sh) / 2, 0, 0, sw, sh, BLIT_OPAQUE, 0, 0, 0);
    }
}

}  // namespace

HICON cSurfaceObject::CreateIcon(int width, int height, OrvColour transparent, const POINT* hotSpot) {
    // Zero asks for the system's icon size in that direction; negative sizes fall through to the
    // refusal.
    if (width == 0) width = GetSystemMetrics(SM_CXICON);
    if (height == 0) height = GetSystemMetrics(SM_CYICON);
    if (width < 1 || height < 1) return ORV_REFUSE(kDib, "CreateIcon: size %dx%d is empty", width, height);

    cSurfaceObject* prototype = nullptr;
    GetSurfacePrototype(&prototype, 24, 0, 0);
    cSurfaceObject work;
    if (!prototype || !work.Create(width, height, prototype))
        return ORV_REFUSE(kDib, "CreateIcon: no %dx%d work surface", width, height);
    cSurfaceImplementation* icon = work.implementation;
    // The background is the transparent colour, so whatever the image does not cover is masked out
    // below. A surface that is not valid gives a wholly transparent icon.
    icon->routines->fill(icon, 0, 0, icon->rowStep, width, height, orv::Format24::FromColour(transparent));
    if (IsValid()) PlaceOnIcon(implementation, icon);

    IconBuffers buffers;
    // Each mask row is a whole number of 16-bit words.
    const int64_t total = work.GetDIBSize();
    // CreateBitmap expects rows padded to 16 bits: a width of 17 takes (17 + 15) / 16 * 2 = 4
    // bytes.
    const int64_t maskRow = (int64_t{width} + 15) / 16 * 2;
    if (total <= 0 || !orv::FitsAllocation(maskRow * height))
        return ORV_REFUSE(kDib, "CreateIcon: an icon of %dx%d is too large", width, height);
    buffers.dib = static_cast<uint8_t*>(calloc(static_cast<size_t>(total), 1));
    buffers.mask = static_cast<uint8_t*>(calloc(static_cast<size_t>(maskRow * height), 1));
    if (!buffers.dib || !buffers.mask) return ORV_REFUSE(kDib, "CreateIcon: no memory for the icon's bitmaps");
    auto* info = reinterpret_cast<BITMAPINFOHEADER*>(buffers.dib);
    if (!work.ExportDIB(info, nullptr, 0)) return nullptr;  // ExportDIB said why

    // Transparent pixels set their mask bit and turn black, as icons are drawn by AND then XOR.
    const int pitch = DIBPitch(width, 24);
    // A 24-bit bitmap has no colour table, so the rows follow the header directly.
    uint8_t* pixels = buffers.dib + sizeof(BITMAPINFOHEADER);
    for (int y = 0; y < height; ++y) {
        // The mask runs top-down while the bitmap runs bottom-up, so mask row 0 pairs with the
        // last stored row.
        uint8_t* row = pixels + static_cast<intptr_t>(height - 1 - y) * pitch;  // stored bottom-up
        uint8_t* maskBits = buffers.mask + static_cast<intptr_t>(y) * maskRow;
        for (int x = 0; x < width; ++x) {
            uint8_t* p = row + 3 * x;
            // Pixels are stored blue, green, red. The match is exact, so image pixels that happen
            // to have this colour become transparent too.
            if (p[0] == ORV_BLUE(transparent) && p[1] == ORV_GREEN(transparent) && p[2] == ORV_RED(transparent)) {
                // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
                maskBits[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
                p[0] = p[1] = p[2] = 0;
            }
        }
    }

    HBITMAP mask = CreateBitmap(width, height, 1, 1, buffers.mask);
    if (!mask) return ORV_REFUSE(kDib, "CreateIcon: the system made no %dx%d mask bitmap", width, height);

    HDC screen = ::GetDC(nullptr);
    // The colour bitmap takes the screen's format, and SetDIBits converts the 24-bit rows into it.
    HBITMAP colour = CreateCompatibleBitmap(screen, width, height);
    if (colour)
        SetDIBits(screen, colour, 0, height, pixels, reinterpret_cast<const BITMAPINFO*>(info), DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    HICON made = nullptr;
    if (colour) {
        ICONINFO description = {};
        // A hot spot makes a cursor; without one the result is an icon and the hot spot fields do
        // not count.
        description.fIcon = hotSpot == nullptr;
        description.xHotspot = hotSpot ? static_cast<DWORD>(hotSpot->x) : 0;
        description.yHotspot = hotSpot ? static_cast<DWORD>(hotSpot->y) : 0;
        description.hbmMask = mask;
        description.hbmColor = colour;
        made = CreateIconIndirect(&description);
        // CreateIconIndirect makes its own copies of both bitmaps, so these are deleted whether or
        // not it succeeded.
        DeleteObject(colour);
    }
    DeleteObject(mask);
    if (!made) return ORV_REFUSE(kDib, "CreateIcon: the system made no %dx%d icon", width, height);
    return made;
}
