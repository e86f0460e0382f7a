// Surfaces: the implementation interface shared with display drivers, the surface object that
// callers hold, and the prototype registry.
//
// What it is for: every picture the library draws on or from is a surface, in one of five pixel
// formats (8 bits with a palette, 15, 16, 24, 32), with an optional alpha plane.
//
// Objects and ownership: a cSurfaceObject (16 bytes, on your stack or in your objects) points to
// a cSurfaceImplementation that owns the pixels; the object frees it when destroyed, re-created
// or emptied (ReleaseImplementation). Prototypes belong to the library: GetSurfacePrototype
// gives a pointer to one, which you pass to Create and never free. The type argument: 0
// (SURFACE_KIND_MEMORY) a memory surface, 2 (SURFACE_TYPE_DC) a DIB with a device context, any
// other value (SURFACE_TYPE_MEMORY = 1 included) a DIB section. Memory surfaces have no device
// context: the GDI shapes, text and gradients fail on them with status SURFACE_ERR_NO_DC, while
// fills, lines, flood fill, the extended shapes with flat or mosaic fills and all blits work.
//
// Results: BOOL members return 1 on success and 0 on failure; Create and CopyFrom return the new
// implementation or null. A failure may leave a SURFACE_ERR_* value in the object's status word.
// Rectangles: Fill*, Blit, clip rectangles and MoveRect take x, y, width, height; the shapes
// (DrawRect, DrawEllipse, the *Ex forms) take corners x1, y1, x2, y2 with right and bottom
// exclusive. Coordinates are logical (offset by the object's origin) unless a comment says
// otherwise.
//
// Example:
//   cSurfaceObject* memory = nullptr;
//   cSurfaceObject::GetSurfacePrototype(&memory, 32, SURFACE_KIND_MEMORY, 0);
//   cSurfaceObject canvas;
//   canvas.Create(64, 64, memory);
//   canvas.FillRect(0, 0, 64, 64, ORV_RGB(255, 255, 255));
//   sprite.Blit(&canvas, 10, 10, BLIT_TRANSPARENT, INK_SEMITRANSPARENT, 32, 0);  // 1/4 transparent
#pragma once

#include "orvane/palette.h"
#include "orvane/types.h"

#ifdef __cplusplus
class cSurfaceImplementation;
class cSurfaceObject;
struct CollisionMask;
struct RotationRequest;
struct RotationRequestReal;
class CEffectEx;
class CFillData;
struct PolygonExArgs;
#endif

// The block of implementation fields from width to routines that every pixel routine receives.
struct SurfaceRoutines;
struct PixelInfo {
    int32_t width;
    int32_t height;
    int32_t clipLeft;
    int32_t clipTop;
    int32_t clipRight;   // exclusive
    int32_t clipBottom;  // exclusive
    int32_t depth;       // 8, 15, 16, 24 or 32; 0 on an unprepared prototype
    int32_t formatIndex;
    uint32_t transparentColour;
    uint32_t transparentPixel;
    uint32_t flags;  // bits 0-4 processor features; SURFACE_FLAG_OWNS_ALPHA
    PaletteObject* palette;
    uint8_t* pixelBase;
    uint8_t* firstRow;  // row 0, the top row
    int32_t pitch;
    int32_t rowStep;  // pitch, or -pitch when rows are stored bottom-up
    int32_t bytesPerPixel;
    int32_t bottomUp;
    uint8_t* alphaBase;
    uint8_t* alphaFirstRow;
    int32_t alphaPitch;
    int32_t alphaRowStep;
    const SurfaceRoutines* routines;
};

#define SURFACE_FLAG_MMX 0x01u
#define SURFACE_FLAG_SSE 0x02u
#define SURFACE_FLAG_SSE2 0x04u
#define SURFACE_FLAG_OWNS_ALPHA 0x100u

// One table per format index. Entries 3-8 and 11-13 are the copy, blend and compression kernels.
typedef void(ORVANE_CDECL* SurfaceStoreColourFn)(const PixelInfo* info, int x, int y, uint32_t colour);
typedef uint32_t(ORVANE_CDECL* SurfaceReadPixelFn)(const PixelInfo* info, int x, int y);
typedef void(ORVANE_CDECL* SurfaceFillFn)(const PixelInfo* info, int x, int y, int rowStep, int width, int height, uint32_t value);
typedef void(ORVANE_CDECL* SurfaceMirrorFn)(const PixelInfo* info, int x, int y, int rowStep, int width, int height);
typedef void(ORVANE_CDECL* SurfaceReplaceFn)(const PixelInfo* info, int x, int y, int width, int height, int rowBytes,
                                             uint32_t newValue, uint32_t oldValue);
// Callbacks that callers hand to the blits.
typedef OrvColour(ORVANE_CDECL* BlitMixFunction)(OrvColour destination, OrvColour source, uint32_t user);
typedef OrvColour(ORVANE_CDECL* BlitNeighbourhoodFunction)(const OrvColour* destination, const OrvColour* source,
                                                           uint32_t user);
// Copy kernels run from the source's table with the destination's info first.
typedef void(ORVANE_CDECL* SurfaceCopyFn)(const PixelInfo* destination, int destX, int destY, const PixelInfo* source,
                                          int srcX, int srcY, int width, int height);
typedef void(ORVANE_CDECL* SurfaceInkCopyFn)(const PixelInfo* destination, int destX, int destY,
                                             const PixelInfo* source, int srcX, int srcY, int width, int height,
                                             int ink, uint32_t param);
typedef void(ORVANE_CDECL* SurfaceMixCopyFn)(const PixelInfo* destination, int destX, int destY,
                                             const PixelInfo* source, int srcX, int srcY, int width, int height,
                                             BlitMixFunction function, uint32_t user);
typedef void(ORVANE_CDECL* SurfaceConvertFn)(const PixelInfo* destination, int destX, int destY, int destRowBytes,
                                             const PixelInfo* source, int srcX, int srcY, int width, int height);
// Entry 12: the bytes the compressed form of the whole surface takes (0 when it cannot be made).
typedef uint32_t(ORVANE_CDECL* SurfaceMeasureCompressedFn)(const PixelInfo* info);
// Entry 13: writes the compressed form of the whole surface, leaving its first word to the caller;
// returns the bytes written, 0 when capacity is too small.
typedef uint32_t(ORVANE_CDECL* SurfaceWriteCompressedFn)(const PixelInfo* info, uint8_t* output, uint32_t capacity);

struct SurfaceRoutines {
    SurfaceStoreColourFn storeColour;   // 0
    SurfaceReadPixelFn readPixel;       // 1
    SurfaceFillFn fill;                 // 2
    SurfaceCopyFn transparentCopy;      // 3
    SurfaceInkCopyFn transparentInk;    // 4
    SurfaceCopyFn opaqueCopy;           // 5
    SurfaceInkCopyFn opaqueInk;         // 6
    SurfaceMixCopyFn transparentMix;    // 7
    SurfaceMixCopyFn opaqueMix;         // 8
    SurfaceMirrorFn mirror;             // 9
    SurfaceReplaceFn replace;           // 10
    SurfaceConvertFn convert;           // 11
    SurfaceMeasureCompressedFn measureCompressed;  // 12
    SurfaceWriteCompressedFn writeCompressed;      // 13
};

// Implementation type codes. A display driver's surfaces report one type per driver kind
// (SURFACE_KIND_DRIVER_*), in the order of the kinds: driver code 5's from 9, driver code 6's
// from 13.
enum {
    SURFACE_TYPE_MEMORY = 1,
    SURFACE_TYPE_DC = 2,
    SURFACE_TYPE_DIBSECTION = 3,
    SURFACE_TYPE_DIBDC = 4,
    SURFACE_TYPE_DRIVER_DIBSECTION = 5,  // a driver's bitmap with a device context on demand
    SURFACE_TYPE_DRIVER5_SCREEN = 9,
    SURFACE_TYPE_DRIVER5_BUFFER = 10,
    SURFACE_TYPE_DRIVER5_COPY_TARGET = 11,
    SURFACE_TYPE_DRIVER5_IMAGE = 12,
    SURFACE_TYPE_DRIVER6_SCREEN = 13,
    SURFACE_TYPE_DRIVER6_BUFFER = 14,
    SURFACE_TYPE_DRIVER6_COPY_TARGET = 15,
    SURFACE_TYPE_DRIVER6_IMAGE = 16,
};

typedef int(ORVANE_CDECL* DisplayModeCallback)(int width, int height, int depth, void* user);

#ifdef __cplusplus
// The implementation interface. Its virtual-table order and field layout are shared with
// separately built display drivers: never reorder, insert or remove an operation.
// There is no C++ virtual destructor (it would take two slots): slot 0 is the deleting
// destructor with flags, bit 0 = free the memory.
class cSurfaceImplementation : public PixelInfo {
public:
    cSurfaceImplementation();
    cSurfaceImplementation(const cSurfaceImplementation& other);
    cSurfaceImplementation& operator=(const cSurfaceImplementation& other);
    ~cSurfaceImplementation();

    virtual cSurfaceImplementation* DeletingDestructor(unsigned flags);
    virtual void Release();
    virtual cSurfaceImplementation* CreateSimilar(int width, int height) = 0;
    virtual int DriverReserved1();
    virtual int DriverReserved2();
    virtual void EnumDisplayModes(DisplayModeCallback callback, void* user);
    virtual BOOL SetDisplayMode(HWND window, int width, int height, int depth);
    virtual void RestoreDisplayMode(HWND window);
    virtual void CopyDisplayState(cSurfaceImplementation* other);
    virtual int DriverReserved3();
    virtual int DriverReserved4();
    virtual int DriverReserved5(int value);
    virtual BOOL Resize(int width, int height);
    virtual void SetFormat(int depth);
    virtual BOOL InitPrototype(int depth);
    virtual int GetType();
    virtual int DriverReserved6(int value);
    virtual void SetOrigin(int x, int y);
    virtual uint32_t GetOrigin();
    virtual BOOL UsesDeviceOrigin();
    virtual BOOL Lock();
    virtual void Unlock();
    virtual BOOL IsDeviceOnly();
    virtual HDC GetDC();
    virtual void ReleaseDC(HDC dc);
    virtual void GetClipRect(int* x, int* y, int* width, int* height);
    virtual void SetClipRect(int x, int y, int width, int height);
    virtual void ResetClipRect();
    virtual void SetPixelIndex(int x, int y, uint32_t value);
    virtual void SetPixel(int x, int y, OrvColour colour);
    virtual BOOL GetPixelValue(int x, int y, uint32_t* value);
    virtual BOOL GetPixel(int x, int y, OrvColour* colour);
    virtual BOOL BlitFromDC(int x, int y, HDC source, int sourceX, int sourceY, int width, int height, int unused1,
                            int unused2, int unused3);
    virtual BOOL Blit(cSurfaceImplementation* destination, int destX, int destY, int srcX, int srcY, int width,
                      int height, int mode, uint32_t effect, uint32_t param, uint32_t flags);
    virtual BOOL BlitEx(cSurfaceImplementation* destination, float destX, float destY, int a3, int a4, int a5, int a6,
                        int a7, int a8, int a9, int a10, int a11, int a12, int a13, int a14);
    virtual BOOL MoveRect(int destX, int destY, int srcX, int srcY, int width, int height);
    virtual BOOL BlitMix(cSurfaceImplementation* destination, int destX, int destY, int srcX, int srcY, int width,
                         int height, int mode, BlitMixFunction function, uint32_t user);
    virtual BOOL BlitCallback(cSurfaceImplementation* destination, int destX, int destY, int srcX, int srcY, int width,
                              int height, int kernelWidth, int kernelHeight, int centreX, int centreY, int marginX,
                              int marginY, BlitNeighbourhoodFunction function, uint32_t user);
    virtual BOOL StretchFromDC(int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                               int sourceWidth, int sourceHeight, int unused1, int unused2, int unused3);
    virtual BOOL Stretch(cSurfaceImplementation* destination, int destX, int destY, int destWidth, int destHeight,
                         int srcX, int srcY, int srcWidth, int srcHeight, int mode, uint32_t effect, uint32_t param,
                         uint32_t flags);
    virtual BOOL FlipHorizontal(int x, int y, int width, int height);
    virtual BOOL FlipVertical(int x, int y, int width, int height);
    virtual BOOL GetContentBounds(RECT* bounds);
    virtual int FillGradientDriver(int x, int y, int width, int height, const OrvColour* corners, uint32_t value);
    virtual BOOL FillRectIndex(int x, int y, int width, int height, uint32_t value);
    virtual BOOL FillRect(int x, int y, int width, int height, OrvColour colour);
    virtual BOOL Rotate(cSurfaceImplementation* destination, float angle, BOOL smooth, OrvColour fillColour,
                        BOOL keepTransparent);
    virtual BOOL Rotate90(cSurfaceImplementation* destination, BOOL clockwise);
    // Text through GDI on the implementation's device context (coordinates of that context).
    virtual int TextOutW(const OrvChar16* text, int length, int x, int y, UINT alignment, const RECT* clip,
                         OrvColour colour, HFONT font, int ignored, uint32_t effect, uint32_t param, uint32_t flags);
    virtual int TextOutA(const char* text, int length, int x, int y, UINT alignment, const RECT* clip, OrvColour colour,
                         HFONT font, int ignored, uint32_t effect, uint32_t param, uint32_t flags);
    virtual int DrawTextW(const OrvChar16* text, int length, RECT* rectangle, UINT format, OrvColour colour, HFONT font,
                          int ignored, uint32_t effect, uint32_t param, uint32_t flags, int leftMargin, int rightMargin,
                          int tabLength);
    virtual int DrawTextA(const char* text, int length, RECT* rectangle, UINT format, OrvColour colour, HFONT font,
                          int ignored, uint32_t effect, uint32_t param, uint32_t flags, int leftMargin, int rightMargin,
                          int tabLength);
    virtual BOOL IsFullyTransparent();
    virtual BOOL IsFullyOpaque();
    virtual BOOL ReplaceColour(OrvColour newColour, OrvColour oldColour);
    virtual void RemapFromPalette(PaletteObject* palette);
    virtual void TranslatePixels(const uint8_t* table);
    virtual BOOL SetPalette(PaletteObject* palette, BOOL remap);
    virtual BOOL SetLogPalette(const LOGPALETTE* description, BOOL remap);
    virtual BOOL SetPaletteFrom(cSurfaceImplementation* other, BOOL remap);
    virtual int GetPaletteEntries(PALETTEENTRY* destination, int first, int count);
    virtual PaletteObject* GetPalette();
    virtual int GetLogPalette(LOGPALETTE* destination);
    virtual int GetNearestIndex(OrvColour colour);
    virtual OrvColour GetPaletteColour(int index);
    virtual int GetBlackIndex();
    virtual BOOL SetWindow(HWND window);
    virtual BOOL IsCompressed();
    virtual BOOL ReadPixels(HANDLE file);
    virtual BOOL WritePixels(HANDLE file);
    virtual void SetTransparentColour(OrvColour colour);
    virtual OrvColour GetTransparentColour();
    virtual uint32_t GetTransparentPixel();
    virtual void SetTransparencyOff(BOOL off);
    virtual BOOL BuildCollisionMask(CollisionMask* mask, uint32_t options);
    virtual void OnBecomeDisplay();
    virtual int DriverReserved7(int a1, int a2);
    virtual int DriverReserved8();
    virtual int DriverReserved9();
    virtual int DriverReserved10();
    virtual void DriverReserved11();
    virtual void DriverReserved12();
    virtual void DriverReserved13();
    virtual void DriverReserved14();
    virtual cSurfaceImplementation* GetSharedInstance();
    virtual void DriverReserved15(int value);
    virtual void DriverReserved16(float value);
    virtual BOOL SupportsLines();
    virtual BOOL DrawLineDriver(int x1, int y1, int x2, int y2, int thickness, OrvColour colour);
    virtual BOOL SupportsBlitDriver();
    virtual BOOL BlitDriver(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9, int a10, int a11);
    virtual BOOL SupportsStretchDriver();
    virtual BOOL StretchDriver(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9, int a10,
                               int a11, int a12, int a13);
    virtual BOOL BlitExDriver(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9, int a10,
                              int a11, int a12, int a13, int a14, int a15);
    virtual BOOL CopyFromDriver(cSurfaceImplementation* other);
    virtual void AttachEffect(CEffectEx* effect);
    virtual void DetachEffect(CEffectEx* effect);
    virtual int SetEffectSurface(CEffectEx* effect, int value1, int value2);
    virtual void EffectParameterChanged(CEffectEx* effect, int parameter);
    virtual void OnDisplaySurfaceChanged(int value, cSurfaceObject* surface, cSurfaceObject* previous);
    virtual void OnObjectDestroyed(int value, cSurfaceObject* surface, int value2);

    // Non-virtual operations.
    BOOL InitFromPrototype(const cSurfaceImplementation* prototype, int width, int height, int pitch);
    uint8_t* CreateAlphaBuffer();
    void AttachAlphaBuffer(uint8_t* buffer, int rowStep);
    void FreeAlphaBuffer();
    uint8_t* DetachAlphaBuffer(int* rowStep);
    BOOL GetInfo(int* width, int* height, int* depth);
    OrvColour GetPixelFast(int x, int y);
    int GetPixelIndexFast(int x, int y);
    void SetPixelFast(int x, int y, OrvColour colour);
    void SetPixelIndexFast(int x, int y, uint32_t value);
    void ReadColoursClamped(int x, int y, int width, int height, OrvColour* out);
    void ReadColoursPadded(int x, int y, int width, int height, OrvColour* out);
    BOOL TestOverlap(cSurfaceImplementation* other, int otherX, int otherY, int x, int y, int width, int height);
    int SetAlphaChannel(const uint8_t* source, int sourceRowStep);
    // The blit between different depths (the blit argument group, ink in the effect word).
    BOOL BlitConvert(cSurfaceImplementation* destination, int destX, int destY, int srcX, int srcY, int width,
                     int height, int mode, uint32_t effect, uint32_t param, uint32_t flags);

    PixelInfo* Info() { return this; }
    const PixelInfo* Info() const { return this; }
};

#endif  // __cplusplus

#define ORVANE_SURFACE_VIRTUAL_COUNT 101

#if defined(_WIN32)
// The exported virtual table of the base class, from its first slot (deleting destructor).
ORVANE_EXTERN_C ORVANE_API void* const _vtbl_cSurfaceImplementation[ORVANE_SURFACE_VIRTUAL_COUNT];
#endif

// Public kinds of a surface (GetSurfaceKind). What a driver kind does is the driver's; the
// library relies on this much: every loaded driver gives a screen surface; buffer, copy-target
// and image surfaces are not written directly, and copy-target and image surfaces copy other
// implementations themselves; the drivers' copies of bank images are image surfaces.
enum {
    SURFACE_KIND_MEMORY = 0,  // also a window's context
    SURFACE_KIND_DIBSECTION = 1,
    SURFACE_KIND_DIBDC = 2,
    SURFACE_KIND_DRIVER_SCREEN = 4,
    SURFACE_KIND_DRIVER_BUFFER = 5,
    SURFACE_KIND_DRIVER_COPY_TARGET = 6,
    SURFACE_KIND_DRIVER_IMAGE = 7,
};

#ifdef __cplusplus
// The surface object that callers hold: an implementation, an origin and a status word.
class cSurfaceObject {
public:
    cSurfaceImplementation* implementation;
    int32_t originX;
    int32_t originY;
    uint32_t status;

    cSurfaceObject();
    ~cSurfaceObject();
    cSurfaceObject& operator=(const cSurfaceObject& source);

    // Lifecycle and implementation management.
    cSurfaceImplementation* Create(int width, int height, cSurfaceObject* prototype);
    cSurfaceImplementation* CreateFromDC(HDC dc);
    cSurfaceImplementation* CreateForWindow(HWND window, BOOL wholeWindow);
    cSurfaceImplementation* CopyFrom(cSurfaceObject* source, int width, int height);
    int Clear();
    void ReleaseImplementation();
    static cSurfaceObject* NewSurface();
    static void DeleteSurface(cSurfaceObject* object);
    void DeleteOther(cSurfaceObject* other);
    static void SetImplementation(cSurfaceObject* object, cSurfaceImplementation* implementation);
    static cSurfaceImplementation* GetImplementation(cSurfaceObject* object);
    cSurfaceObject* GetSharedSurface();
    BOOL IsValid();
    BOOL CropToContent(RECT* bounds);
    BOOL CropToContent();
    BOOL GetContentBounds(RECT* bounds);  // pixel coordinates

    // Information.
    int GetWidth();
    int GetHeight();
    int GetDepth();
    BOOL GetInfo(int* width, int* height, int* depth);
    BOOL IsPalettized();
    int GetRowStep();
    int GetSurfaceKind();
    int GetDriverCode();
    void CopyDisplayStateFrom(cSurfaceObject* other);

    // Origin and clipping.
    void GetOrigin(int* x, int* y);
    void GetOrigin(POINT* point);
    void SetOrigin(int x, int y);
    void OffsetOrigin(int dx, int dy);
    void GetClipRect(int* x, int* y, int* width, int* height);
    void SetClipRect(int x, int y, int width, int height);
    void ResetClipRect();

    // Lock and pixel access.
    uint8_t* Lock();
    void Unlock(void* pointer);
    void SetPixel(int x, int y, OrvColour colour);
    void SetPixelRGB(int x, int y, int red, int green, int blue);
    void SetPixelIndex(int x, int y, uint32_t value);
    BOOL GetPixel(int x, int y, OrvColour* colour);
    BOOL GetPixelRGB(int x, int y, uint8_t* red, uint8_t* green, uint8_t* blue);
    BOOL GetPixelValue(int x, int y, uint32_t* value);
    int GetPixelIndexFast(int x, int y);
    OrvColour GetPixelFast(int x, int y);
    void SetPixelIndexFast(int x, int y, uint32_t value);
    void SetPixelFast(int x, int y, OrvColour colour);
    BOOL TestOverlap(cSurfaceObject* other, int otherX, int otherY, int x, int y, int width, int height);
    // The 1-bit collision mask of the pixels (orvane/masks.h); its size in bytes when mask is null.
    int BuildCollisionMask(CollisionMask* mask, uint32_t options);

    // Transparency and alpha channel.
    void SetTransparentColour(OrvColour colour);
    OrvColour GetTransparentColour();
    uint32_t GetTransparentPixel();
    BOOL IsFullyTransparent();
    uint8_t* CreateAlphaChannel();
    void AttachAlphaChannel(uint8_t* buffer, int rowStep);
    uint8_t* DetachAlphaChannel(int* rowStep);
    int SetAlphaChannel(const uint8_t* source, int sourceRowStep);
    uint8_t* GetAlphaChannel();
    int GetAlphaRowStep();
    BOOL HasAlphaChannel();
    cSurfaceObject* CreateAlphaView();

    // Fills, colour replacement and block moves (Fill* take logical coordinates, MoveRect pixel ones).
    BOOL FillColour(OrvColour colour);
    BOOL FillRGB(int red, int green, int blue);
    BOOL FillRect(int x, int y, int width, int height, OrvColour colour);
    BOOL FillRectRGB(int x, int y, int width, int height, int red, int green, int blue);
    BOOL FillIndex(uint32_t value);
    BOOL FillRectIndex(int x, int y, int width, int height, uint32_t value);
    BOOL FillRectWith(int x, int y, int width, int height, CFillData* fill);
    BOOL FillWith(CFillData* fill);
    BOOL ReplaceColour(OrvColour newColour, OrvColour oldColour);
    BOOL MoveRect(int destX, int destY, int srcX, int srcY, int width, int height);

    // Shapes in logical coordinates. The plain forms draw a solid colour; the Ex forms paint a fill
    // object and compose it through Blit (ignored stands where Blit has its mode).
    BOOL DrawLine(int x1, int y1, int x2, int y2, int thickness, OrvColour colour);
    BOOL DrawLineEx(int x1, int y1, int x2, int y2, int thickness, CFillData* fill, uint32_t flags, int ignored,
                    uint32_t effect, uint32_t param);
    BOOL DrawRect(int x1, int y1, int x2, int y2, OrvColour fillColour, int borderWidth, OrvColour borderColour,
                  BOOL filled);
    void DrawRectOutline(int x1, int y1, int x2, int y2, int borderWidth, OrvColour borderColour);
    BOOL DrawRectEx(int x1, int y1, int x2, int y2, CFillData* interior, int borderWidth, CFillData* border,
                    uint32_t flags, int ignored, uint32_t effect, uint32_t param, BOOL filled);
    void DrawRectOutlineEx(int x1, int y1, int x2, int y2, int borderWidth, CFillData* border, uint32_t flags,
                           int ignored, uint32_t effect, uint32_t param);
    void FillRectEx(int x1, int y1, int x2, int y2, CFillData* interior, uint32_t flags, int ignored, uint32_t effect,
                    uint32_t param);
    BOOL DrawEllipse(int x1, int y1, int x2, int y2, OrvColour fillColour, int borderWidth, OrvColour borderColour,
                     BOOL filled);
    void DrawEllipseOutline(int x1, int y1, int x2, int y2, int borderWidth, OrvColour borderColour);
    BOOL DrawEllipseEx(int x1, int y1, int x2, int y2, CFillData* interior, int borderWidth, CFillData* border,
                       uint32_t flags, int ignored, uint32_t effect, uint32_t param, BOOL filled);
    void DrawEllipseOutlineEx(int x1, int y1, int x2, int y2, int borderWidth, CFillData* border, uint32_t flags,
                              int ignored, uint32_t effect, uint32_t param);
    void FillEllipseEx(int x1, int y1, int x2, int y2, CFillData* interior, uint32_t flags, int ignored,
                       uint32_t effect, uint32_t param);
    BOOL DrawPolygon(const POINT* points, int count, OrvColour fillColour, int borderWidth, OrvColour borderColour,
                     BOOL filled);
    void DrawPolygonOutline(const POINT* points, int count, int borderWidth, OrvColour borderColour);
    BOOL DrawPolygonEx(const PolygonExArgs* args);
    void DrawPolygonOutlineEx(const POINT* points, int count, int borderWidth, CFillData* border, uint32_t flags,
                              int ignored, uint32_t effect, uint32_t param);
    void FillPolygonEx(const POINT* points, int count, CFillData* interior, uint32_t flags, int ignored,
                       uint32_t effect, uint32_t param);
    // The bounding box of the filled pixels is (left, top, right, bottom) in logical coordinates.
    BOOL FloodFill(int x, int y, int* left, int* top, int* right, int* bottom, OrvColour colour, uint32_t flags,
                   int tolerance, int ignored, uint32_t effect, uint32_t param);
    BOOL FloodFill(int x, int y, OrvColour colour, uint32_t flags, int tolerance, int ignored, uint32_t effect,
                   uint32_t param);

    // Text, forwarded unchanged to the implementation (device-context coordinates).
    int TextOutA(const char* text, int length, int x, int y, UINT alignment, const RECT* clip, OrvColour colour,
                 HFONT font, int ignored, uint32_t effect, uint32_t param, uint32_t flags);
    int TextOutW(const OrvChar16* text, int length, int x, int y, UINT alignment, const RECT* clip, OrvColour colour,
                 HFONT font, int ignored, uint32_t effect, uint32_t param, uint32_t flags);
    int DrawTextA(const char* text, int length, RECT* rectangle, UINT format, OrvColour colour, HFONT font, int ignored,
                  uint32_t effect, uint32_t param, uint32_t flags, int leftMargin, int rightMargin, int tabLength);
    int DrawTextW(const OrvChar16* text, int length, RECT* rectangle, UINT format, OrvColour colour, HFONT font,
                  int ignored, uint32_t effect, uint32_t param, uint32_t flags, int leftMargin, int rightMargin,
                  int tabLength);

    // Palette.
    PaletteObject* GetPalette();
    int GetPaletteEntries(PALETTEENTRY* destination, int first, int count);
    int GetNearestIndex(OrvColour colour);
    OrvColour GetPaletteColour(int index);
    int GetBlackIndex();
    BOOL SetPalette(PaletteObject* palette, BOOL remap);
    BOOL SetLogPalette(const LOGPALETTE* description, BOOL remap);
    BOOL SetPaletteFrom(cSurfaceObject* other, BOOL remap);
    BOOL SetPaletteFromHandle(HPALETTE palette, BOOL remap);
    void RemapFromSurfacePalette(cSurfaceObject* other);
    void TranslatePixels(const uint8_t* table);

    // Blits. Destination coordinates are logical ones of the destination object, source
    // coordinates logical ones of this object.
    BOOL Blit(cSurfaceObject* destination, int destX, int destY, int srcX, int srcY, int width, int height, int mode,
              uint32_t effect, uint32_t param, uint32_t flags);
    BOOL Blit(cSurfaceObject* destination, int destX, int destY, int mode, uint32_t effect, uint32_t param,
              uint32_t flags);
    BOOL Blit(cSurfaceObject* destination);
    BOOL BlitEx(cSurfaceObject* destination, float destX, float destY, int a3, int a4, int a5, int a6, int a7, int a8,
                int a9, int a10, int a11, int a12, int a13, int a14);
    BOOL BlitMix(cSurfaceObject* destination, int destX, int destY, int srcX, int srcY, int width, int height,
                 int mode, BlitMixFunction function, uint32_t user);
    BOOL BlitMix(cSurfaceObject* destination, BlitMixFunction function, uint32_t user, int mode);
    BOOL BlitCallback(cSurfaceObject* destination, int destX, int destY, int srcX, int srcY, int width, int height,
                      int kernelWidth, int kernelHeight, int centreX, int centreY, BlitNeighbourhoodFunction function,
                      uint32_t user);

    // Stretches (flags: the STRETCH_ family, orvane/stretch.h). Destination coordinates are
    // logical ones of the destination object, source coordinates logical ones of this object.
    BOOL Stretch(cSurfaceObject* destination, int destX, int destY, int destWidth, int destHeight, int srcX, int srcY,
                 int srcWidth, int srcHeight, int mode, uint32_t effect, uint32_t param, uint32_t flags);
    // The whole source.
    BOOL Stretch(cSurfaceObject* destination, int destX, int destY, int destWidth, int destHeight, int mode,
                 uint32_t effect, uint32_t param, uint32_t flags);
    // The whole source onto the whole destination, opaque, no effect.
    BOOL Stretch(cSurfaceObject* destination, uint32_t flags);

    // Rotation and mirroring (orvane/rotation.h). Angles are in degrees, counter-clockwise on screen.
    BOOL FlipHorizontal(int x, int y, int width, int height);  // logical rectangle
    BOOL FlipHorizontal();                                     // the whole surface
    BOOL FlipVertical(int x, int y, int width, int height);
    BOOL FlipVertical();
    BOOL Rotate90(cSurfaceObject* destination, BOOL clockwise);
    BOOL RotateInto(cSurfaceObject* destination, int angle, BOOL smooth, OrvColour fillColour, BOOL keepTransparent);
    BOOL RotateInto(cSurfaceObject* destination, double angle, BOOL smooth, OrvColour fillColour,
                    BOOL keepTransparent);
    BOOL CreateRotated(const RotationRequest* request);
    BOOL CreateRotated(const RotationRequestReal* request);
    static void GetRotatedSize(int* width, int* height, float angle);

    // Display modes and the window a surface is shown in, forwarded unchanged to the implementation.
    void EnumDisplayModes(DisplayModeCallback callback, void* user);
    BOOL SetDisplayMode(HWND window, int width, int height, int depth);
    void RestoreDisplayMode(HWND window);
    BOOL SetWindow(HWND window);

    // Driver forwarders.
    int DriverReserved2();
    int DriverReserved3();
    int DriverReserved5(int value);
    int DriverReserved6(int value);
    int FillGradientDriver(int x, int y, int width, int height, const OrvColour* corners, uint32_t value);
    int DriverReserved7(int a1, int a2);
    int DriverReserved8();
    int DriverReserved9();
    void DriverReserved14();
    void DriverReserved15(int value);
    void DriverReserved16(float value);
    void OnBecomeDisplay();
    void OnDisplaySurfaceChanged(int value, cSurfaceObject* other);
    void OnObjectDestroyed(int value, int value2);

    // Device contexts, DIB import and export, icons (flags: include/orvane/dib.h).
    HDC GetDC();
    void ReleaseDC(HDC dc);
    HRGN ClipDeviceContext(HDC dc);
    static int RestoreDeviceClip(HDC dc, HRGN region);
    BOOL LoadDIB(const BITMAPINFOHEADER* header, void* pixels, uint32_t flags);
    BOOL LoadDIBResource(HMODULE module, int number, uint32_t flags);
    BOOL LoadDIBFile(HANDLE file, int size, uint32_t flags);
    BOOL LoadBMP(const char* name, uint32_t flags);
    BOOL LoadBMP(const OrvChar16* name, uint32_t flags);
    BOOL ExportDIB(BITMAPINFOHEADER* info, void* pixels, uint32_t flags);
    BOOL SaveDIB(HANDLE file, uint32_t flags);
    BOOL SaveBMP(const char* name, uint32_t flags);
    BOOL SaveBMP(const OrvChar16* name, uint32_t flags);
    int GetDIBSize();
    HICON CreateIcon(int width, int height, OrvColour transparentColour, const POINT* hotSpot);
    static int CopyDeviceContext(HDC source, HDC destination, int sourceX, int sourceY, int destX, int destY,
                                 int width, int height, int destWidth, int destHeight, BOOL pumpMessages,
                                 BOOL keepAspect);

    // Library functions.
    static void InitLibrary();
    static void ExitLibrary();
    static BOOL GetSurfacePrototype(cSurfaceObject** prototype, int depth, int type, int driverCode);
    static void UnloadSurfaceDrivers();
};

static_assert(sizeof(cSurfaceObject) == 16, "surface object layout");
#endif  // __cplusplus
