// The library's own memory implementations and the error surface.
#pragma once

#include "orvane/banks.h"
#include "orvane/surface.h"
#include "orvane/window.h"

// Plain memory, rows top-down, pixels always owned.
class cBufferSurface : public cSurfaceImplementation {
public:
    cBufferSurface() = default;
    ~cBufferSurface();
    cSurfaceImplementation* DeletingDestructor(unsigned flags) override;
    cSurfaceImplementation* CreateSimilar(int width, int height) override;
    BOOL Resize(int width, int height) override;
    BOOL ReadPixels(HANDLE file) override;
    BOOL WritePixels(HANDLE file) override;

    // Allocates pitch-padded rows for width x height; false leaves the surface unchanged.
    bool AllocatePixels(int width, int height);
};

// An 8-bit grey image, or a view of another implementation's alpha plane.
class cAlphaBufferSurface : public cSurfaceImplementation {
public:
    int32_t ownsBuffer = 0;

    cAlphaBufferSurface() = default;
    // A view of an alpha plane; the buffer is not owned.
    cAlphaBufferSurface(uint8_t* buffer, int width, int height, int rowStep);
    ~cAlphaBufferSurface();
    cSurfaceImplementation* DeletingDestructor(unsigned flags) override;
    cSurfaceImplementation* CreateSimilar(int width, int height) override;
    BOOL InitPrototype(int depth) override;
};

// A packed device-independent bitmap in memory, never owned. A header it cannot use leaves it
// with depth 0 and no pixels.
class cDIBSurface : public cSurfaceImplementation {
public:
    cDIBSurface(const BITMAPINFOHEADER* header, uint8_t* pixels, BOOL makePalette);
    // For outside data: `extent` bytes are readable from the header on, and the colour table and
    // (without a pixel pointer) the rows must lie inside them. Without readAlpha the fourth bytes
    // of 32-bit pixels are not looked at (a bitmap about to be written).
    cDIBSurface(const BITMAPINFOHEADER* header, size_t extent, uint8_t* pixels, BOOL makePalette, bool readAlpha);
    cSurfaceImplementation* DeletingDestructor(unsigned flags) override;
    cSurfaceImplementation* CreateSimilar(int width, int height) override;
    BOOL InitPrototype(int depth) override;
};

// Pixels of an image-bank item, drawn in place.
class cImageSurface : public cSurfaceImplementation {
public:
    int32_t ownsBuffer = 0;

    cImageSurface() = default;
    cImageSurface(AppContext* app, ImageItem* item);
    cImageSurface(AppContext* app, int width, int height, OrvColour transparent, uint8_t* pixels, uint8_t* alpha);
    ~cImageSurface();
    cSurfaceImplementation* DeletingDestructor(unsigned flags) override;
    cSurfaceImplementation* CreateSimilar(int width, int height) override;
    BOOL InitPrototype(int depth) override;
    BOOL IsCompressed() override;

    // Surface depth of an application format code.
    static int DepthOfFormatCode(int code);
    // Bytes per stored row of an image item at a depth.
    static int64_t ItemPitch(int depth, int width);

private:
    void InitFromApplication(AppContext* app, int width, int height, OrvColour transparent);
};

// The null object: every operation is harmless and reports failure.
class cErrorSurface : public cSurfaceImplementation {
public:
    cErrorSurface() = default;
    cSurfaceImplementation* DeletingDestructor(unsigned flags) override;
    void Release() override;
    cSurfaceImplementation* CreateSimilar(int width, int height) override;
    int DriverReserved4() override;
    void SetFormat(int depth) override;
    BOOL InitPrototype(int depth) override;
    BOOL Lock() override;
    void GetClipRect(int* x, int* y, int* width, int* height) override;
    void SetClipRect(int x, int y, int width, int height) override;
    void ResetClipRect() override;
    void SetPixelIndex(int x, int y, uint32_t value) override;
    void SetPixel(int x, int y, OrvColour colour) override;
    BOOL GetPixelValue(int x, int y, uint32_t* value) override;
    BOOL GetPixel(int x, int y, OrvColour* colour) override;
    BOOL Blit(cSurfaceImplementation* destination, int destX, int destY, int srcX, int srcY, int width, int height,
              int mode, uint32_t effect, uint32_t param, uint32_t flags) override;
    BOOL MoveRect(int destX, int destY, int srcX, int srcY, int width, int height) override;
    BOOL BlitMix(cSurfaceImplementation* destination, int destX, int destY, int srcX, int srcY, int width, int height,
                 int mode, BlitMixFunction function, uint32_t user) override;
    BOOL BlitCallback(cSurfaceImplementation* destination, int destX, int destY, int srcX, int srcY, int width,
                      int height, int kernelWidth, int kernelHeight, int centreX, int centreY, int marginX,
                      int marginY, BlitNeighbourhoodFunction function, uint32_t user) override;
    BOOL Stretch(cSurfaceImplementation* destination, int destX, int destY, int destWidth, int destHeight, int srcX,
                 int srcY, int srcWidth, int srcHeight, int mode, uint32_t effect, uint32_t param,
                 uint32_t flags) override;
    BOOL FlipHorizontal(int x, int y, int width, int height) override;
    BOOL FlipVertical(int x, int y, int width, int height) override;
    BOOL GetContentBounds(RECT* bounds) override;
    BOOL FillRectIndex(int x, int y, int width, int height, uint32_t value) override;
    BOOL FillRect(int x, int y, int width, int height, OrvColour colour) override;
    BOOL Rotate90(cSurfaceImplementation* destination, int direction) override;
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
    BOOL IsFullyTransparent() override;
    BOOL IsFullyOpaque() override;
    BOOL ReplaceColour(OrvColour newColour, OrvColour oldColour) override;
    void RemapFromPalette(PaletteObject* palette) override;
    void TranslatePixels(const uint8_t* table) override;
    BOOL SetPalette(PaletteObject* palette, BOOL remap) override;
    BOOL SetLogPalette(const LOGPALETTE* description, BOOL remap) override;
    BOOL SetPaletteFrom(cSurfaceImplementation* other, BOOL remap) override;
    int GetPaletteEntries(PALETTEENTRY* destination, int first, int count) override;
    PaletteObject* GetPalette() override;
    int GetLogPalette(LOGPALETTE* destination) override;
    int GetNearestIndex(OrvColour colour) override;
    OrvColour GetPaletteColour(int index) override;
    int GetBlackIndex() override;
    BOOL SetWindow(HWND window) override;
    // Declared after the shared operations; nothing in the library calls it.
    virtual int ExtraOperation(int a1, int a2, int a3, int a4);
};

namespace orv {

// The single static error implementation that empty surfaces hold.
cSurfaceImplementation* ErrorSurface();

// The shared grey palette of alpha views (entry i = grey i), with a new reference; null when
// the calling thread cannot make palettes.
PaletteObject* AcquireGreyPalette();
// Drops the library's own reference (at the last library shutdown).
void ReleaseGreyPalette();

// Plain and compressed-data routine tables of a format index.
const SurfaceRoutines* CompressedRoutines(int formatIndex);

}  // namespace orv
