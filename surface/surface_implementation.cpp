// The base implementation: special members and the default body of every virtual operation.
// This unit emits the virtual table (its key function is the deleting destructor).
#include <stdlib.h>
#include <string.h>

#include "blit/kernels/routine_tables.h"
#include "orvane/surface.h"
#include "platform/diag.h"
#include "platform/vtable_export.h"
#include "surface/library_state.h"
#include "surface/pixel_format.h"

// Keeps the state that concrete surfaces share and gives neutral answers for operations they do
// not override. InitPrototype sets up a format, InitFromPrototype carries it to a surface of a
// given size with no pixels, and Lock succeeds once a derived class has set pixelBase. Each object
// holds its own palette reference, and a flag tells whether it owns its alpha plane; copying,
// assignment and destruction must keep both in step. Pixel rows are not freed here, so that duty
// lies with the class that allocated them.
ORVANE_EXPORT_VTABLE(cSurfaceImplementation, "_ZTV22cSurfaceImplementation");

// The layout is fixed for 4-byte pointers: 4 bytes of table pointer plus 92 of PixelInfo make the
// 96 checked below. Adding, moving or resizing a field stops the build here.
static_assert(offsetof(cSurfaceImplementation, width) == 4, "pixel info follows the table pointer");
static_assert(offsetof(cSurfaceImplementation, depth) == 28);
static_assert(offsetof(cSurfaceImplementation, flags) == 44);
static_assert(offsetof(cSurfaceImplementation, palette) == 48);
static_assert(offsetof(cSurfaceImplementation, firstRow) == 56);
static_assert(offsetof(cSurfaceImplementation, bottomUp) == 72);
static_assert(offsetof(cSurfaceImplementation, alphaRowStep) == 88);
static_assert(offsetof(cSurfaceImplementation, routines) == 92);
static_assert(sizeof(cSurfaceImplementation) == 96);
static_assert(sizeof(PixelInfo) == 92);

cSurfaceImplementation::cSurfaceImplementation() : PixelInfo() {
    // The 8-bit table is only a starting value, replaced by SetFormat or InitFromPrototype.
    routines = orv::PlainRoutines(ORV_FORMAT_8);
    flags = orv::g_featureWord & 0x1F;
}

// A copy shares the pixels but must not free them twice: it holds its own palette reference
// and never owns the alpha buffer.
cSurfaceImplementation::cSurfaceImplementation(const cSurfaceImplementation& other) : PixelInfo(other) {
    if (palette) AddRefPalette(palette);
    flags &= ~SURFACE_FLAG_OWNS_ALPHA;
}

cSurfaceImplementation& cSurfaceImplementation::operator=(const cSurfaceImplementation& other) {
    if (this == &other) return *this;
    // The memberwise copy below overwrites palette, so the pointer is kept to give back this
    // object's own reference afterwards.
    PaletteObject* old = palette;
    // A plane this object owns stays owned when the other shares that same plane (a copy of
    // this one); otherwise it is freed here, as nothing else will free it.
    bool owned = (flags & SURFACE_FLAG_OWNS_ALPHA) && alphaBase;
    bool keepOwned = owned && alphaBase == other.alphaBase;
    if (owned && !keepOwned) free(alphaBase);
    // This replaces alphaBase and flags too, which is why ownership was worked out beforehand and
    // the ownership bit is set right again afterwards.
    static_cast<PixelInfo&>(*this) = other;
    if (palette) AddRefPalette(palette);
    ReleasePalette(old);
    flags &= ~SURFACE_FLAG_OWNS_ALPHA;
    if (keepOwned) flags |= SURFACE_FLAG_OWNS_ALPHA;
    return *this;
}

// Every implementation that holds a palette holds a reference, whatever its depth.
cSurfaceImplementation::~cSurfaceImplementation() {
    if (palette) {
        ReleasePalette(palette);
        palette = nullptr;
    }
    FreeAlphaBuffer();
}

cSurfaceImplementation* cSurfaceImplementation::DeletingDestructor(unsigned deleteFlags) {
    // Qualified: slot 0 stands in for a virtual destructor, so this type's own one is meant.
    this->cSurfaceImplementation::~cSurfaceImplementation();
    // Bit 0 asks for the memory to be freed; without it the object is only destroyed. After a
    // delete the returned pointer is a bare address and must not be followed.
    if (deleteFlags & 1) ::operator delete(this);
    return this;
}

// The call goes through the table slot, so the derived class's destructor runs. It always frees,
// so the object must have come from operator new.
void cSurfaceImplementation::Release() { DeletingDestructor(1); }

int cSurfaceImplementation::DriverReserved1() { return 0; }
int cSurfaceImplementation::DriverReserved2() { return 0; }
void cSurfaceImplementation::EnumDisplayModes(DisplayModeCallback, void*) {}
BOOL cSurfaceImplementation::SetDisplayMode(HWND, int, int, int) { return 0; }
void cSurfaceImplementation::RestoreDisplayMode(HWND) {}
void cSurfaceImplementation::CopyDisplayState(cSurfaceImplementation*) {}
int cSurfaceImplementation::DriverReserved3() { return 0; }
// The other DriverReserved defaults that return an int give 0; this one gives -1.
int cSurfaceImplementation::DriverReserved4() { return -1; }
int cSurfaceImplementation::DriverReserved5(int) { return 0; }
BOOL cSurfaceImplementation::Resize(int, int) { return 0; }

// The depth is stored as given while the rest is derived from it: 12 gives format index 1 and 2
// bytes per pixel. The routines go back to the plain table, so a class with compressed data must
// choose its own afterwards. The transparent values are not recomputed.
void cSurfaceImplementation::SetFormat(int newDepth) {
    depth = newDepth;
    formatIndex = orv::FormatIndexOfDepth(newDepth);
    bytesPerPixel = orv::BytesPerPixelOfDepth(newDepth);
    routines = orv::PlainRoutines(formatIndex);
}

BOOL cSurfaceImplementation::InitPrototype(int newDepth) {
    SetFormat(newDepth);
    bottomUp = 0;
    if (newDepth == 8) {
        PaletteObject* fresh = GetDefaultPaletteObject();
        // On failure the new format is already set but the old palette is still held, so the
        // object can be released normally, as FillPrototype does.
        if (!fresh) return 0;
        ReleasePalette(palette);
        palette = fresh;
    }
    return 1;
}

int cSurfaceImplementation::GetType() { return SURFACE_TYPE_MEMORY; }
int cSurfaceImplementation::DriverReserved6(int) { return 0; }
void cSurfaceImplementation::SetOrigin(int, int) {}
uint32_t cSurfaceImplementation::GetOrigin() { return 0; }
BOOL cSurfaceImplementation::UsesDeviceOrigin() { return 0; }
// Nothing is really locked in plain memory; the result only tells whether there are pixels to work
// on. It is 0 after InitFromPrototype until pixelBase is set.
BOOL cSurfaceImplementation::Lock() { return pixelBase != nullptr; }
void cSurfaceImplementation::Unlock() {}
BOOL cSurfaceImplementation::IsDeviceOnly() { return 0; }
HDC cSurfaceImplementation::GetDC() { return nullptr; }
void cSurfaceImplementation::ReleaseDC(HDC) {}

// Gives a size rather than far edges: left 10 and right 50 report width 40. Any of the pointers
// may be null.
void cSurfaceImplementation::GetClipRect(int* x, int* y, int* w, int* h) {
    if (x) *x = clipLeft;
    if (y) *y = clipTop;
    if (w) *w = clipRight - clipLeft;
    if (h) *h = clipBottom - clipTop;
}

void cSurfaceImplementation::SetClipRect(int x, int y, int w, int h) {
    // 64-bit sums: a huge width must not wrap the right edge below the left one.
    int64_t right = static_cast<int64_t>(x) + w, bottom = static_cast<int64_t>(y) + h;
    // Each edge is clamped on its own, so the rectangle is cut and not moved: on width 100, x -10
    // with w 50 gives left 0 and right 40.
    clipLeft = x > 0 ? x : 0;
    clipTop = y > 0 ? y : 0;
    clipRight = static_cast<int32_t>(right < width ? right : width);
    clipBottom = static_cast<int32_t>(bottom < height ? bottom : height);
    // A rectangle wholly outside leaves an empty clip, never one with a negative size.
    if (clipRight < clipLeft) clipRight = clipLeft;
    // An empty clip may lie beyond the surface: on height 100, y 150 with h 20 gives bottom 100,
    // raised here to 150.
    if (clipBottom < clipTop) clipBottom = clipTop;
}

// Goes through the virtual SetClipRect, so an override of that also sees resets.
void cSurfaceImplementation::ResetClipRect() { SetClipRect(0, 0, width, height); }

BOOL cSurfaceImplementation::BlitFromDC(int, int, HDC, int, int, int, int, int, int, int) { return 0; }
BOOL cSurfaceImplementation::StretchFromDC(int, int, int, int, HDC, int, int, int, int, int, int, int) { return 0; }
int cSurfaceImplementation::FillGradientDriver(int, int, int, int, const OrvColour*, uint32_t) { return 0; }
// Reports success although nothing is stored.
BOOL cSurfaceImplementation::SetWindow(HWND) { return 1; }
BOOL cSurfaceImplementation::IsCompressed() { return 0; }
BOOL cSurfaceImplementation::ReadPixels(HANDLE) { return 0; }
BOOL cSurfaceImplementation::WritePixels(HANDLE) { return 0; }

// Both values depend on the current depth and palette, so call this again after changing either.
// The reported colour is the rounded one: at 15 bits a red of 255 comes back as 248.
void cSurfaceImplementation::SetTransparentColour(OrvColour colour) {
    orv::ComputeTransparent(depth, palette, colour, &transparentPixel, &transparentColour);
}
OrvColour cSurfaceImplementation::GetTransparentColour() { return transparentColour; }
uint32_t cSurfaceImplementation::GetTransparentPixel() { return transparentPixel; }
void cSurfaceImplementation::SetTransparencyOff(BOOL) {}

void cSurfaceImplementation::OnBecomeDisplay() {}
int cSurfaceImplementation::DriverReserved7(int, int) { return 0; }
int cSurfaceImplementation::DriverReserved8() { return 0; }
int cSurfaceImplementation::DriverReserved9() { return 0; }
int cSurfaceImplementation::DriverReserved10() { return 0; }
void cSurfaceImplementation::DriverReserved11() {}
void cSurfaceImplementation::DriverReserved12() {}
void cSurfaceImplementation::DriverReserved13() {}
void cSurfaceImplementation::DriverReserved14() {}
// Returns this object itself, without taking a reference.
cSurfaceImplementation* cSurfaceImplementation::GetSharedInstance() { return this; }
void cSurfaceImplementation::DriverReserved15(int) {}
void cSurfaceImplementation::DriverReserved16(float) {}
BOOL cSurfaceImplementation::SupportsLines() { return 0; }
BOOL cSurfaceImplementation::DrawLineDriver(int, int, int, int, int, OrvColour) { return 0; }
BOOL cSurfaceImplementation::SupportsBlitDriver() { return 0; }
BOOL cSurfaceImplementation::BlitDriver(int, int, int, int, int, int, int, int, int, int, int) { return 0; }
BOOL cSurfaceImplementation::SupportsStretchDriver() { return 0; }
BOOL cSurfaceImplementation::StretchDriver(int, int, int, int, int, int, int, int, int, int, int, int, int) {
    return 0;
}
BOOL cSurfaceImplementation::BlitExDriver(int, int, int, int, int, int, int, int, int, int, int, int, int, int, int) {
    return ORV_REFUSE(kBlit, "BlitEx: only driver surfaces carry out fractional blits");
}

BOOL cSurfaceImplementation::CopyFromDriver(cSurfaceImplementation*) { return 0; }
void cSurfaceImplementation::AttachEffect(CEffectEx*) {}
void cSurfaceImplementation::DetachEffect(CEffectEx*) {}
int cSurfaceImplementation::SetEffectSurface(CEffectEx*, int, int) { return 0; }
void cSurfaceImplementation::EffectParameterChanged(CEffectEx*, int) {}
void cSurfaceImplementation::OnDisplaySurfaceChanged(int, cSurfaceObject*, cSurfaceObject*) {}
void cSurfaceImplementation::OnObjectDestroyed(int, cSurfaceObject*, int) {}

// Copies the prototype's format, transparency and palette but none of its pixels, alpha or flags.
// The size and pitch are not checked and the result is always 1, so callers must validate them
// first.
BOOL cSurfaceImplementation::InitFromPrototype(const cSurfaceImplementation* prototype, int w, int h, int newPitch) {
    width = w;
    height = h;
    clipLeft = clipTop = 0;
    clipRight = w;
    clipBottom = h;
    depth = prototype->depth;
    formatIndex = prototype->formatIndex;
    transparentColour = prototype->transparentColour;
    transparentPixel = prototype->transparentPixel;
    bytesPerPixel = prototype->bytesPerPixel;
    bottomUp = prototype->bottomUp;
    routines = prototype->routines;
    pitch = newPitch;
    // Bottom-up rows step backwards: a pitch of 12 gives -12, so firstRow must later point at the
    // last stored row for row y to be found at firstRow + y * rowStep.
    rowStep = bottomUp ? -newPitch : newPitch;
    // The pointers are dropped, not freed; a class that owns its pixels must free them before
    // calling this.
    pixelBase = firstRow = nullptr;
    FreeAlphaBuffer();
    alphaPitch = alphaRowStep = 0;
    PaletteObject* old = palette;
    // The new reference is taken before the old one is released, so the palette survives even when
    // the prototype is this same object.
    palette = prototype->palette ? AddRefPalette(prototype->palette) : nullptr;
    ReleasePalette(old);
    return 1;
}

BOOL cSurfaceImplementation::GetInfo(int* w, int* h, int* d) {
    if (w) *w = width;
    if (h) *h = height;
    if (d) *d = depth;
    return 1;
}
