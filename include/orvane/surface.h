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
// context: what draws through GDI (DrawEllipse, DrawPolygon, lines thicker than 1, text,
// gradient fills) fails on them with status SURFACE_ERR_NO_DC, while the fills, DrawRect, thin
// lines, flood fill, the extended shapes with flat or mosaic fills and all blits work.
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
// Kernels get a pointer to this block and no implementation object, so whatever a kernel needs has
// to be here. With 4-byte pointers its 23 fields take 92 bytes. Inserting a field in the middle
// shifts the later ones for drivers built earlier.
struct PixelInfo {
    int32_t width;
    int32_t height;
    // The four clip values are edges, while SetClipRect and GetClipRect speak in position and
    // size. A rectangle at x 10 with width 20 is clipLeft 10 and clipRight 30, and column 30 is
    // already outside.
    int32_t clipLeft;
    int32_t clipTop;
    int32_t clipRight;   // exclusive
    int32_t clipBottom;  // exclusive
    // Do not compute the pixel size as depth / 8: a 15-bit pixel takes two bytes, but 15 / 8 gives
    // 1. Use bytesPerPixel.
    int32_t depth;       // 8, 15, 16, 24 or 32; 0 on an unprepared prototype
    int32_t formatIndex;
    // The transparent key is held twice, as a colour and as a pixel value in this surface's own
    // format. The two have to describe the same key, so change them through SetTransparentColour
    // and not one at a time.
    uint32_t transparentColour;
    uint32_t transparentPixel;
    uint32_t flags;  // bits 0-4 processor features; SURFACE_FLAG_OWNS_ALPHA
    PaletteObject* palette;
    // Address pixels from firstRow, not from here: pixel (x, y) is at firstRow + y * rowStep + x *
    // bytesPerPixel. With 3 bottom-up rows and pitch 8, firstRow is pixelBase + 16 and rowStep is
    // -8, so row 2 comes out at pixelBase.
    uint8_t* pixelBase;
    uint8_t* firstRow;  // row 0, the top row
    // The distance between rows may exceed width * bytesPerPixel. Windows DIB rows are padded to a
    // multiple of 4, so 5 pixels of 24 bits use 15 bytes but have a pitch of 16.
    int32_t pitch;
    int32_t rowStep;  // pitch, or -pitch when rows are stored bottom-up
    int32_t bytesPerPixel;
    int32_t bottomUp;
    // Alpha is a plane of its own with one byte per pixel, also in 32-bit surfaces. It has its own
    // pitch and direction, so the value for (x, y) is at alphaFirstRow + y * alphaRowStep + x; the
    // colour plane's step must not be reused for it.
    uint8_t* alphaBase;
    uint8_t* alphaFirstRow;
    int32_t alphaPitch;
    int32_t alphaRowStep;
    // Must match formatIndex and depth: a kernel from another format's table would step through
    // the pixels with the wrong size.
    const SurfaceRoutines* routines;
};

// These three masks are bits 0 to 2 of the processor range 0-4, which the mask 0x1F isolates. Bit
// 8 below states ownership and says nothing about the processor, so it must not be carried along
// when the processor bits are copied to another surface.
#define SURFACE_FLAG_MMX 0x01u
#define SURFACE_FLAG_SSE 0x02u
#define SURFACE_FLAG_SSE2 0x04u
#define SURFACE_FLAG_OWNS_ALPHA 0x100u

// One table per format index. Entries 3-8 and 11-13 are the copy, blend and compression kernels.
typedef void(ORVANE_CDECL* SurfaceStoreColourFn)(const PixelInfo* info, int x, int y, uint32_t colour);
// Returns the bare value and has no way to report failure. A position outside the surface has to
// be excluded before the call; GetPixelValue is the form that can answer with a BOOL.
typedef uint32_t(ORVANE_CDECL* SurfaceReadPixelFn)(const PixelInfo* info, int x, int y);
// The row step is an argument beside info->rowStep, so the caller decides it. Its sign matters: a
// positive step on a bottom-up surface walks away from the pixels.
typedef void(ORVANE_CDECL* SurfaceFillFn)(const PixelInfo* info, int x, int y, int rowStep, int width, int height, uint32_t value);
typedef void(ORVANE_CDECL* SurfaceMirrorFn)(const PixelInfo* info, int x, int y, int rowStep, int width, int height);
// The new value comes before the old one. Both are uint32_t, so swapped arguments compile and
// replace in the wrong direction.
typedef void(ORVANE_CDECL* SurfaceReplaceFn)(const PixelInfo* info, int x, int y, int width, int height, int rowBytes,
                                             uint32_t newValue, uint32_t oldValue);
// Callbacks that callers hand to the blits.
typedef OrvColour(ORVANE_CDECL* BlitMixFunction)(OrvColour destination, OrvColour source, uint32_t user);
// Receives pointers to groups of colours but not their size. The callback has to agree with the
// kernelWidth and kernelHeight given to BlitCallback: for 3 x 3 it may read 9 colours and no more.
typedef OrvColour(ORVANE_CDECL* BlitNeighbourhoodFunction)(const OrvColour* destination, const OrvColour* source,
                                                           uint32_t user);
// Copy kernels run from the source's table with the destination's info first.
typedef void(ORVANE_CDECL* SurfaceCopyFn)(const PixelInfo* destination, int destX, int destY, const PixelInfo* source,
                                          int srcX, int srcY, int width, int height);
// ink and param apply to the whole rectangle. The effect word of the blit calls carries the ink
// that arrives here.
typedef void(ORVANE_CDECL* SurfaceInkCopyFn)(const PixelInfo* destination, int destX, int destY,
                                             const PixelInfo* source, int srcX, int srcY, int width, int height,
                                             int ink, uint32_t param);
// The function takes one destination and one source colour, so it runs once for a pixel pair: a
// 100 x 100 area can mean 10,000 indirect calls. user is passed along for the callback's own data.
typedef void(ORVANE_CDECL* SurfaceMixCopyFn)(const PixelInfo* destination, int destX, int destY,
                                             const PixelInfo* source, int srcX, int srcY, int width, int height,
                                             BlitMixFunction function, uint32_t user);
// Takes the destination's row distance as an argument besides its PixelInfo, so the rows can be
// written with a step other than the one stored there.
typedef void(ORVANE_CDECL* SurfaceConvertFn)(const PixelInfo* destination, int destX, int destY, int destRowBytes,
                                             const PixelInfo* source, int srcX, int srcY, int width, int height);
// Entry 12: the bytes the compressed form of the whole surface takes (0 when it cannot be made).
typedef uint32_t(ORVANE_CDECL* SurfaceMeasureCompressedFn)(const PixelInfo* info);
// Entry 13: writes the compressed form of the whole surface, leaving its first word to the caller;
// returns the bytes written, 0 when capacity is too small.
typedef uint32_t(ORVANE_CDECL* SurfaceWriteCompressedFn)(const PixelInfo* info, uint8_t* output, uint32_t capacity);

// The position is the entry's number, so the order is fixed. Transparent and opaque partners are
// not a constant distance apart: copy is 3 and 5, ink 4 and 6, but mix 7 and 8. Select them by
// name; partners share a type, so the compiler will not notice a mix-up.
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
    // Call this first, allocate that many bytes, then pass the block and its size to
    // writeCompressed. A result of 0 from either one is a failure and not an empty picture, so
    // test it before allocating and again after writing.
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

// A display mode the system offers, as EnumDisplayModes hands it to its callback.
struct DisplayMode {
    int32_t width;   // pixels
    int32_t height;  // pixels
    int32_t bitsPerPixel;
};
// Called once per display mode with the caller's value; returning 0 ends the enumeration.
typedef int(ORVANE_CDECL* DisplayModeCallback)(DisplayMode* mode, void* user);

#ifdef __cplusplus
// The implementation interface. Its virtual-table order and field layout are shared with
// separately built display drivers: never reorder, insert or remove an operation.
// There is no C++ virtual destructor (it would take two slots): slot 0 is the deleting
// destructor with flags, bit 0 = free the memory.
class cSurfaceImplementation : public PixelInfo {
public:
    // An implementation with no pixels (8-bit routines, the processor's feature flags).
    cSurfaceImplementation();
    // Shares the other's pixels (not copied) with a palette reference of its own; never owns the
    // alpha plane.
    cSurfaceImplementation(const cSurfaceImplementation& other);
    // Takes the other's fields as the copy constructor does, freeing an alpha plane it owned that
    // the other does not share.
    cSurfaceImplementation& operator=(const cSurfaceImplementation& other);
    // Releases the palette reference and an owned alpha plane; derived classes free the pixels.
    ~cSurfaceImplementation();

    // Slot 0: runs the destructor and, with flags bit 0, frees the memory. Returns the object.
    virtual cSurfaceImplementation* DeletingDestructor(unsigned flags);
    // Destroys and frees the implementation (slot 0 with flags 1).
    virtual void Release();
    // A new implementation of the same kind and format, width x height (pixels not cleared); null
    // when memory is short.
    virtual cSurfaceImplementation* CreateSimilar(int width, int height) = 0;
    // Display-driver slot; the base answers 0.
    virtual int DriverReserved1();
    // Display-driver slot; the base answers 0.
    virtual int DriverReserved2();
    // Calls callback(width, height, depth, user) for each display mode; the base offers none.
    virtual void EnumDisplayModes(DisplayModeCallback callback, void* user);
    // Switches the screen mode for the window; the base refuses (0).
    virtual BOOL SetDisplayMode(HWND window, int width, int height, int depth);
    // Restores the screen mode; the base does nothing.
    virtual void RestoreDisplayMode(HWND window);
    // Takes a driver's display state from another implementation of its kind; the base does nothing.
    virtual void CopyDisplayState(cSurfaceImplementation* other);
    // Display-driver slot; the base answers 0.
    virtual int DriverReserved3();
    // Display-driver slot; the base answers -1.
    virtual int DriverReserved4();
    // Display-driver slot; the base answers 0.
    virtual int DriverReserved5(int value);
    // Changes the size in place; the base refuses (0).
    virtual BOOL Resize(int width, int height);
    // Sets the depth, format index, pixel size and routine table (pixels are not converted).
    virtual void SetFormat(int depth);
    // Prepares a prototype of that depth (8 bits: with the default palette); 0 when it cannot.
    virtual BOOL InitPrototype(int depth);
    // The SURFACE_TYPE_* of the implementation; the base is SURFACE_TYPE_MEMORY.
    virtual int GetType();
    // Display-driver slot; the base answers 0.
    virtual int DriverReserved6(int value);
    // The origin of implementations that carry it in their device context; the base ignores it.
    virtual void SetOrigin(int x, int y);
    // That origin, packed; the base answers 0.
    virtual uint32_t GetOrigin();
    // 1 when the device context carries the origin (the caller's coordinates are then logical).
    virtual BOOL UsesDeviceOrigin();
    // Makes the pixels addressable (firstRow valid); 1, or 0 when there are none. Pair with Unlock.
    virtual BOOL Lock();
    // Ends a Lock.
    virtual void Unlock();
    // 1 when the pixels can only be reached through a device context (no rows to write).
    virtual BOOL IsDeviceOnly();
    // A device context on the pixels, lent until ReleaseDC; the base has none (null).
    virtual HDC GetDC();
    // Gives back a context from GetDC.
    virtual void ReleaseDC(HDC dc);
    // The clip rectangle in pixels (pointers may be null).
    virtual void GetClipRect(int* x, int* y, int* width, int* height);
    // Sets the clip rectangle in pixels, cut to the surface (outside: empty).
    virtual void SetClipRect(int x, int y, int width, int height);
    // The clip rectangle becomes the whole surface.
    virtual void ResetClipRect();
    // Stores a raw pixel value at (x, y) in pixels; outside the surface nothing happens.
    virtual void SetPixelIndex(int x, int y, uint32_t value);
    // Stores a colour at (x, y) in pixels; outside the surface nothing happens.
    virtual void SetPixel(int x, int y, OrvColour colour);
    // The raw value at (x, y) in pixels; 1, or 0 outside.
    virtual BOOL GetPixelValue(int x, int y, uint32_t* value);
    // The colour at (x, y) in pixels; 1, or 0 outside.
    virtual BOOL GetPixel(int x, int y, OrvColour* colour);
    // Copies a block of a device context to (x, y); the base refuses (0).
    virtual BOOL BlitFromDC(int x, int y, HDC source, int sourceX, int sourceY, int width, int height, int unused1,
                            int unused2, int unused3);
    // cSurfaceObject::Blit in pixel coordinates of both implementations.
    virtual BOOL Blit(cSurfaceImplementation* destination, int destX, int destY, int srcX, int srcY, int width,
                      int height, int mode, uint32_t effect, uint32_t param, uint32_t flags);
    // Hands a fractional blit to the destination's BlitExDriver; 0 for a null destination.
    virtual BOOL BlitEx(cSurfaceImplementation* destination, float destX, float destY, int a3, int a4, int a5, int a6,
                        int a7, int a8, int a9, int a10, int a11, int a12, int a13, int a14);
    // Moves a block inside the surface (pixels); 0 when either block leaves it or it is compressed.
    virtual BOOL MoveRect(int destX, int destY, int srcX, int srcY, int width, int height);
    // cSurfaceObject::BlitMix in pixel coordinates.
    virtual BOOL BlitMix(cSurfaceImplementation* destination, int destX, int destY, int srcX, int srcY, int width,
                         int height, int mode, BlitMixFunction function, uint32_t user);
    // cSurfaceObject::BlitCallback in pixel coordinates, with the margins the kernel reaches.
    virtual BOOL BlitCallback(cSurfaceImplementation* destination, int destX, int destY, int srcX, int srcY, int width,
                              int height, int kernelWidth, int kernelHeight, int centreX, int centreY, int marginX,
                              int marginY, BlitNeighbourhoodFunction function, uint32_t user);
    // Stretches a block of a device context onto the surface; the base refuses (0).
    virtual BOOL StretchFromDC(int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                               int sourceWidth, int sourceHeight, int unused1, int unused2, int unused3);
    // cSurfaceObject::Stretch in pixel coordinates (flags: STRETCH_*).
    virtual BOOL Stretch(cSurfaceImplementation* destination, int destX, int destY, int destWidth, int destHeight,
                         int srcX, int srcY, int srcWidth, int srcHeight, int mode, uint32_t effect, uint32_t param,
                         uint32_t flags);
    // Mirrors the block (pixels) left to right in place.
    virtual BOOL FlipHorizontal(int x, int y, int width, int height);
    // Mirrors the block (pixels) top to bottom in place.
    virtual BOOL FlipVertical(int x, int y, int width, int height);
    // cSurfaceObject::GetContentBounds.
    virtual BOOL GetContentBounds(RECT* bounds);
    // A driver's four-corner gradient; the base answers 0.
    virtual int FillGradientDriver(int x, int y, int width, int height, const OrvColour* corners, uint32_t value);
    // Fills a block (pixels, clipped) with a raw value.
    virtual BOOL FillRectIndex(int x, int y, int width, int height, uint32_t value);
    // Fills a block (pixels, clipped) with a colour.
    virtual BOOL FillRect(int x, int y, int width, int height, OrvColour colour);
    // Turns the surface by angle degrees into destination (see cSurfaceObject::RotateInto).
    virtual BOOL Rotate(cSurfaceImplementation* destination, float angle, BOOL smooth, OrvColour fillColour,
                        BOOL keepTransparent);
    // cSurfaceObject::Rotate90.
    virtual BOOL Rotate90(cSurfaceImplementation* destination, BOOL clockwise);
    // Text through GDI on the implementation's device context (coordinates of that context).
    virtual int TextOutW(const OrvChar16* text, int length, int x, int y, UINT alignment, const RECT* clip,
                         OrvColour colour, HFONT font, int ignored, uint32_t effect, uint32_t param, uint32_t flags);
    // TextOutW with ANSI text.
    virtual int TextOutA(const char* text, int length, int x, int y, UINT alignment, const RECT* clip, OrvColour colour,
                         HFONT font, int ignored, uint32_t effect, uint32_t param, uint32_t flags);
    // cSurfaceObject::DrawTextW.
    virtual int DrawTextW(const OrvChar16* text, int length, RECT* rectangle, UINT format, OrvColour colour, HFONT font,
                          int ignored, uint32_t effect, uint32_t param, uint32_t flags, int leftMargin, int rightMargin,
                          int tabLength);
    // cSurfaceObject::DrawTextA.
    virtual int DrawTextA(const char* text, int length, RECT* rectangle, UINT format, OrvColour colour, HFONT font,
                          int ignored, uint32_t effect, uint32_t param, uint32_t flags, int leftMargin, int rightMargin,
                          int tabLength);
    // 1 when no pixel shows.
    virtual BOOL IsFullyTransparent();
    // 1 when every pixel shows (no transparent colour, alpha 255).
    virtual BOOL IsFullyOpaque();
    // cSurfaceObject::ReplaceColour.
    virtual BOOL ReplaceColour(OrvColour newColour, OrvColour oldColour);
    // Moves 8-bit pixels that index palette to the nearest entries of the surface's own palette.
    virtual void RemapFromPalette(PaletteObject* palette);
    // Replaces every 8-bit pixel p by table[p].
    virtual void TranslatePixels(const uint8_t* table);
    // cSurfaceObject::SetPalette.
    virtual BOOL SetPalette(PaletteObject* palette, BOOL remap);
    // cSurfaceObject::SetLogPalette.
    virtual BOOL SetLogPalette(const LOGPALETTE* description, BOOL remap);
    // SetPalette with the other's palette.
    virtual BOOL SetPaletteFrom(cSurfaceImplementation* other, BOOL remap);
    // Copies palette entries; the number copied.
    virtual int GetPaletteEntries(PALETTEENTRY* destination, int first, int count);
    // The palette (owned by the implementation); null above 8 bits.
    virtual PaletteObject* GetPalette();
    // The palette as a LOGPALETTE with room for 256 entries; the entry count, 0 without one.
    virtual int GetLogPalette(LOGPALETTE* destination);
    // The nearest palette index of the colour.
    virtual int GetNearestIndex(OrvColour colour);
    // The colour of a palette entry.
    virtual OrvColour GetPaletteColour(int index);
    // The index of the palette's black.
    virtual int GetBlackIndex();
    // The window the surface is shown in; the base accepts (1).
    virtual BOOL SetWindow(HWND window);
    // 1 for run-length compressed bank images, which have no pixel rows.
    virtual BOOL IsCompressed();
    // Reads the pixels from an open file in the implementation's own layout; the base refuses.
    virtual BOOL ReadPixels(HANDLE file);
    // Writes the pixels to an open file in that layout; the base refuses.
    virtual BOOL WritePixels(HANDLE file);
    // Sets the transparent colour and its stored value.
    virtual void SetTransparentColour(OrvColour colour);
    // The transparent colour.
    virtual OrvColour GetTransparentColour();
    // The transparent colour as a stored value.
    virtual uint32_t GetTransparentPixel();
    // Turns transparency off (or on again) where the implementation supports it; the base ignores it.
    virtual void SetTransparencyOff(BOOL off);
    // cSurfaceObject::BuildCollisionMask.
    virtual BOOL BuildCollisionMask(CollisionMask* mask, uint32_t options);
    // Told when it becomes a window's display surface; the base does nothing.
    virtual void OnBecomeDisplay();
    // Display-driver slot; the base answers 0.
    virtual int DriverReserved7(int a1, int a2);
    // Display-driver slot; the base answers 0.
    virtual int DriverReserved8();
    // Display-driver slot; the base answers 0.
    virtual int DriverReserved9();
    // Display-driver slot; the base answers 0.
    virtual int DriverReserved10();
    // Display-driver slot; the base does nothing.
    virtual void DriverReserved11();
    // Display-driver slot; the base does nothing.
    virtual void DriverReserved12();
    // Display-driver slot; the base does nothing.
    virtual void DriverReserved13();
    // Display-driver slot; the base does nothing.
    virtual void DriverReserved14();
    // The instance shared by all surfaces of a driver's kind; the base is itself.
    virtual cSurfaceImplementation* GetSharedInstance();
    // Display-driver slot; the base does nothing.
    virtual void DriverReserved15(int value);
    // Display-driver slot; the base does nothing.
    virtual void DriverReserved16(float value);
    // 1 when DrawLineDriver draws lines; the base 0.
    virtual BOOL SupportsLines();
    // A driver's line; the base refuses (0).
    virtual BOOL DrawLineDriver(int x1, int y1, int x2, int y2, int thickness, OrvColour colour);
    // 1 when blits onto this implementation go to BlitDriver; the base 0.
    virtual BOOL SupportsBlitDriver();
    // A driver's blit: the source implementation, then Blit's arguments; the base refuses.
    virtual BOOL BlitDriver(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9, int a10, int a11);
    // 1 when stretches onto this implementation go to StretchDriver; the base 0.
    virtual BOOL SupportsStretchDriver();
    // A driver's stretch: the source, then Stretch's arguments; the base refuses.
    virtual BOOL StretchDriver(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9, int a10,
                               int a11, int a12, int a13);
    // A driver's fractional blit: the source, the position as float bits, then BlitEx's arguments;
    // the base refuses.
    virtual BOOL BlitExDriver(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9, int a10,
                              int a11, int a12, int a13, int a14, int a15);
    // Copies another implementation in whole (copy-target and image kinds); the base refuses.
    virtual BOOL CopyFromDriver(cSurfaceImplementation* other);
    // Takes an effect object (setting its handle); the base ignores it.
    virtual void AttachEffect(CEffectEx* effect);
    // Lets go of an effect object; the base does nothing.
    virtual void DetachEffect(CEffectEx* effect);
    // Gives an attached effect this surface as a texture; the base answers 0.
    virtual int SetEffectSurface(CEffectEx* effect, int value1, int value2);
    // Told when a parameter of an attached effect changed; the base does nothing.
    virtual void EffectParameterChanged(CEffectEx* effect, int parameter);
    // Told when the window's display surface changed; the base does nothing.
    virtual void OnDisplaySurfaceChanged(int value, cSurfaceObject* surface, cSurfaceObject* previous);
    // Told when a surface object holding it is destroyed; the base does nothing.
    virtual void OnObjectDestroyed(int value, cSurfaceObject* surface, int value2);

    // Non-virtual operations.
    // Takes the prototype's format (depth, routines, palette, transparency) for width x height
    // pixels with rows pitch bytes apart; the pixels are the caller's to attach. 1, or 0 on failure.
    BOOL InitFromPrototype(const cSurfaceImplementation* prototype, int width, int height, int pitch);
    // cSurfaceObject::CreateAlphaChannel.
    uint8_t* CreateAlphaBuffer();
    // cSurfaceObject::AttachAlphaChannel.
    void AttachAlphaBuffer(uint8_t* buffer, int rowStep);
    // Frees an owned alpha plane, or lets go of an attached one.
    void FreeAlphaBuffer();
    // cSurfaceObject::DetachAlphaChannel.
    uint8_t* DetachAlphaBuffer(int* rowStep);
    // Width, height and depth into the pointers that are not null; returns 1.
    BOOL GetInfo(int* width, int* height, int* depth);
    // cSurfaceObject::GetPixelFast.
    OrvColour GetPixelFast(int x, int y);
    // cSurfaceObject::GetPixelIndexFast.
    int GetPixelIndexFast(int x, int y);
    // cSurfaceObject::SetPixelFast.
    void SetPixelFast(int x, int y, OrvColour colour);
    // cSurfaceObject::SetPixelIndexFast.
    void SetPixelIndexFast(int x, int y, uint32_t value);
    // The colours of a block (pixels) into out, row by row; positions outside the clip rectangle
    // repeat its nearest edge pixel.
    void ReadColoursClamped(int x, int y, int width, int height, OrvColour* out);
    // The colours of a block (pixels) into out, row by row; positions outside the clip rectangle
    // read as the transparent colour.
    void ReadColoursPadded(int x, int y, int width, int height, OrvColour* out);
    // cSurfaceObject::TestOverlap in pixels.
    BOOL TestOverlap(cSurfaceImplementation* other, int otherX, int otherY, int x, int y, int width, int height);
    // cSurfaceObject::SetAlphaChannel.
    int SetAlphaChannel(const uint8_t* source, int sourceRowStep);
    // The blit between different depths (the blit argument group, ink in the effect word).
    BOOL BlitConvert(cSurfaceImplementation* destination, int destX, int destY, int srcX, int srcY, int width,
                     int height, int mode, uint32_t effect, uint32_t param, uint32_t flags);

    // The pixel-info block the routines take.
    PixelInfo* Info() { return this; }
    // The same, read-only.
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
    // Relates logical coordinates to pixel ones. Fills and blits take logical positions, while
    // MoveRect and GetContentBounds work in pixels, so with a nonzero origin a result of one group
    // cannot be fed to the other unconverted.
    int32_t originX;
    int32_t originY;
    uint32_t status;

    // An empty surface: no pixels (IsValid 0); every drawing call on it fails.
    cSurfaceObject();
    // Frees the implementation the object holds.
    ~cSurfaceObject();
    // A copy of the source's pixels and alpha plane (CopyFrom(source, -1, -1)).
    cSurfaceObject& operator=(const cSurfaceObject& source);

    // Lifecycle and implementation management.
    // Frees what the object held and makes width x height pixels (sizes below 1 become 1) of the
    // prototype's kind and depth (GetSurfacePrototype). The pixels are not cleared. The new
    // implementation, or null with status SURFACE_ERR_NOMEM (also for a null prototype).
    cSurfaceImplementation* Create(int width, int height, cSurfaceObject* prototype);
    // A surface that draws into a device context (not owned; it must outlive the surface). The new
    // implementation, or null when memory is short.
    cSurfaceImplementation* CreateFromDC(HDC dc);
    // A surface on a window's device context: its client area, or with wholeWindow the whole
    // window. The new implementation, or null when memory is short.
    cSurfaceImplementation* CreateForWindow(HWND window, BOOL wholeWindow);
    // Replaces this surface by a copy of source of the same kind: at its own size with width or height
    // -1 (alpha plane included), else stretched to width x height. The new implementation; null, with
    // status SURFACE_ERR_NOMEM and the object empty, when it cannot be made (nothing changes for an
    // empty source).
    cSurfaceImplementation* CopyFrom(cSurfaceObject* source, int width, int height);
    // Frees the pixels, leaving the object empty with status 0. Returns 0.
    int Clear();
    // Frees the pixels, leaving the object empty (the status is kept).
    void ReleaseImplementation();
    // A new empty object on the heap, freed with DeleteSurface; null when memory is short.
    static cSurfaceObject* NewSurface();
    // Deletes an object from NewSurface with its pixels; null is ignored.
    static void DeleteSurface(cSurfaceObject* object);
    // Deletes another heap object (never this one); null is ignored.
    void DeleteOther(cSurfaceObject* other);
    // Gives the object an implementation it then owns, freeing the one it held; null leaves it empty.
    static void SetImplementation(cSurfaceObject* object, cSurfaceImplementation* implementation);
    // The object's implementation, still owned by the object; null for a null object.
    static cSurfaceImplementation* GetImplementation(cSurfaceObject* object);
    // The surface shared by the implementation's kind (display drivers keep one): this object when
    // it is that one, else a new heap object (DeleteSurface it) holding it; null when memory is short.
    cSurfaceObject* GetSharedSurface();
    // 1 when the object holds pixels.
    BOOL IsValid();
    // Cuts the surface down to GetContentBounds' rectangle (written to bounds, may be null); 1 when
    // it was cut, 0 when nothing shows, everything does, or memory is short.
    BOOL CropToContent(RECT* bounds);
    // CropToContent(nullptr).
    BOOL CropToContent();
    // The smallest rectangle (right and bottom exclusive) around the pixels that show: alpha above 0,
    // or not the transparent colour. 1, or 0 for a null rectangle or a surface of 2 x 2 or less; a
    // surface where nothing shows gives an empty (inverted) rectangle.
    BOOL GetContentBounds(RECT* bounds);  // pixel coordinates

    // Information.
    // Width in pixels (0 when empty).
    int GetWidth();
    // Height in pixels (0 when empty).
    int GetHeight();
    // Bits per pixel: 8, 15, 16, 24 or 32 (0 when empty).
    int GetDepth();
    // Width, height and depth into the pointers that are not null; returns IsValid().
    BOOL GetInfo(int* width, int* height, int* depth);
    // 1 for 8-bit surfaces (and empty ones).
    BOOL IsPalettized();
    // Bytes from one row to the next below it; negative when rows are stored bottom-up.
    int GetRowStep();
    // The SURFACE_KIND_* of the implementation (memory, DIB section, DIB with a context, driver kinds).
    int GetSurfaceKind();
    // The code of the display driver that made the surface, 0 for the library's own.
    int GetDriverCode();
    // Copies a driver's display state from a surface of the same kind and driver; otherwise nothing.
    void CopyDisplayStateFrom(cSurfaceObject* other);

    // Origin and clipping.
    // The origin: the logical coordinates of pixel (0, 0). Either pointer may be null.
    void GetOrigin(int* x, int* y);
    // The origin into a POINT (null is ignored).
    void GetOrigin(POINT* point);
    // Makes pixel (0, 0) appear at logical (x, y): logical coordinates are pixels plus the origin.
    void SetOrigin(int x, int y);
    // Moves the origin by (dx, dy).
    void OffsetOrigin(int dx, int dy);
    // The clip rectangle in logical coordinates, as x, y, width, height.
    void GetClipRect(int* x, int* y, int* width, int* height);
    // Limits drawing to x, y, width, height (logical coordinates), cut to the surface.
    void SetClipRect(int x, int y, int width, int height);
    // The clip rectangle becomes the whole surface.
    void ResetClipRect();

    // Lock and pixel access.
    // Makes the pixels addressable and returns row 0 (the top row; rows GetRowStep bytes apart);
    // null for a surface without addressable pixels. Pair with Unlock.
    uint8_t* Lock();
    // Ends a Lock (pointer is not used).
    void Unlock(void* pointer);
    // Sets pixel (x, y) (logical coordinates) to the colour (the nearest palette entry at 8 bits);
    // outside the surface nothing happens.
    void SetPixel(int x, int y, OrvColour colour);
    // SetPixel with the colour's three channels (0..255).
    void SetPixelRGB(int x, int y, int red, int green, int blue);
    // Stores the raw pixel value (a palette index at 8 bits) at (x, y).
    void SetPixelIndex(int x, int y, uint32_t value);
    // The colour of pixel (x, y) (logical coordinates); 1, or 0 outside the surface.
    BOOL GetPixel(int x, int y, OrvColour* colour);
    // GetPixel into three channels (pointers may be null).
    BOOL GetPixelRGB(int x, int y, uint8_t* red, uint8_t* green, uint8_t* blue);
    // The raw stored value of pixel (x, y) (a palette index at 8 bits); 1, or 0 outside.
    BOOL GetPixelValue(int x, int y, uint32_t* value);
    // The *Fast accessors take pixel coordinates (the origin is not applied) and check nothing:
    // (x, y) must lie inside an uncompressed surface. The 8-bit index at (x, y); 0 at other depths.
    int GetPixelIndexFast(int x, int y);
    // The colour at (x, y), unchecked (see GetPixelIndexFast).
    OrvColour GetPixelFast(int x, int y);
    // Stores an 8-bit index at (x, y), unchecked; nothing at other depths.
    void SetPixelIndexFast(int x, int y, uint32_t value);
    // Stores the colour at (x, y), unchecked.
    void SetPixelFast(int x, int y, OrvColour colour);
    // 1 when some pixel of this surface's rectangle (x, y, width, height, in pixels) and the
    // pixel of other at the same place from (otherX, otherY) both show (not transparent). Also 1
    // when the two cannot be compared (null other, different pixel sizes, no pixels).
    BOOL TestOverlap(cSurfaceObject* other, int otherX, int otherY, int x, int y, int width, int height);
    // The 1-bit collision mask of the pixels (orvane/masks.h); its size in bytes when mask is null.
    int BuildCollisionMask(CollisionMask* mask, uint32_t options);

    // Transparency and alpha channel.
    // The colour that BLIT_TRANSPARENT skips; 0xFFFFFFFF turns transparency off.
    void SetTransparentColour(OrvColour colour);
    // The transparent colour.
    OrvColour GetTransparentColour();
    // The transparent colour as a stored pixel value.
    uint32_t GetTransparentPixel();
    // 1 when no pixel shows (all of the transparent colour, or alpha 0).
    BOOL IsFullyTransparent();
    // Gives the surface an alpha plane owned by it (one byte a pixel, 0 transparent to 255 opaque,
    // GetAlphaRowStep bytes a row) and returns its top row; null when memory is short.
    uint8_t* CreateAlphaChannel();
    // Uses the caller's buffer as the alpha plane (top row, rowStep bytes a row, negative for
    // bottom-up); it stays the caller's. The plane held before is freed.
    void AttachAlphaChannel(uint8_t* buffer, int rowStep);
    // Takes the alpha plane off the surface and returns its top row (with its row step); the caller
    // owns it then (free() a plane the surface made). Null without one.
    uint8_t* DetachAlphaChannel(int* rowStep);
    // Copies an alpha plane in (made when missing); rows sourceRowStep bytes apart (0: the surface's).
    // Returns the rows copied, 0 for a null source or no memory.
    int SetAlphaChannel(const uint8_t* source, int sourceRowStep);
    // The alpha plane's top row; null without one.
    uint8_t* GetAlphaChannel();
    // Bytes from one alpha row to the next.
    int GetAlphaRowStep();
    // 1 when the surface has an alpha plane.
    BOOL HasAlphaChannel();
    // A new heap 8-bit surface showing the alpha plane in place (DeleteSurface it; it must not
    // outlive this surface); null without a plane or memory.
    cSurfaceObject* CreateAlphaView();

    // Fills, colour replacement and block moves (Fill* take logical coordinates, MoveRect pixel ones).
    // Fills the whole surface with the colour (inside the clip rectangle); 1, or 0 on failure.
    BOOL FillColour(OrvColour colour);
    // FillColour with three channels.
    BOOL FillRGB(int red, int green, int blue);
    // Fills x, y, width, height (logical coordinates, clipped) with the colour; 1, or 0 on failure.
    BOOL FillRect(int x, int y, int width, int height, OrvColour colour);
    // FillRect with three channels.
    BOOL FillRectRGB(int x, int y, int width, int height, int red, int green, int blue);
    // Fills the whole surface with a raw pixel value (a palette index at 8 bits).
    BOOL FillIndex(uint32_t value);
    // Fills x, y, width, height with a raw pixel value.
    BOOL FillRectIndex(int x, int y, int width, int height, uint32_t value);
    // Paints x, y, width, height with a fill object (orvane/fills.h); 0 for a null fill.
    BOOL FillRectWith(int x, int y, int width, int height, CFillData* fill);
    // Paints the whole surface with a fill object; 0 for a null fill.
    BOOL FillWith(CFillData* fill);
    // Every pixel of oldColour becomes newColour (the stored values compared); 0 for compressed or
    // device-only surfaces.
    BOOL ReplaceColour(OrvColour newColour, OrvColour oldColour);
    // Moves a block inside the surface (pixel coordinates; overlapping is fine); 0 when either
    // block leaves the surface.
    BOOL MoveRect(int destX, int destY, int srcX, int srcY, int width, int height);

    // Shapes in logical coordinates. The plain forms draw a solid colour; the Ex forms paint a fill
    // object and compose it through Blit (ignored stands where Blit has its mode).
    BOOL DrawLine(int x1, int y1, int x2, int y2, int thickness, OrvColour colour);
    // A line painted with a fill object, thickness in pixels, composed through Blit with flags,
    // effect and param: works on every surface. 1, or 0 on failure (the status word says why).
    BOOL DrawLineEx(int x1, int y1, int x2, int y2, int thickness, CFillData* fill, uint32_t flags, int ignored,
                    uint32_t effect, uint32_t param);
    // A rectangle between corners (x1, y1) and (x2, y2) (right and bottom exclusive): a border
    // borderWidth pixels wide inside the box in borderColour and, with filled, the inside in
    // fillColour. Drawn by the library: works on every surface. Returns 1.
    BOOL DrawRect(int x1, int y1, int x2, int y2, OrvColour fillColour, int borderWidth, OrvColour borderColour,
                  BOOL filled);
    // The border of DrawRect alone.
    void DrawRectOutline(int x1, int y1, int x2, int y2, int borderWidth, OrvColour borderColour);
    // DrawRect with fill objects for the interior and the border (either may be null), painted
    // off-screen and composed through Blit with flags, effect and param (ignored stands where Blit
    // has its mode). 1, or 0 on failure (the status word says why).
    BOOL DrawRectEx(int x1, int y1, int x2, int y2, CFillData* interior, int borderWidth, CFillData* border,
                    uint32_t flags, int ignored, uint32_t effect, uint32_t param, BOOL filled);
    // The border of DrawRectEx alone.
    void DrawRectOutlineEx(int x1, int y1, int x2, int y2, int borderWidth, CFillData* border, uint32_t flags,
                           int ignored, uint32_t effect, uint32_t param);
    // The interior of DrawRectEx alone.
    void FillRectEx(int x1, int y1, int x2, int y2, CFillData* interior, uint32_t flags, int ignored, uint32_t effect,
                    uint32_t param);
    // The ellipse inside the box (x1, y1) - (x2, y2), border and fill as DrawRect, drawn by GDI:
    // 0 with status SURFACE_ERR_NO_DC on a surface without a device context (memory surfaces).
    BOOL DrawEllipse(int x1, int y1, int x2, int y2, OrvColour fillColour, int borderWidth, OrvColour borderColour,
                     BOOL filled);
    // The border of DrawEllipse alone (GDI).
    void DrawEllipseOutline(int x1, int y1, int x2, int y2, int borderWidth, OrvColour borderColour);
    // The ellipse with fill objects, composed through Blit: works on every surface; 1, or 0 on
    // failure (status says why).
    BOOL DrawEllipseEx(int x1, int y1, int x2, int y2, CFillData* interior, int borderWidth, CFillData* border,
                       uint32_t flags, int ignored, uint32_t effect, uint32_t param, BOOL filled);
    // The border of DrawEllipseEx alone.
    void DrawEllipseOutlineEx(int x1, int y1, int x2, int y2, int borderWidth, CFillData* border, uint32_t flags,
                              int ignored, uint32_t effect, uint32_t param);
    // The interior of DrawEllipseEx alone.
    void FillEllipseEx(int x1, int y1, int x2, int y2, CFillData* interior, uint32_t flags, int ignored,
                       uint32_t effect, uint32_t param);
    // The polygon through count points (logical coordinates), border and fill as DrawRect, drawn
    // by GDI: 0 with status SURFACE_ERR_NO_DC without a device context.
    BOOL DrawPolygon(const POINT* points, int count, OrvColour fillColour, int borderWidth, OrvColour borderColour,
                     BOOL filled);
    // The border of DrawPolygon alone (GDI).
    void DrawPolygonOutline(const POINT* points, int count, int borderWidth, OrvColour borderColour);
    // The polygon with fill objects, its arguments in a record (orvane/fills.h), composed through
    // Blit: works on every surface; 1, or 0 on failure.
    BOOL DrawPolygonEx(const PolygonExArgs* args);
    // The border of DrawPolygonEx alone.
    void DrawPolygonOutlineEx(const POINT* points, int count, int borderWidth, CFillData* border, uint32_t flags,
                              int ignored, uint32_t effect, uint32_t param);
    // The interior of DrawPolygonEx alone.
    void FillPolygonEx(const POINT* points, int count, CFillData* interior, uint32_t flags, int ignored,
                       uint32_t effect, uint32_t param);
    // The bounding box of the filled pixels is (left, top, right, bottom) in logical coordinates.
    // Fills the region around (x, y) (logical) of pixels whose red, green and blue each lie within
    // tolerance (0..255) of the seed's, with the colour; with a non-zero param the fill is composed
    // through Blit with flags and effect. The pointers (may be null) receive the filled box. 1, or 0
    // when (x, y) is outside, already of that colour, or memory is short.
    BOOL FloodFill(int x, int y, int* left, int* top, int* right, int* bottom, OrvColour colour, uint32_t flags,
                   int tolerance, int ignored, uint32_t effect, uint32_t param);
    // FloodFill without the box.
    BOOL FloodFill(int x, int y, OrvColour colour, uint32_t flags, int tolerance, int ignored, uint32_t effect,
                   uint32_t param);

    // Text, forwarded unchanged to the implementation (device-context coordinates).
    // Draws length characters (-1: up to the zero) at (x, y) of the device context with GDI's
    // TA_* alignment, clipped to clip (may be null), in the colour and GDI font (not owned); an
    // effect or flags compose it through Blit. GDI's result (nonzero on success); 0 on surfaces
    // without a device context.
    int TextOutA(const char* text, int length, int x, int y, UINT alignment, const RECT* clip, OrvColour colour,
                 HFONT font, int ignored, uint32_t effect, uint32_t param, uint32_t flags);
    // TextOutA with UTF-16 text.
    int TextOutW(const OrvChar16* text, int length, int x, int y, UINT alignment, const RECT* clip, OrvColour colour,
                 HFONT font, int ignored, uint32_t effect, uint32_t param, uint32_t flags);
    // GDI's DrawTextEx in the rectangle with DT_* formats (DT_CALCRECT measures into it), the
    // margins and tab length of its parameters, the colour and font; ink as TextOutA. The text
    // height, 0 on failure.
    int DrawTextA(const char* text, int length, RECT* rectangle, UINT format, OrvColour colour, HFONT font, int ignored,
                  uint32_t effect, uint32_t param, uint32_t flags, int leftMargin, int rightMargin, int tabLength);
    // DrawTextA with UTF-16 text.
    int DrawTextW(const OrvChar16* text, int length, RECT* rectangle, UINT format, OrvColour colour, HFONT font,
                  int ignored, uint32_t effect, uint32_t param, uint32_t flags, int leftMargin, int rightMargin,
                  int tabLength);

    // Palette.
    // The palette of an 8-bit surface, owned by the surface (AddRefPalette to keep it); null, with
    // status SURFACE_ERR_NEEDS_PALETTE, on deeper surfaces.
    PaletteObject* GetPalette();
    // Copies count entries from first; the number copied (0, status SURFACE_ERR_NEEDS_PALETTE, on
    // deeper surfaces).
    int GetPaletteEntries(PALETTEENTRY* destination, int first, int count);
    // The palette index nearest the colour (8-bit surfaces).
    int GetNearestIndex(OrvColour colour);
    // The colour of palette entry index (8-bit surfaces).
    OrvColour GetPaletteColour(int index);
    // The index of the palette's black (8-bit surfaces).
    int GetBlackIndex();
    // Gives an 8-bit surface the palette (it takes a reference); with remap the pixels move to the
    // nearest entries of the new palette, keeping their colours. 0, status SURFACE_ERR_NEEDS_PALETTE,
    // on deeper surfaces.
    BOOL SetPalette(PaletteObject* palette, BOOL remap);
    // SetPalette with a palette made from the description.
    BOOL SetLogPalette(const LOGPALETTE* description, BOOL remap);
    // SetPalette with the other surface's palette; 0 when it has none.
    BOOL SetPaletteFrom(cSurfaceObject* other, BOOL remap);
    // SetPalette with the entries of a GDI palette.
    BOOL SetPaletteFromHandle(HPALETTE palette, BOOL remap);
    // For pixels that hold indices of other's palette: moves them to the nearest entries of this
    // surface's palette (index 0 stays 0). Both must be 8-bit surfaces; otherwise nothing.
    void RemapFromSurfacePalette(cSurfaceObject* other);
    // Replaces every 8-bit pixel p by table[p] (256 bytes); nothing on deeper surfaces.
    void TranslatePixels(const uint8_t* table);

    // Blits. Destination coordinates are logical ones of the destination object, source
    // coordinates logical ones of this object.
    // Copies the block srcX, srcY, width, height of this surface to (destX, destY) of destination,
    // clipped to both. mode BLIT_OPAQUE or BLIT_TRANSPARENT; effect an ink (INK_*, with
    // EFFECT_ALPHAPARAM) and param its parameter (INK_SEMITRANSPARENT: transparency 0..128); flags
    // BLIT_COPYALPHA, BLIT_ANTIALIAS. Depths are converted. 1 (also when clipping leaves nothing), or 0
    // for a null, compressed or device-only destination, an unknown mode or ink, or no memory.
    BOOL Blit(cSurfaceObject* destination, int destX, int destY, int srcX, int srcY, int width, int height, int mode,
              uint32_t effect, uint32_t param, uint32_t flags);
    // The whole surface to (destX, destY); the rest as the first form.
    BOOL Blit(cSurfaceObject* destination, int destX, int destY, int mode, uint32_t effect, uint32_t param,
              uint32_t flags);
    // The whole surface, opaque with its alpha plane, to the destination's logical (0, 0).
    BOOL Blit(cSurfaceObject* destination);
    // A blit at a fractional position, carried out only by display-driver destinations (the
    // arguments a3-a14 are the driver's); 0 on the library's own surfaces.
    BOOL BlitEx(cSurfaceObject* destination, float destX, float destY, int a3, int a4, int a5, int a6, int a7, int a8,
                int a9, int a10, int a11, int a12, int a13, int a14);
    // A blit in which function(destination colour, source colour, user) gives each result pixel;
    // mode as Blit's. Both surfaces must have the same depth; 0 otherwise or for a null function.
    BOOL BlitMix(cSurfaceObject* destination, int destX, int destY, int srcX, int srcY, int width, int height,
                 int mode, BlitMixFunction function, uint32_t user);
    // BlitMix of the whole surface to the destination's pixel (0, 0) (no origin applies).
    BOOL BlitMix(cSurfaceObject* destination, BlitMixFunction function, uint32_t user, int mode);
    // A blit in which function(destination colours, source colours, user) gives each result pixel
    // from a kernelWidth x kernelHeight neighbourhood (row by row, centred on (centreX, centreY));
    // the destination colours are read from a copy taken before the first write. 1, or 0 on failure.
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
    // Mirrors the rectangle (logical) top to bottom, in place.
    BOOL FlipVertical(int x, int y, int width, int height);
    // The whole surface.
    BOOL FlipVertical();
    // A quarter turn into destination (same depth, at least height x width; the alpha plane turns
    // too); counter-clockwise unless clockwise. 1, or 0 when the destination does not fit.
    BOOL Rotate90(cSurfaceObject* destination, BOOL clockwise);
    // Turns the surface by angle degrees (counter-clockwise) into an existing destination of the
    // same depth: quarter and half turns exactly, others resampled when smooth; pixels outside the
    // turned picture take fillColour, or stay transparent with keepTransparent. 1, or 0 on failure.
    BOOL RotateInto(cSurfaceObject* destination, int angle, BOOL smooth, OrvColour fillColour, BOOL keepTransparent);
    // RotateInto with a real angle.
    BOOL RotateInto(cSurfaceObject* destination, double angle, BOOL smooth, OrvColour fillColour,
                    BOOL keepTransparent);
    // Makes request->destination at the turned size (GetRotatedSize) and turns this surface into
    // it, the corners in fillColour. 1, or 0 for a null request or destination, the destination
    // being this surface, or no memory.
    BOOL CreateRotated(const RotationRequest* request);
    // CreateRotated with a real angle.
    BOOL CreateRotated(const RotationRequestReal* request);
    // The size of the box a width x height picture needs when turned by angle degrees, in place.
    static void GetRotatedSize(int* width, int* height, float angle);

    // Display modes and the window a surface is shown in, forwarded unchanged to the implementation.
    // Calls callback(width, height, depth, user) for each display mode a display driver offers.
    void EnumDisplayModes(DisplayModeCallback callback, void* user);
    // Asks a display driver to switch the screen mode for the window; 0 on the library's surfaces.
    BOOL SetDisplayMode(HWND window, int width, int height, int depth);
    // Asks a display driver to restore the mode SetDisplayMode changed.
    void RestoreDisplayMode(HWND window);
    // Tells the implementation which window it is shown in; 1, or 0 when it refuses.
    BOOL SetWindow(HWND window);

    // Driver forwarders.
    // Forwarded unchanged to the implementation: an operation of display drivers; the library's
    // own surfaces answer 0 or do nothing.
    int DriverReserved2();
    // Forwarded unchanged to the implementation: an operation of display drivers; the library's
    // own surfaces answer 0 or do nothing.
    int DriverReserved3();
    // Forwarded unchanged to the implementation: an operation of display drivers; the library's
    // own surfaces answer 0 or do nothing.
    int DriverReserved5(int value);
    // Forwarded unchanged to the implementation: an operation of display drivers; the library's
    // own surfaces answer 0 or do nothing.
    int DriverReserved6(int value);
    // A display driver's four-corner gradient over x, y, width, height (logical); 0 on the library's
    // own surfaces.
    int FillGradientDriver(int x, int y, int width, int height, const OrvColour* corners, uint32_t value);
    // Forwarded unchanged to the implementation: an operation of display drivers; the library's
    // own surfaces answer 0 or do nothing.
    int DriverReserved7(int a1, int a2);
    // Forwarded unchanged to the implementation: an operation of display drivers; the library's
    // own surfaces answer 0 or do nothing.
    int DriverReserved8();
    // Forwarded unchanged to the implementation: an operation of display drivers; the library's
    // own surfaces answer 0 or do nothing.
    int DriverReserved9();
    // Forwarded unchanged to the implementation: an operation of display drivers; the library's
    // own surfaces answer 0 or do nothing.
    void DriverReserved14();
    // Forwarded unchanged to the implementation: an operation of display drivers; the library's
    // own surfaces answer 0 or do nothing.
    void DriverReserved15(int value);
    // Forwarded unchanged to the implementation: an operation of display drivers; the library's
    // own surfaces answer 0 or do nothing.
    void DriverReserved16(float value);
    // Tells the implementation that it now is a window's display surface.
    void OnBecomeDisplay();
    // Tells the implementation that the display surface changed from other.
    void OnDisplaySurfaceChanged(int value, cSurfaceObject* other);
    // Tells the implementation that an object it knows is going (the destructor does this).
    void OnObjectDestroyed(int value, int value2);

    // Device contexts, DIB import and export, icons (flags: include/orvane/dib.h).
    // A device context on the pixels (null for memory surfaces), lent until ReleaseDC.
    HDC GetDC();
    // Gives back a device context from GetDC.
    void ReleaseDC(HDC dc);
    // Limits the context to the surface's clip rectangle; returns the clip region it had before
    // (null when none) for RestoreDeviceClip.
    HRGN ClipDeviceContext(HDC dc);
    // Puts back the region ClipDeviceContext returned (and deletes it); SelectClipRgn's result.
    static int RestoreDeviceClip(HDC dc, HRGN region);
    // Replaces the surface by a packed bitmap (1 to 32 bits, any row order; pixels null: they follow
    // the header and colour table). flags DIB_LOAD_*. 1, or 0 with the status set.
    BOOL LoadDIB(const BITMAPINFOHEADER* header, void* pixels, uint32_t flags);
    // LoadDIB from the module's bitmap resource number; 0, status SURFACE_ERR_NO_DC, without it.
    BOOL LoadDIBResource(HMODULE module, int number, uint32_t flags);
    // LoadDIB from an open file at its position: a BMP file's contents, size bytes (0: up to the
    // end). 1, or 0 with the stream status in the status word.
    BOOL LoadDIBFile(HANDLE file, int size, uint32_t flags);
    // LoadDIBFile of the named BMP file (ANSI name); 0, status STREAM_ERR_OPEN, when it cannot be
    // opened.
    BOOL LoadBMP(const char* name, uint32_t flags);
    // LoadBMP with a UTF-16 name.
    BOOL LoadBMP(const OrvChar16* name, uint32_t flags);
    // Writes the surface as a bottom-up packed bitmap: header and colour table (masks at 16 bits)
    // into info, the rows into pixels (GetDIBSize tells the room). DIB_EXPORT_HEADERONLY stops after
    // the header, DIB_EXPORT_ALPHA keeps alpha in 32-bit pixels. 1, or 0 with the status set.
    BOOL ExportDIB(BITMAPINFOHEADER* info, void* pixels, uint32_t flags);
    // Writes the packed bitmap (ExportDIB's) to an open file; 1, or 0 with the stream status.
    BOOL SaveDIB(HANDLE file, uint32_t flags);
    // Writes a BMP file (15 and 32 bits as 16 and 32, others as they are; flags as ExportDIB's).
    // 1, or 0 with status STREAM_ERR_CREATE when the file cannot be made.
    BOOL SaveBMP(const char* name, uint32_t flags);
    // SaveBMP with a UTF-16 name.
    BOOL SaveBMP(const OrvChar16* name, uint32_t flags);
    // The bytes of ExportDIB's packed bitmap: header, colour table and rows.
    int GetDIBSize();
    // An icon (or, with a hot spot, a cursor) of width x height (0: the system size) showing the
    // surface centred, transparentColour as its transparent pixels. DestroyIcon it; null on failure.
    HICON CreateIcon(int width, int height, OrvColour transparentColour, const POINT* hotSpot);
    // Copies width x height from one device context to another through a DIB, stretched to
    // destWidth x destHeight (keepAspect: the same scale both ways); pumpMessages first lets
    // waiting messages through. StretchDIBits' result, 0 for an empty block or null contexts.
    static int CopyDeviceContext(HDC source, HDC destination, int sourceX, int sourceY, int destX, int destY,
                                 int width, int height, int destWidth, int destHeight, BOOL pumpMessages,
                                 BOOL keepAspect);

    // Library functions.
    static void InitLibrary();
    // Undoes one InitLibrary; the last frees the prototypes and unloads the display drivers.
    static void ExitLibrary();
    // The prototype to Create surfaces from, owned by the library. depth 8, 15, 16, 24 or 32 (others
    // rounded up); type 0 (SURFACE_KIND_MEMORY) a memory surface, 2 (SURFACE_TYPE_DC) a DIB with a
    // device context, any other value (SURFACE_TYPE_MEMORY = 1 too) a DIB section; driverCode a
    // display driver's, or 0. 1 when the prototype has exactly that depth, else 0 (the nearest is
    // still written).
    static BOOL GetSurfacePrototype(cSurfaceObject** prototype, int depth, int type, int driverCode);
    // Unloads the display drivers that GetSurfacePrototype loaded.
    static void UnloadSurfaceDrivers();
};

static_assert(sizeof(cSurfaceObject) == 16, "surface object layout");
#endif  // __cplusplus
