// Application and window contexts.
//
// What it is for: an application context (AppContext) holds a program's display format, its
// palette, its image and font banks and its windows; a window context (WindowContext) holds a
// window's work surface, background, sprite pool and the rectangles to present.
//
// Ownership: CreateAppContext's record is yours until DestroyAppContext, which destroys its windows
// and banks too. A window context lives until DestroyWindowContext or its window's WM_DESTROY.
// Surfaces from GetWindowSurface belong to the window.
//
// Watch out: an application starts in the 8-bit format: SetDisplayFormat before storing
// true-colour images. CreateWindowContext returns the codes 0, 1 and 2 as pointers on failure:
// check (uintptr_t)context > 2. Windows need an X server under Wine.
//
// Example:
//   AppContext* app = CreateAppContext(GetModuleHandleA(NULL), NULL);
//   SetDisplayFormat(app, ORV_CODE_32BIT);
//   ...
//   DestroyAppContext(app);
#pragma once

#include "orvane/memory.h"
#include "orvane/surface.h"
#include "orvane/types.h"

#define APP_MODE_FORMAT_MASK 0x000F
#define APP_MODE_DRIVER 0x0010
#define APP_MODE_DRIVER_CODE6 0x0080

#define APP_FLAG_DESTROYING 0x0001

#define APP_CHANNEL_COUNT 32
#define APP_CHANNEL_RECORD_SIZE 28

// The root record of one application (1028 bytes, allocated by the library).
struct AppContext {
    HINSTANCE instance;
    uint16_t modeWord;          // bits 0-3 format code; APP_MODE_DRIVER; APP_MODE_DRIVER_CODE6
    uint16_t flags;             // APP_FLAG_DESTROYING; the rest is the caller's
    uint32_t paletteAttribute;  // index standing for opaque black in converted 16-colour images
    PaletteObject* palette;
    void* bankTables[6];
    uint8_t reserved[8];
    cSurfaceImplementation* defaultSurface;  // memory buffer in the current depth, the prototype of similar ones
    int32_t masterVolume;                    // 100 at creation
    int32_t masterPan;
    int32_t channelCount;  // APP_CHANNEL_COUNT
    uint8_t channels[APP_CHANNEL_COUNT * APP_CHANNEL_RECORD_SIZE];
    int32_t musicDevice;  // -1 while no music device is open
    uint8_t musicState[28];
    // An IndexedList of the WindowContexts of this application, kept as raw storage so that the
    // record stays a plain copyable C record; the library constructs it in place.
    alignas(4) uint8_t windowListStorage[sizeof(IndexedList)];
    void* directDraw;  // vertical-blank interface, made on demand

#ifdef __cplusplus
    // The list of the application's WindowContexts (C++ only).
    IndexedList& WindowList() { return *reinterpret_cast<IndexedList*>(windowListStorage); }
#endif
};

#define WINDOW_FLAG_SIZING 0x0001
#define WINDOW_FLAG_STRETCH 0x0002
#define WINDOW_FLAG_DEFAULT_PAINT 0x0008
#define WINDOW_FLAG_CONTAIN_DIRTY 0x0010
#define WINDOW_FLAG_UNICODE 0x0080
#define WINDOW_FLAG_WRAPPED_KIND3 0x0100
#define WINDOW_FLAG_MDI_FRAME 0x0200
#define WINDOW_FLAG_MDI_CHILD 0x0800
#define WINDOW_FLAG_OWN_DC 0x1000
#define WINDOW_FLAG_WORK_SURFACE 0x2000
#define WINDOW_FLAG_WRAPPED 0x8000

#define DISPLAY_FLAG_SUSPENDED 0x0001
#define DISPLAY_FLAG_SHARE_PALETTE 0x0002
#define DISPLAY_FLAG_VBLANK 0x0008
#define DISPLAY_FLAG_NO_BACKGROUND 0x0010

#define WINDOW_KIND_SPRITES 1
#define WINDOW_KIND_WRAP 3

#pragma pack(push, 1)
// One window of an application (214 bytes, packed); owner-draw routines receive it.
struct WindowContext {
    AppContext* app;
    HWND window;
    HWND owner;
    HWND mdiClient;
    HDC dc;
    HPALETTE selectedPalette;
    HPALETTE previousPalette;
    uint16_t windowFlags;
    uint16_t displayFlags;
    uint16_t modeWord;
    HDC externalDC;
    int32_t workAttached;  // -1 while a work surface is attached
    HPALETTE externalPalette;
    cSurfaceObject* workSurface;
    cSurfaceImplementation* workImplementation;
    cSurfaceObject* background;
    cSurfaceImplementation* backgroundImplementation;
    uint16_t collisionMode;  // 0: collision tests use rectangles, not masks
    // The collision planes (see orvane/planes.h). Coordinates are window coordinates plus the
    // plane origin; bounds and clip are inclusive.
    uint16_t planeStride;    // bytes per plane row (even)
    int32_t planeOriginX;    // added to window x coordinates; 0 to 7 after scrolling
    int32_t planeLeft;       // first column covered
    int32_t planeRight;      // last column covered
    int32_t planeTop;        // first row covered
    int32_t planeBottom;     // last row covered
    uint8_t* planeBuffer;    // both planes in one zeroed block, 4 spare bytes at its end; null when none
    int32_t obstacleOffset;  // byte offset of the obstacle plane in the buffer, -1 when absent
    int32_t platformOffset;  // byte offset of the platform plane, -1 when absent (0 when shared)
    int32_t planeSize;       // bytes of one plane: stride * rows
    void* dirtyList;
    int32_t workWidth;
    int32_t workHeight;
    int32_t frameWidth;
    int32_t frameHeight;
    uint32_t backgroundBrush;  // a brush, or a palette index for windows of kind 1
    COLORREF backgroundColour;
    COLORREF penColour;
    uint16_t backgroundIndex;
    uint16_t penIndex;
    int32_t penWidthMinusOne;
    int32_t backgroundMode;
    int32_t rasterOperation;
    HPEN pen;
    HCURSOR cursor;
    HCURSOR savedCursor;
    int32_t waitCursorCount;
    HMENU menu;
    int32_t menuValue;
    int32_t planeClipLeft;  // the part of the planes that stamping and point tests use (inclusive)
    int32_t planeClipTop;
    int32_t planeClipRight;
    int32_t planeClipBottom;
    int32_t planeOriginY;  // added to window y coordinates
    void* spritePool;
    uint32_t lastPresent;
    int32_t layerCount;
    void* layers;
    cSurfaceObject* layerSurface;
};
#pragma pack(pop)

// What a caller gives to create a window (76 bytes, or 80 with the window to wrap).
struct WindowParams {
    int32_t size;
    int32_t reserved;
    HINSTANCE instance;
    HMENU menu;
    HWND parent;  // for kind 3 the window to wrap
    int32_t height;
    int32_t width;
    int32_t y;
    int32_t x;
    DWORD style;
    const void* title;      // char or UTF-16 text, by the call
    const void* className;  // char or UTF-16 text, by the call
    DWORD exStyle;
    int32_t workWidth;
    int32_t workHeight;
    HCURSOR cursor;       // 1 = the standard arrow
    uint32_t background;  // 1 = the white stock brush; for kind 1 a colour
    int32_t kind;
    int32_t windowFlags;
    HWND wrap;
};

#define WINDOW_OPTION_SPRITE_POOL 1
#define WINDOW_OPTION_SET_APP_FLAGS 2
#define WINDOW_OPTION_GET_APP_FLAGS 4
#define WINDOW_OPTION_GET_DISPLAY_FLAGS 9
#define WINDOW_OPTION_SET_DISPLAY_FLAGS 10

// The dirty-rectangle list of a window of kind 1 (8212 bytes): the areas of the work surface
// drawn since the last presentation, in work-surface pixels (the window's client coordinates),
// right and bottom exclusive. Callers may read it through GetDirtyList; the library keeps count
// within 0..DIRTY_LIST_CAPACITY.
#define DIRTY_LIST_CAPACITY 513
struct DirtyList {
    int32_t count;
    RECT rects[DIRTY_LIST_CAPACITY];
};

// DrawWindowText flags beyond the DT_ format bits.
#define WINDOW_TEXT_MEASURE 0x8000     // measure only: the rectangle's bottom is set, nothing drawn
#define WINDOW_TEXT_PREFIXES 0x4000    // while measuring, & still marks a prefix
#define WINDOW_TEXT_ALIGN_MASK 0x0027  // the caller's alignment bits kept while measuring

#define ORVANE_LIBRARY_VERSION 0x30118

// Posted by the dialog key hook to the parent of the window of a key press inside a dialog box:
// wParam and lParam are those of the WM_KEYDOWN.
#define DIALOG_KEY_MESSAGE 0x8005

// MoveWindowContext and ResizeWindowContext: keep this coordinate or size as it is.
#define WINDOW_KEEP 0x8000

// One screen format an application may run in (32 bytes), as EnumScreenFormats lists them.
struct ScreenFormat {
    int32_t bitsPerPixel;  // of the display mode
    int32_t depth;         // of the pixels: 8, 15 or 24
    int32_t formatCode;    // the application format code (SetDisplayFormat)
    int32_t reserved[5];   // 0
};

ORVANE_EXTERN_C_BEGIN
    // A new application record for the module instance (GetModuleHandleA(NULL)) with the GDI
    // palette (null: the default), in the 8-bit format until SetDisplayFormat. It owns the image and
    // font banks and its windows; free it with DestroyAppContext. Null when memory is short.
    ORVANE_API AppContext* ORVANE_CDECL CreateAppContext(HINSTANCE instance, HPALETTE palette);
    // Sets the application's format: the ORV_CODE_* in the low four bits (8, 24, 15, 16 and 32
    // bits; ORV_CODE_DEFAULT: the screen's; others give 8 bits), with APP_MODE_DRIVER to draw through
    // a display driver when one loads. An application starts at 8 bits: set it before storing
    // true-colour images, which are stored in this format. Its windows follow. Returns the new mode
    // word, 0 for a null application.
    ORVANE_API int ORVANE_CDECL SetDisplayFormat(AppContext * app, int mode);
    // Destroys the application's windows, frees its banks (images, masks, fonts), its palette and
    // the record. Null is ignored.
    ORVANE_API void ORVANE_CDECL DestroyAppContext(AppContext * app);
    // ORVANE_LIBRARY_VERSION of the DLL.
    ORVANE_API int ORVANE_CDECL GetLibraryVersion(void);
    // The context, or the codes 1 (null app), 0 (no memory) and 2 (no window) as pointers.
    ORVANE_API WindowContext* ORVANE_CDECL CreateWindowContext(AppContext * app, const WindowParams* params);
    // As CreateWindowContext with UTF-16 title and class names.
    ORVANE_API WindowContext* ORVANE_CDECL CreateWindowContextW(AppContext * app, const WindowParams* params);
    // Gives an existing window (made by the caller) a context of the application; the result as
    // CreateWindowContext's.
    ORVANE_API WindowContext* ORVANE_CDECL AttachWindowContext(AppContext * app, HWND window);
    // As AttachWindowContext for a UTF-16 window.
    ORVANE_API WindowContext* ORVANE_CDECL AttachWindowContextW(AppContext * app, HWND window);
    // Destroys the windows it owns first, then the window (an attached one is only let go) and the
    // context. Null is ignored.
    ORVANE_API void ORVANE_CDECL DestroyWindowContext(WindowContext * context);
    // The context of the window among the calling thread's applications; null when it has none.
    ORVANE_API WindowContext* ORVANE_CDECL FindWindowContext(HWND window);
    // The context's WINDOW_FLAG_* word; 0 for a null context.
    ORVANE_API int ORVANE_CDECL GetWindowFlags(WindowContext * context);
    // Replaces the context's WINDOW_FLAG_* word (16 bits); returns it, 0 for a null context.
    ORVANE_API int ORVANE_CDECL SetWindowFlags(WindowContext * context, int flags);
    // The context's window; null for a null context.
    ORVANE_API HWND ORVANE_CDECL GetWindowHandle(WindowContext * context);
    // The MDI client window of an MDI frame context; null otherwise.
    ORVANE_API HWND ORVANE_CDECL GetMDIClient(WindowContext * context);
    // WINDOW_OPTION_SPRITE_POOL: destroys the window's sprites and gives it a new empty sprite
    // pool of `count` slots (it holds count - 1 sprites); 1, or 0 (the old pool stays) for a
    // negative or too large count or when memory runs out. The other WINDOW_OPTION_* operations
    // read or write the flags named after them (value is the new flags); 1 for the operations that
    // write and any unknown one.
    ORVANE_API int ORVANE_CDECL SetWindowOption(WindowContext * context, int operation, int value, int count);
    // {0, 0, work width, work height} into rect; 1, or 0 for null arguments.
    ORVANE_API int ORVANE_CDECL GetWorkRect(WindowContext * context, RECT * rect);
    // The application's palette attribute (4 for a null application).
    ORVANE_API int ORVANE_CDECL GetAppPaletteAttribute(AppContext * app);
    // With window flag 0x1000 the kept context, not released; otherwise GetDC / ReleaseDC.
    ORVANE_API HDC ORVANE_CDECL GetContextDC(WindowContext * context);
    // Releases a device context from GetContextDC (not the kept one of flag 0x1000: 0 then); the
    // ReleaseDC result.
    ORVANE_API int ORVANE_CDECL ReleaseContextDC(WindowContext * context, HDC dc);
    // 0 the work surface, 1 the background.
    ORVANE_API cSurfaceObject* ORVANE_CDECL GetWindowSurface(WindowContext * context, int which);
    // Makes the caller's surface (which keeps owning it) the window's work surface; *previous
    // (may be null) receives the one before. A background of another size or depth is dropped.
    // 1, or 0 for a null context or a surface without pixels.
    ORVANE_API int ORVANE_CDECL AttachWorkSurface(WindowContext * context, cSurfaceObject * surface,
                                                  cSurfaceObject * *previous);
    // Gives the work surface back to the caller (not deleted), deletes the background and the
    // sprite pool. Null is ignored.
    ORVANE_API void ORVANE_CDECL DetachSurfaces(WindowContext * context);
    // Tells the work surface again that it is the window's display (after a mode change).
    ORVANE_API void ORVANE_CDECL NotifyWorkSurface(WindowContext * context);
    // -1 for the true-colour formats.
    ORVANE_API int ORVANE_CDECL FindNearestColourIndex(AppContext * app, int code, OrvColour colour);
    // Entry index of the palette of format code (0: the application's); 0 outside it.
    ORVANE_API OrvColour ORVANE_CDECL GetFormatPaletteColour(AppContext * app, int code, int index);
    // Null buffer: the entry count only.
    ORVANE_API int ORVANE_CDECL GetPaletteForFormat(LOGPALETTE * buffer, int code, AppContext* app);
    // The default palette with entries 10-245 taken from the bitmap's colours (as many as it has).
    ORVANE_API HPALETTE ORVANE_CDECL CreateDIBPalette(const BITMAPINFO* bitmap);
    // Makes the GDI palette the application's palette (and its 8-bit windows'); 1, or 0 for null
    // arguments or when it cannot be read.
    ORVANE_API int ORVANE_CDECL UseSystemPalette(AppContext * app, HPALETTE palette);
    // Replaces the application's palette by the GDI palette, or by record when given (the
    // application takes its own reference); 1, or 0 on failure.
    ORVANE_API int ORVANE_CDECL ReplaceAppPalette(AppContext * app, HPALETTE palette, PaletteObject * record);

    // ---- dirty rectangles, presentation and window drawing
    // Window-level drawing takes logical coordinates of the work surface (its origin applies);
    // what a call marks in the dirty list is the same area in work-surface pixels.

    // Empties the window's dirty list (count 0). Nothing for a null window or one without a list.
    ORVANE_API void ORVANE_CDECL ClearDirtyRects(WindowContext * context);
    // Marks an area of the work surface for the next PresentWindow. rect: left, top, right, bottom
    // in work-surface pixels, right and bottom exclusive; reversed edges are swapped; an empty
    // area is ignored. Null rect marks the whole work area (the list becomes that one rectangle).
    // Overlapping rectangles are merged into their union (window flag WINDOW_FLAG_CONTAIN_DIRTY
    // instead only drops rectangles contained in another); when all 513 entries are in use the
    // first entry grows to cover the new one. Nothing for a null window, a window without a list
    // (not of kind 1) or an application drawing through a display driver.
    ORVANE_API void ORVANE_CDECL AddDirtyRect(WindowContext * context, const RECT* rect);
    // AddDirtyRect with the four edges given one by one.
    ORVANE_API void ORVANE_CDECL AddDirtyRectCoords(WindowContext * context, int left, int top, int right, int bottom);
    // The window's dirty list (see DirtyList), or null for a null window or one without a list.
    ORVANE_API DirtyList* ORVANE_CDECL GetDirtyList(WindowContext * context);
    // Shows the frame: copies every dirty rectangle, clipped to the client area, from the work
    // surface to the same place in the window and empties the list. With WINDOW_FLAG_STRETCH and
    // a client area of another size than the work surface, stretches the whole work surface over
    // the whole client area instead and leaves the whole work area marked. With display flag
    // DISPLAY_FLAG_VBLANK, first waits (at most about 40 ms) until the display has drawn past the
    // window's bottom edge, and keeps presentations at least 5 ms apart. A work surface of a
    // display driver presents itself (the list is emptied). Windows wrapped with
    // AttachWindowContext have no device context of their own: one is taken for the copy and given
    // back. Nothing while presentation is suspended (EnablePresentation), for a null window or
    // without a work surface. A work surface must be a bitmap with a device context (a DIB-section
    // surface) or a driver surface for its pixels to reach the window.
    ORVANE_API void ORVANE_CDECL PresentWindow(WindowContext * context);
    // enable non-zero resumes presentation, 0 suspends it (display flag DISPLAY_FLAG_SUSPENDED);
    // the dirty list keeps filling while suspended. Returns the window (null for null).
    ORVANE_API WindowContext* ORVANE_CDECL EnablePresentation(WindowContext * context, int enable);
    // Copies the whole work surface straight onto the screen where the window's client area lies,
    // through the screen's device context (what covers the window is drawn over). Leaves the
    // dirty list alone. Nothing for a null window or without a work surface.
    ORVANE_API void ORVANE_CDECL CopyWorkToScreen(WindowContext * context);
    // The background colour of GDI drawing (used by DrawPolyline), a colour value; its palette
    // index in the application's format is kept beside it (0xFFFF in formats without a palette).
    ORVANE_API void ORVANE_CDECL SetBackColour(WindowContext * context, OrvColour colour);
    // The pen of GDI drawing: colour (a colour value), GDI pen style (PS_SOLID, PS_DASH ...), width
    // in pixels (0 draws one-pixel lines). Makes the GDI pen, deleting the one it replaces; the
    // window deletes its last pen when it is destroyed.
    ORVANE_API void ORVANE_CDECL SetPen(WindowContext * context, OrvColour colour, int style, int width);
    // The GDI background mode of window drawing: OPAQUE (2, the default) or TRANSPARENT (1).
    ORVANE_API void ORVANE_CDECL SetBackMode(WindowContext * context, int mode);
    // Draws text into rectangle (logical coordinates, right and bottom exclusive) of the work
    // surface in the pen colour with font (null: the context's font); count characters (-1: up to
    // the terminating zero); flags are the DT_ format flags, and marks the rectangle. With
    // WINDOW_TEXT_MEASURE, measures instead: the format becomes the alignment bits of flags plus
    // DT_WORDBREAK, DT_EXPANDTABS, DT_CALCRECT and (unless WINDOW_TEXT_PREFIXES) DT_NOPREFIX;
    // rectangle->bottom receives the height the text needs, its right edge stays, nothing is
    // marked. Returns the text height as DrawTextEx gives it, 0 on failure or without a work surface.
    ORVANE_API int ORVANE_CDECL DrawWindowText(WindowContext * context, HFONT font, RECT * rectangle, const char* text,
                                               int count, UINT flags);
    // DrawWindowText with UTF-16 text.
    ORVANE_API int ORVANE_CDECL DrawWindowTextW(WindowContext * context, HFONT font, RECT * rectangle,
                                                const OrvChar16* text, int count, UINT flags);
    // Fills left, top, right, bottom (logical, right and bottom exclusive) of the work surface
    // with a GDI brush through its device context, within the work surface's clip rectangle, and
    // marks it. Nothing without a work surface, brush or device context.
    ORVANE_API void ORVANE_CDECL FillWindowRectBrush(WindowContext * context, int left, int top, int right, int bottom,
                                                     HBRUSH brush);
    // Fills left, top to right, bottom (logical, all four inclusive) of the work surface with
    // colour (a colour value) and marks it.
    ORVANE_API void ORVANE_CDECL FillWindowRect(WindowContext * context, int left, int top, int right, int bottom,
                                                OrvColour colour);
    // DrawWindowRect for four int16 edges, right and bottom inclusive.
    ORVANE_API int ORVANE_CDECL DrawWindowRectInclusive(WindowContext * context, const int16_t* rectangle);
    // Draws the outline of rectangle (logical, right and bottom exclusive) on the work surface
    // with the window's pen (SetPen; a one-pixel black pen before the first SetPen), or as a
    // focus rectangle when the raster operation is R2_XORPEN and the pen is one pixel wide, and
    // marks what the pen can reach. A display driver's surface draws it itself. Returns 1, or 0
    // without a work surface, rectangle or device context.
    ORVANE_API int ORVANE_CDECL DrawWindowRect(WindowContext * context, const RECT* rectangle);
    // Draws count connected segments through count + 1 points (logical) on the work surface with
    // the window's pen, background mode, raster operation and background colour, and marks their
    // bounding box widened by the pen. Nothing for count below 1 or null points.
    ORVANE_API void ORVANE_CDECL DrawPolyline(WindowContext * context, const POINT* points, int count);
    // The work surface's MoveRect (pixel coordinates: destination x, y, source x, y, width,
    // height); nothing is marked. Returns its result, 0 without a work surface.
    ORVANE_API int ORVANE_CDECL MoveWorkRect(WindowContext * context, int destX, int destY, int srcX, int srcY,
                                             int width, int height);
    // Sets the work surface's clip rectangle to left, top, right, bottom (logical, right and bottom
    // exclusive), limited to the surface.
    ORVANE_API void ORVANE_CDECL SetWorkClip(WindowContext * context, int left, int top, int right, int bottom);
    // The work surface's device context for GDI drawing (its origin as window origin), or null;
    // give it back with ReleaseWorkDC. What is drawn is not marked: call AddDirtyRect.
    ORVANE_API HDC ORVANE_CDECL GetWorkDC(WindowContext * context);
    // Releases a device context from GetWorkDC.
    ORVANE_API void ORVANE_CDECL ReleaseWorkDC(WindowContext * context, HDC dc);
    // Tells a display driver's work surface that it now belongs to this window (a driver
    // operation; the library's own surfaces ignore it).
    ORVANE_API void ORVANE_CDECL NotifyWorkSurfaceDriver(WindowContext * context);

    // ---- full screen, cursors and window geometry

    // Switches the display to width x height pixels at bits per pixel for this window: its work
    // surface changes the mode (a DIB-section surface through the system's display settings, a
    // display driver's surface through the driver), and the window becomes a borderless popup
    // covering the screen; its place, style and the display settings before are kept for
    // LeaveFullScreen. Returns bits, or 0 (nothing changed) for a null window, one without a
    // work surface, while any window is full-screen, or when the mode is refused. While a window
    // is full-screen, other windows do not select their palettes unless it has display flag
    // DISPLAY_FLAG_SHARE_PALETTE. Destroying the full-screen window switches back first.
    ORVANE_API int ORVANE_CDECL EnterFullScreen(WindowContext * context, int width, int height, int bits);
    // Puts back the display settings, the window's style and its place from before
    // EnterFullScreen. Returns 1; 0 when no window is full-screen, or when the display refused
    // the old settings: that window then stays full-screen, and the call may be repeated.
    ORVANE_API int ORVANE_CDECL LeaveFullScreen(void);
    // Copies up to maximum of the built-in screen formats into formats and returns how many it
    // wrote (4 at most: 8 bits, 16 bits with 15-bit pixels, 24 bits, and 8 bits again); 0 for a
    // null buffer or a maximum below 1. The third argument is ignored.
    ORVANE_API int ORVANE_CDECL EnumScreenFormats(ScreenFormat * formats, int maximum, int ignored);
    // Makes cursor (1: the standard arrow) the window's cursor, shows it, and ends any wait
    // cursor (BeginWaitCursor) without bringing back the cursor it saved. Returns the window's
    // cursor before, null for a null window.
    ORVANE_API HCURSOR ORVANE_CDECL SetWindowCursor(WindowContext * context, HCURSOR cursor);
    // Shows the hourglass as the window's cursor until as many EndWaitCursor calls as
    // BeginWaitCursor calls were made; the first call saves the cursor to bring back.
    ORVANE_API void ORVANE_CDECL BeginWaitCursor(WindowContext * context);
    // Ends one BeginWaitCursor; the last brings back the saved cursor and shows it. Nothing when
    // no wait cursor is shown.
    ORVANE_API void ORVANE_CDECL EndWaitCursor(WindowContext * context);
    // Moves the window to x, y (screen pixels; a child window's in its parent's client area)
    // without resizing, reordering or activating it; WINDOW_KEEP keeps that coordinate.
    ORVANE_API void ORVANE_CDECL MoveWindowContext(WindowContext * context, int x, int y);
    // Resizes the window without moving, reordering or activating it. width and height are the
    // outer size in pixels; 0 or negative asks for a client area of that magnitude (-320, -200
    // gives a 320 x 200 client area); WINDOW_KEEP keeps the current outer size.
    ORVANE_API void ORVANE_CDECL ResizeWindowContext(WindowContext * context, int width, int height);
    // Sets the window's menu bar (null removes it) and keeps the stored frame height right for
    // the work-size limits of the window procedure; value is stored with the menu. Returns menu.
    ORVANE_API HMENU ORVANE_CDECL SetWindowMenu(WindowContext * context, HMENU menu, int value);
ORVANE_EXTERN_C_END

#if defined(_WIN32)
ORVANE_EXTERN_C_BEGIN
    // The window procedure for the classes of windows made with CreateWindowContext (name it in
    // the window class, or call it from the class's own procedure). It finds the window's
    // context; creates the MDI client (child id 1, first MDI child id 50) of windows with
    // WINDOW_FLAG_MDI_FRAME; repaints the client area from the work surface when it is erased
    // (a display driver's surface when the window paints), unless WINDOW_FLAG_DEFAULT_PAINT;
    // keeps the window from growing beyond its work surface plus the frame (unless
    // WINDOW_FLAG_STRETCH); shows the window's cursor over the client area; and releases the
    // context when the window is destroyed. Everything else, and every message of a window
    // without a context, goes to the default procedure of the window's kind (frame, MDI child or
    // plain). This form makes the ANSI system calls.
    ORVANE_API LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // WindowProc with the UTF-16 system calls, for classes registered with RegisterClassW.
    ORVANE_API LRESULT CALLBACK WindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Installs, for the calling thread, the message-filter hook that takes every key press
    // (WM_KEYDOWN) inside a dialog box away from it and posts it to the parent of its window as
    // DIALOG_KEY_MESSAGE. Later calls count one more user and return the same handle (the count
    // is process-wide). Returns the hook handle, or null when it cannot be installed (the count
    // stays). The argument is ignored.
    ORVANE_API HHOOK ORVANE_CDECL InstallDialogKeyHook(int ignored);
    // One user fewer; the last removes the hook. Returns 1, or 0 when it is not installed. The
    // argument is ignored.
    ORVANE_API int ORVANE_CDECL RemoveDialogKeyHook(int ignored);
    // The hook procedure itself (WH_MSGFILTER): returns 1 for a key press it forwarded, 0 for
    // anything else, and passes negative codes on to the next hook.
    ORVANE_API LRESULT CALLBACK DialogKeyHookProc(int code, WPARAM wParam, LPARAM lParam);
ORVANE_EXTERN_C_END
#endif

#ifdef __cplusplus
static_assert(offsetof(AppContext, modeWord) == 4 && offsetof(AppContext, palette) == 12, "AppContext layout");
static_assert(offsetof(AppContext, bankTables) == 16 && offsetof(AppContext, defaultSurface) == 48,
              "AppContext layout");
static_assert(offsetof(AppContext, masterVolume) == 52 && offsetof(AppContext, channels) == 64, "AppContext layout");
static_assert(offsetof(AppContext, musicDevice) == 960 && offsetof(AppContext, musicState) == 964, "AppContext layout");
static_assert(offsetof(AppContext, windowListStorage) == 992 && offsetof(AppContext, directDraw) == 1024,
              "AppContext layout");
static_assert(sizeof(AppContext) == 1028, "AppContext layout");

static_assert(offsetof(WindowContext, windowFlags) == 28 && offsetof(WindowContext, modeWord) == 32, "WindowContext");
static_assert(offsetof(WindowContext, externalDC) == 34 && offsetof(WindowContext, workSurface) == 46, "WindowContext");
static_assert(offsetof(WindowContext, collisionMode) == 62 && offsetof(WindowContext, dirtyList) == 102,
              "WindowContext");
static_assert(offsetof(WindowContext, workWidth) == 106 && offsetof(WindowContext, backgroundBrush) == 122,
              "WindowContext");
static_assert(offsetof(WindowContext, backgroundIndex) == 134 && offsetof(WindowContext, pen) == 150, "WindowContext");
static_assert(offsetof(WindowContext, planeStride) == 64 && offsetof(WindowContext, planeOriginX) == 66 &&
                  offsetof(WindowContext, planeLeft) == 70 && offsetof(WindowContext, planeRight) == 74,
              "WindowContext");
static_assert(offsetof(WindowContext, planeTop) == 78 && offsetof(WindowContext, planeBottom) == 82 &&
                  offsetof(WindowContext, planeBuffer) == 86 && offsetof(WindowContext, obstacleOffset) == 90,
              "WindowContext");
static_assert(offsetof(WindowContext, platformOffset) == 94 && offsetof(WindowContext, planeSize) == 98,
              "WindowContext");
static_assert(offsetof(WindowContext, menu) == 166 && offsetof(WindowContext, planeClipLeft) == 174 &&
                  offsetof(WindowContext, planeClipTop) == 178 && offsetof(WindowContext, planeClipRight) == 182,
              "WindowContext");
static_assert(offsetof(WindowContext, planeClipBottom) == 186 && offsetof(WindowContext, planeOriginY) == 190,
              "WindowContext");
static_assert(offsetof(WindowContext, spritePool) == 194 && offsetof(WindowContext, layerSurface) == 210,
              "WindowContext");
static_assert(sizeof(WindowContext) == 214, "WindowContext layout");

static_assert(offsetof(WindowParams, parent) == 16 && offsetof(WindowParams, title) == 40, "WindowParams layout");
static_assert(offsetof(WindowParams, workWidth) == 52 && offsetof(WindowParams, kind) == 68, "WindowParams layout");
static_assert(sizeof(WindowParams) == 80, "WindowParams layout");
static_assert(sizeof(DirtyList) == 8212 && offsetof(DirtyList, rects) == 4, "DirtyList layout");
static_assert(sizeof(ScreenFormat) == 32 && offsetof(ScreenFormat, reserved) == 12, "ScreenFormat layout");
#endif
