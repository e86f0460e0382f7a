// Reading a window back through GDI: its context is copied into a DIB section of our own, whose
// bits we can then read.
#include "demo/screenshots_win32.h"

#include <set>

namespace demo {

namespace {

// Copies width x height pixels at (x, y) of the device context into the screenshot.
bool CopyFromDC(HDC dc, int x, int y, int width, int height, Screenshot* shot) {
    // Refused before any GDI object exists; a reversed or empty rectangle from CaptureScreen ends
    // here too.
    if (width <= 0 || height <= 0) return false;
    HDC memory = CreateCompatibleDC(dc);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    // At 32 bits per pixel a DIB row needs no padding, so the copy below can walk the bits as one
    // run of width * height pixels.
    HBITMAP bitmap = memory ? CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    bool ok = false;
    if (bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        ok = BitBlt(memory, 0, 0, width, height, dc, x, y, SRCCOPY) != 0;
        // GDI may batch calls, so the blit must be finished before the bits are read directly
        // through the pointer.
        GdiFlush();
        if (ok) {
            shot->width = width;
            shot->height = height;
            shot->pixels.resize(static_cast<size_t>(width) * height);
            const auto* bgra = static_cast<const uint8_t*>(bits);
            // The DIB stores blue, green, red and an unused byte: pixel 1 takes its red from byte
            // 6, green from 5 and blue from 4.
            for (size_t i = 0; i < shot->pixels.size(); ++i)
                shot->pixels[i] = ORV_RGB(bgra[4 * i + 2], bgra[4 * i + 1], bgra[4 * i]);
        }
        // A bitmap can't be deleted while selected into a context, so the old one goes back first.
        // The bits die with the bitmap, hence the copy above.
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    if (memory) DeleteDC(memory);
    return ok;
}

}  // namespace

bool CaptureWindow(HWND window, int width, int height, Screenshot* shot) {
    GdiFlush();
    HDC dc = GetDC(window);
    if (!dc) return false;
    const bool ok = CopyFromDC(dc, 0, 0, width, height, shot);
    ReleaseDC(window, dc);
    return ok;
}

bool CaptureScreen(const RECT& area, Screenshot* shot) {
    GdiFlush();
    // A null window gives the context of the whole screen.
    HDC dc = GetDC(nullptr);
    if (!dc) return false;
    const bool ok = CopyFromDC(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, shot);
    ReleaseDC(nullptr, dc);
    return ok;
}

bool SaveScreenshot(CImageFilterMgr* filters, const Screenshot& shot, const char* name) {
    cSurfaceObject* prototype = nullptr;
    cSurfaceObject::GetSurfacePrototype(&prototype, 24, SURFACE_KIND_MEMORY, 0);
    cSurfaceObject image;
    if (!image.Create(shot.width, shot.height, prototype)) return false;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) image.SetPixel(x, y, shot.At(x, y));
    constexpr int kPngID = ORV_FILTER_ID('P', 'N', 'G', ' ');
    return SaveSurface(filters, name, &image, kPngID) == 1;
}

int CountColours(const Screenshot& shot, int limit) {
    std::set<OrvColour> seen;
    for (OrvColour c : shot.pixels) {
        seen.insert(c);
        // Tested after the insert, so a limit of 2 stops at the second distinct colour, enough to
        // tell a blank picture from a drawn one.
        if (static_cast<int>(seen.size()) >= limit) break;
    }
    return static_cast<int>(seen.size());
}

int CountDifferent(const Screenshot& a, const Screenshot& b) {
    // Unequal pixel counts report the larger one: 100 against 80 gives 100, never 0.
    if (a.pixels.size() != b.pixels.size())
        return static_cast<int>(a.pixels.size() > b.pixels.size() ? a.pixels.size() : b.pixels.size());
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return n;
}

int CountDifferentFromSurface(const Screenshot& shot, cSurfaceObject* surface) {
    return CountDifferentFromSurfaceAt(shot, 0, 0, surface, shot.width, shot.height, 0xFFFFFF);
}

int CountDifferentFromSurfaceAt(const Screenshot& shot, int left, int top, cSurfaceObject* surface, int width,
                                int height, OrvColour mask) {
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int sx = left + x, sy = top + y;
            // At does no bounds check, so this test must come first. With left = -2, the first two
            // columns of each row count as different.
            if (sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height) {
                ++n;
                continue;
            }
            OrvColour c = 0;
            surface->implementation->GetPixel(x, y, &c);
            // XOR keeps the bits that differ: 0x102030 against 0x102037 leaves 0x07, which a mask
            // of 0xF8F8F8 clears, so the pixel counts as equal.
            n += ((c ^ shot.At(sx, sy)) & mask) != 0;
        }
    return n;
}

}  // namespace demo
