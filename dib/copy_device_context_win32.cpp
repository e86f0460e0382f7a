// cSurfaceObject::CopyDeviceContext: one device context's picture onto another through a DIB.
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "orvane/surface.h"
#include "platform/diag.h"

namespace {

// A BITMAPINFO with room for 256 colour-table entries or the three masks.
struct CaptureInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// A palette of the captured colour table, selected into the destination and realised. It stays
// selected there after the copy.
void SelectCapturedPalette(HDC destination, const CaptureInfo& info) {
    const int count = info.header.biClrUsed ? static_cast<int>(info.header.biClrUsed) : 1 << info.header.biBitCount;
    auto* description = static_cast<LOGPALETTE*>(calloc(1, sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY)));
    if (!description) return;
    description->palVersion = 0x300;
    description->palNumEntries = static_cast<WORD>(count > 256 ? 256 : count);
    for (int i = 0; i < description->palNumEntries; ++i)
        description->palPalEntry[i] = PALETTEENTRY{info.colours[i].rgbRed, info.colours[i].rgbGreen,
                                                   info.colours[i].rgbBlue, 0};
    if (HPALETTE palette = CreatePalette(description)) {
        SelectPalette(destination, palette, TRUE);
        RealizePalette(destination);
    }
    free(description);
}

}  // namespace

int cSurfaceObject::CopyDeviceContext(HDC source, HDC destination, int sx, int sy, int dx, int dy, int w, int h,
                                      int dw, int dh, BOOL pump, BOOL keepAspect) {
    if (pump) PumpMessages();
    // An empty block has no scale and nothing to copy.
    if (w <= 0 || h <= 0) return ORV_REFUSE(kDib, "CopyDeviceContext: block %dx%d is empty", w, h);
    if (!source || !destination) return ORV_REFUSE(kDib, "CopyDeviceContext: a device context is null");

    if (keepAspect) {
        double scale = static_cast<double>(dw) / w;
        if (static_cast<double>(dh) / h < scale) scale = static_cast<double>(dh) / h;
        dw = static_cast<int>(w * scale);
        dh = static_cast<int>(h * scale);
    }

    HDC memory = CreateCompatibleDC(source);
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(source, w, h) : nullptr;
    int result = 0;
    if (bitmap) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, w, h, source, 0, 0, SRCCOPY);
        SelectObject(memory, previous);

        CaptureInfo info = {};
        info.header.biSize = sizeof(BITMAPINFOHEADER);
        info.header.biWidth = w;
        info.header.biHeight = h;
        info.header.biPlanes = 1;
        info.header.biBitCount =
            static_cast<WORD>(GetDeviceCaps(source, PLANES) * GetDeviceCaps(source, BITSPIXEL));
        info.header.biCompression = BI_RGB;
        auto* described = reinterpret_cast<BITMAPINFO*>(&info);
        GetDIBits(memory, bitmap, 0, h, nullptr, described, DIB_RGB_COLORS);
        void* bits = info.header.biSizeImage ? malloc(info.header.biSizeImage) : nullptr;
        if (bits && GetDIBits(memory, bitmap, 0, h, bits, described, DIB_RGB_COLORS)) {
            if (info.header.biBitCount <= 8) SelectCapturedPalette(destination, info);
            // The captured block always starts at the source's (0, 0); the source position only
            // moves where the stretch starts reading it.
            result = StretchDIBits(destination, dx, dy, dw, dh, sx, -sy, w, h, bits, described, DIB_RGB_COLORS,
                                   SRCCOPY);
        }
        free(bits);
        DeleteObject(bitmap);
    }
    if (memory) DeleteDC(memory);
    if (!result) return ORV_REFUSE(kDib, "CopyDeviceContext: the system could not copy the %dx%d block", w, h);
    return result;
}
