// cErrorSurface: the implementation of every empty surface. One static instance, never freed.
#include <new>

#include "platform/diag.h"
#include "surface/surface_classes.h"

// The flags are ignored because the instance sits in static storage and must never be passed to
// delete.
cSurfaceImplementation* cErrorSurface::DeletingDestructor(unsigned) { return this; }
// No count is kept, so any number of surface objects can share the instance and let go of it in
// any order.
void cErrorSurface::Release() {}
// Null is the same answer other surfaces give when they cannot allocate, so one check in the
// caller covers both cases.
cSurfaceImplementation* cErrorSurface::CreateSimilar(int, int) { return nullptr; }
int cErrorSurface::DriverReserved4() { return 0; }
void cErrorSurface::SetFormat(int) {}
BOOL cErrorSurface::InitPrototype(int) { return 0; }
// Failure here tells callers that there are no pixels to address; they must not go on to use
// firstRow.
BOOL cErrorSurface::Lock() { return 0; }
// Callers add their origin to these values, so they must not be left unset.
void cErrorSurface::GetClipRect(int* x, int* y, int* w, int* h) {
    if (x) *x = 0;
    if (y) *y = 0;
    if (w) *w = 0;
    if (h) *h = 0;
}
void cErrorSurface::SetClipRect(int, int, int, int) {}
void cErrorSurface::ResetClipRect() {}
// Writes of single pixels are dropped without a result, so a caller cannot tell from the call that
// nothing was stored.
void cErrorSurface::SetPixelIndex(int, int, uint32_t) {}
void cErrorSurface::SetPixel(int, int, OrvColour) {}
// The output is left unwritten, here and in GetPixel, so callers must check the result before
// using the value.
BOOL cErrorSurface::GetPixelValue(int, int, uint32_t*) { return 0; }
BOOL cErrorSurface::GetPixel(int, int, OrvColour*) { return 0; }
// The object a blit is called on is its source and the first argument is the destination, which is
// why the message speaks of the source. The destination is not touched.
BOOL cErrorSurface::Blit(cSurfaceImplementation*, int, int, int, int, int, int, int, uint32_t, uint32_t, uint32_t) {
    return ORV_REFUSE(kBlit, "Blit: source is an empty surface (never created, or its creation failed)");
}
BOOL cErrorSurface::MoveRect(int, int, int, int, int, int) { return 0; }
BOOL cErrorSurface::BlitMix(cSurfaceImplementation*, int, int, int, int, int, int, int, BlitMixFunction, uint32_t) {
    return ORV_REFUSE(kBlit, "BlitMix: source is an empty surface (never created, or its creation failed)");
}
BOOL cErrorSurface::BlitCallback(cSurfaceImplementation*, int, int, int, int, int, int, int, int, int, int, int, int,
                                 BlitNeighbourhoodFunction, uint32_t) {
    return ORV_REFUSE(kBlit, "BlitCallback: source is an empty surface (never created, or its creation failed)");
}
BOOL cErrorSurface::Stretch(cSurfaceImplementation*, int, int, int, int, int, int, int, int, int, uint32_t, uint32_t,
                            uint32_t) {
    return ORV_REFUSE(kStretch, "Stretch: source is an empty surface (never created, or its creation failed)");
}
BOOL cErrorSurface::FlipHorizontal(int, int, int, int) { return 0; }
BOOL cErrorSurface::FlipVertical(int, int, int, int) { return 0; }
// The rectangle is not filled in. CropToContent relies on the 0 to return before it reads its own
// uninitialised box.
BOOL cErrorSurface::GetContentBounds(RECT*) { return 0; }
BOOL cErrorSurface::FillRectIndex(int, int, int, int, uint32_t) { return 0; }
BOOL cErrorSurface::FillRect(int, int, int, int, OrvColour) { return 0; }
BOOL cErrorSurface::Rotate90(cSurfaceImplementation*, int) {
    return ORV_REFUSE(kRotate, "Rotate90: source is an empty surface (never created, or its creation failed)");
}

int cErrorSurface::TextOutW(const OrvChar16*, int, int, int, UINT, const RECT*, OrvColour, HFONT, int, uint32_t,
                            uint32_t, uint32_t) {
    return 0;
}
int cErrorSurface::TextOutA(const char*, int, int, int, UINT, const RECT*, OrvColour, HFONT, int, uint32_t, uint32_t,
                            uint32_t) {
    return 0;
}
// The rectangle stays as the caller passed it, so it holds no measured text size afterwards.
int cErrorSurface::DrawTextW(const OrvChar16*, int, RECT*, UINT, OrvColour, HFONT, int, uint32_t, uint32_t, uint32_t,
                             int, int, int) {
    return 0;
}
int cErrorSurface::DrawTextA(const char*, int, RECT*, UINT, OrvColour, HFONT, int, uint32_t, uint32_t, uint32_t, int,
                             int, int) {
    return 0;
}
// This and IsFullyOpaque both answer 0, so a no from one must not be taken as a yes from the
// other.
BOOL cErrorSurface::IsFullyTransparent() { return 0; }
BOOL cErrorSurface::IsFullyOpaque() { return 0; }
BOOL cErrorSurface::ReplaceColour(OrvColour, OrvColour) { return 0; }
void cErrorSurface::RemapFromPalette(PaletteObject*) {}
void cErrorSurface::TranslatePixels(const uint8_t*) {}
BOOL cErrorSurface::SetPalette(PaletteObject*, BOOL) { return 0; }
BOOL cErrorSurface::SetLogPalette(const LOGPALETTE*, BOOL) { return 0; }
BOOL cErrorSurface::SetPaletteFrom(cSurfaceImplementation*, BOOL) { return 0; }
// Zero entries are copied and the caller's array keeps its old contents.
int cErrorSurface::GetPaletteEntries(PALETTEENTRY*, int, int) { return 0; }
PaletteObject* cErrorSurface::GetPalette() { return nullptr; }
int cErrorSurface::GetLogPalette(LOGPALETTE*) { return 0; }
// 0 is also a valid palette index, so the result alone does not show that the lookup had no
// palette to search.
int cErrorSurface::GetNearestIndex(OrvColour) { return 0; }
OrvColour cErrorSurface::GetPaletteColour(int) { return 0; }
int cErrorSurface::GetBlackIndex() { return 0; }
BOOL cErrorSurface::SetWindow(HWND) { return 0; }
int cErrorSurface::ExtraOperation(int, int, int, int) { return 0; }

// Constructed on first use, so that static surface objects anywhere may point at it.
cSurfaceImplementation* orv::ErrorSurface() {
    // Raw storage keeps the compiler from registering a destructor for the object, so surface
    // objects destroyed late at exit can still call it. The alignment is needed to construct the
    // class in a byte array.
    alignas(cErrorSurface) static unsigned char storage[sizeof(cErrorSurface)];
    // The initialiser runs once, on the first call. Every later call returns the same address,
    // which UnloadDrivers also uses to mark driver entries as empty.
    static cErrorSurface* instance = new (storage) cErrorSurface();
    return instance;
}
