// Implementations over GDI: a window's or the screen's device context, and DIB sections.
#pragma once

#include <windows.h>

#include "orvane/surface.h"

// A device context without pixel memory: drawing goes through GDI.
class cDCSurface : public cSurfaceImplementation {
public:
    HDC deviceContext = nullptr;
    HWND window = nullptr;
    int32_t ownsContext = 0;
    int32_t originX = 0;
    int32_t originY = 0;

    cDCSurface() = default;
    // A caller's context (never released); null takes the screen's context.
    explicit cDCSurface(HDC dc);
    // A window's client context, or its whole-window context including the frame.
    cDCSurface(HWND window, BOOL wholeWindow);
    ~cDCSurface();

    cSurfaceImplementation* DeletingDestructor(unsigned flags) override;
    cSurfaceImplementation* CreateSimilar(int width, int height) override;
    BOOL InitPrototype(int depth) override;
    int GetType() override;
    void SetOrigin(int x, int y) override;
    uint32_t GetOrigin() override;
    BOOL UsesDeviceOrigin() override;
    BOOL IsDeviceOnly() override;
    HDC GetDC() override;
    void ReleaseDC(HDC dc) override;
    void GetClipRect(int* x, int* y, int* width, int* height) override;
    void SetClipRect(int x, int y, int width, int height) override;
    void ResetClipRect() override;
    void SetPixelIndex(int x, int y, uint32_t value) override;
    void SetPixel(int x, int y, OrvColour colour) override;
    BOOL GetPixelValue(int x, int y, uint32_t* value) override;
    BOOL GetPixel(int x, int y, OrvColour* colour) override;
    BOOL BlitFromDC(int x, int y, HDC source, int sourceX, int sourceY, int width, int height, int, int,
                    int) override;
    BOOL Blit(cSurfaceImplementation* destination, int destX, int destY, int srcX, int srcY, int width, int height,
              int mode, uint32_t effect, uint32_t param, uint32_t flags) override;
    BOOL BlitMix(cSurfaceImplementation* destination, int destX, int destY, int srcX, int srcY, int width, int height,
                 int mode, BlitMixFunction function, uint32_t user) override;
    BOOL StretchFromDC(int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int sourceWidth,
                       int sourceHeight, int, int, int) override;
    BOOL Stretch(cSurfaceImplementation* destination, int destX, int destY, int destWidth, int destHeight, int srcX,
                 int srcY, int srcWidth, int srcHeight, int mode, uint32_t effect, uint32_t param,
                 uint32_t flags) override;
    BOOL FlipHorizontal(int x, int y, int width, int height) override;
    BOOL FlipVertical(int x, int y, int width, int height) override;
    BOOL FillRectIndex(int x, int y, int width, int height, uint32_t value) override;
    BOOL FillRect(int x, int y, int width, int height, OrvColour colour) override;
    int TextOutW(const OrvChar16* text, int length, int x, int y, UINT alignment, const RECT* clip, OrvColour colour,
                 HFONT font, int ignored, uint32_t effect, uint32_t param, uint32_t flags) override;
    int TextOutA(const char* text, int length, int x, int y, UINT alignment, const RECT* clip, OrvColour colour,
                 HFONT font, int ignored, uint32_t effect, uint32_t param, uint32_t flags) override;
    int DrawTextW(const OrvChar16* text, int length, RECT* rectangle, UINT format, OrvColour colour, HFONT font,
                  int ignored, uint32_t effect, uint32_t param, uint32_t flags, int leftMargin, int rightMargin,
                  int tabLength) override;
    int DrawTextA(const char* text, int length, RECT* rectangle, UINT format, OrvColour colour, HFONT font, int ignored,
                  uint32_t effect, uint32_t param, uint32_t flags, int leftMargin, int rightMargin,
                  int tabLength) override;
    BOOL ReplaceColour(OrvColour newColour, OrvColour oldColour) override;
    BOOL SetLogPalette(const LOGPALETTE* description, BOOL remap) override;
    int GetLogPalette(LOGPALETTE* destination) override;
    // Declared after the shared operations; nothing in the library calls it.
    virtual int ExtraOperation(int a1, int a2, int a3, int a4);

private:
    void MeasureContext();
};

// A GDI DIB section, rows bottom-up, with a memory context made on demand.
class cDIBSectionSurface : public cSurfaceImplementation {
public:
    HDC memoryContext = nullptr;
    int32_t originX = 0;
    int32_t originY = 0;
    HWND window = nullptr;  // the context is made compatible with this window's (null: the screen)
    int32_t contextNesting = 0;
    BITMAPINFOHEADER header = {};
    HBITMAP bitmap = nullptr;
    HGDIOBJ previousBitmap = nullptr;
    int32_t displayModeChanged = 0;
    RECT savedWindowRect = {};
    DEVMODEA savedMode = {};
    int32_t savedWindowStyle = 0;

    cDIBSectionSurface() = default;
    ~cDIBSectionSurface();

    cSurfaceImplementation* DeletingDestructor(unsigned flags) override;
    cSurfaceImplementation* CreateSimilar(int width, int height) override;
    BOOL InitPrototype(int depth) override;
    int GetType() override;
    void SetOrigin(int x, int y) override;
    uint32_t GetOrigin() override;
    BOOL UsesDeviceOrigin() override;
    HDC GetDC() override;
    void ReleaseDC(HDC dc) override;
    BOOL BlitFromDC(int x, int y, HDC source, int sourceX, int sourceY, int width, int height, int, int,
                    int) override;
    BOOL Blit(cSurfaceImplementation* destination, int destX, int destY, int srcX, int srcY, int width, int height,
              int mode, uint32_t effect, uint32_t param, uint32_t flags) override;
    BOOL StretchFromDC(int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int sourceWidth,
                       int sourceHeight, int, int, int) override;
    BOOL Stretch(cSurfaceImplementation* destination, int destX, int destY, int destWidth, int destHeight, int srcX,
                 int srcY, int srcWidth, int srcHeight, int mode, uint32_t effect, uint32_t param,
                 uint32_t flags) override;
    BOOL SetPalette(PaletteObject* palette, BOOL remap) override;
    BOOL SetWindow(HWND window) override;
    // Full screen and back (window/dib_display_modes_win32.cpp).
    void EnumDisplayModes(DisplayModeCallback callback, void* user) override;
    BOOL SetDisplayMode(HWND window, int width, int height, int depth) override;
    void RestoreDisplayMode(HWND window) override;
    void CopyDisplayState(cSurfaceImplementation* other) override;

protected:
    // Makes the DIB section for a new object of this class; keepContext leaves the memory
    // context alive with the bitmap selected.
    bool MakeSection(cDIBSectionSurface* made, int width, int height, bool keepContext);
    template <class T>
    cSurfaceImplementation* MakeSimilar(int width, int height, bool keepContext);
    void LoadColourTable();
};

// A DIB section that keeps its memory context for its whole life (so the inherited SetOrigin
// applies the origin at once).
class cDIBDCSurface : public cDIBSectionSurface {
public:
    cDIBDCSurface() = default;
    cSurfaceImplementation* DeletingDestructor(unsigned flags) override;
    cSurfaceImplementation* CreateSimilar(int width, int height) override;
    int GetType() override;
    HDC GetDC() override;
    void ReleaseDC(HDC dc) override;
};

static_assert(sizeof(cDCSurface) == 96 + 20, "device-context surface layout");
static_assert(offsetof(cDIBSectionSurface, header) == 116, "DIB section layout");
static_assert(sizeof(cDIBSectionSurface) == 344, "DIB section layout");

namespace orv {

// A device origin as GetOrigin packs it: y in the high 16 bits, x in the low 16 bits.
inline uint32_t PackOrigin(int x, int y) { return (static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xFFFF); }
inline void UnpackOrigin(uint32_t packed, int* x, int* y) {
    *x = static_cast<int16_t>(packed & 0xFFFF);
    *y = static_cast<int16_t>(packed >> 16);
}

// The origin a surface applies to its own device context (0, 0 when it applies none): what GDI
// calls on that context must add to pixel coordinates.
inline void DeviceOrigin(cSurfaceImplementation* s, int* x, int* y) {
    *x = *y = 0;
    if (s->UsesDeviceOrigin() == 1) UnpackOrigin(s->GetOrigin(), x, y);
}

// The static device-context surface that serves as the class object of window and screen surfaces.
cDCSurface* WindowContextClass();
}
