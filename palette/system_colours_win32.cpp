// The cache of the 29 system colours. On 15- and 16-bit screens it holds the colours as the
// screen really shows them, read back from a bitmap of the screen's format.
#include <string.h>

#include "orvane/palette.h"

extern "C" {
OrvColour SystemColourCache[29];
BOOL SystemColourCacheFilled;
}

namespace {

constexpr int kSystemColours = 29;

// Draws each colour as one pixel of a screen-compatible bitmap and reads the top row back.
void ReadBackShownColours(HDC screen) {
    constexpr int kWidth = 100, kHeight = 8;
    constexpr int kPitch = (kWidth * 3 + 3) & ~3;
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
    HDC memory = CreateCompatibleDC(screen);
    if (bitmap && memory) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        for (int i = 0; i < kSystemColours; ++i) SetPixel(memory, i, 0, SystemColourCache[i]);
        SelectObject(memory, previous);

        BITMAPINFO info;
        memset(&info, 0, sizeof(info));
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kWidth;
        info.bmiHeader.biHeight = kHeight;  // bottom-up: the top row is stored last
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        uint8_t pixels[kPitch * kHeight];
        if (GetDIBits(memory, bitmap, 0, kHeight, pixels, &info, DIB_RGB_COLORS) == kHeight) {
            const uint8_t* top = pixels + kPitch * (kHeight - 1);
            for (int i = 0; i < kSystemColours; ++i) {
                SystemColourCache[i] = ORV_RGB(top[3 * i + 2], top[3 * i + 1], top[3 * i]);
            }
        }
    }
    if (memory) DeleteDC(memory);
    if (bitmap) DeleteObject(bitmap);
}

}  // namespace

extern "C" {

void ORVANE_CDECL RefreshSystemColours(void) {
    for (int i = 0; i < kSystemColours; ++i) {
        if (i != 25) SystemColourCache[i] = GetSysColor(i);
    }
    SystemColourCacheFilled = TRUE;
    HDC screen = GetDC(nullptr);
    if (!screen) return;
    const int bits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    if (bits == 15 || bits == 16) ReadBackShownColours(screen);
    ReleaseDC(nullptr, screen);
}

void ORVANE_CDECL RefreshSystemColoursIfCached(void) {
    if (SystemColourCacheFilled) RefreshSystemColours();
}

OrvColour ORVANE_CDECL GetSystemColour(int index) {
    // No cache slot lies in front of index 0.
    if (index < 0) return GetSysColor(index);
    if (!SystemColourCacheFilled) RefreshSystemColours();
    if (index >= kSystemColours) return GetSysColor(index);
    return SystemColourCache[index];
}

}  // extern "C"
