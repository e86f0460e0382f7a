// cDCSurface: drawing straight onto a window's or the screen's device context.
#include <new>

#include "surface/gdi_surfaces.h"
#include "surface/surface_destroy.h"

// A context passed in is borrowed and stays the caller's to release. Only the screen context
// fetched for a null argument is marked as owned.
cDCSurface::cDCSurface(HDC dc) {
    if (dc) {
        deviceContext = dc;
    } else {
        deviceContext = ::GetDC(nullptr);
        ownsContext = deviceContext != nullptr;
    }
    MeasureContext();
}

cDCSurface::cDCSurface(HWND w, BOOL wholeWindow) {
    window = w;
    deviceContext = wholeWindow ? ::GetWindowDC(w) : ::GetDC(w);
    ownsContext = deviceContext != nullptr;
    MeasureContext();
}

// The surface reports the context's format and the size of what it draws on.
void cDCSurface::MeasureContext() {
    if (!deviceContext) return;
    int bits = GetDeviceCaps(deviceContext, BITSPIXEL) * GetDeviceCaps(deviceContext, PLANES);
    // Rounds the bit count up to a surface depth: 1 plane of 4 bits reports 8, and 1 plane of 15
    // bits reports 16.
    SetFormat(bits <= 8 ? 8 : bits <= 16 ? 16 : bits <= 24 ? 24 : 32);
    RECT r = {0, 0, 0, 0};
    if (window) {
        GetClientRect(window, &r);
    } else {
        // Without a window to measure, the size is the full resolution of the device behind the
        // context.
        r.right = GetDeviceCaps(deviceContext, HORZRES);
        r.bottom = GetDeviceCaps(deviceContext, VERTRES);
    }
    width = r.right - r.left;
    height = r.bottom - r.top;
    clipRight = width;
    clipBottom = height;
}

cDCSurface::~cDCSurface() {
    // GDI wants a context released with the window it was fetched for, so window must not change
    // while the surface lives. A null window stands for the screen.
    if (ownsContext && deviceContext) ::ReleaseDC(window, deviceContext);
}

cSurfaceImplementation* cDCSurface::DeletingDestructor(unsigned flags) { return orv::DestroySurface(this, flags); }
// A device context cannot be duplicated as a surface, so callers must expect null here;
// CropToContent, for one, then returns 0.
cSurfaceImplementation* cDCSurface::CreateSimilar(int, int) { return nullptr; }

BOOL cDCSurface::InitPrototype(int d) {
    SetFormat(d);
    return 1;
}

int cDCSurface::GetType() { return SURFACE_TYPE_DC; }

void cDCSurface::SetOrigin(int x, int y) {
    originX = x;
    originY = y;
    // The members are kept even without a context, because GetOrigin answers from them and every
    // coordinate conversion below uses them. They must match the context's window origin.
    if (deviceContext) SetWindowOrgEx(deviceContext, x, y, nullptr);
}

uint32_t cDCSurface::GetOrigin() { return orv::PackOrigin(originX, originY); }
BOOL cDCSurface::UsesDeviceOrigin() { return 1; }
BOOL cDCSurface::IsDeviceOnly() { return 1; }
HDC cDCSurface::GetDC() { return deviceContext; }
// GetDC hands out the context the surface itself goes on using, so there is nothing to give back.
// Releasing it here would break the next drawing call.
void cDCSurface::ReleaseDC(HDC) {}

// Operations take pixel coordinates, while GDI takes logical ones, which the window origin set by
// SetOrigin shifts: the origin is added on the way to GDI and taken off on the way back.
void cDCSurface::GetClipRect(int* x, int* y, int* w, int* h) {
    // With no context the answer stays this box of 32767 by 32767.
    RECT box = {0, 0, 32767, 32767};
    if (deviceContext) {
        RECT got;
        int kind = GetClipBox(deviceContext, &got);
        if (kind == SIMPLEREGION || kind == COMPLEXREGION) {
            box = got;
            // With the origin at (10, 20), a GDI box starting at (10, 20) is reported as starting
            // at (0, 0). Width and height are not affected.
            OffsetRect(&box, -originX, -originY);
        }
    }
    if (x) *x = box.left;
    if (y) *y = box.top;
    if (w) *w = box.right - box.left;
    if (h) *h = box.bottom - box.top;
}

void cDCSurface::SetClipRect(int x, int y, int w, int h) {
    // Intersects with the region already in the context, so successive calls can only narrow the
    // clip area.
    if (deviceContext) IntersectClipRect(deviceContext, x + originX, y + originY, x + originX + w, y + originY + h);
}

void cDCSurface::ResetClipRect() {}

void cDCSurface::SetPixelIndex(int x, int y, uint32_t value) {
    // PALETTEINDEX makes GDI look the colour up in the palette selected into the context. Only the
    // low byte counts, so 0x101 picks entry 1.
    if (deviceContext) ::SetPixel(deviceContext, x + originX, y + originY, PALETTEINDEX(value & 0xFF));
}

void cDCSurface::SetPixel(int x, int y, OrvColour colour) {
    // With the origin at (10, 20), pixel (5, 5) goes to GDI as (15, 25), which the default mapping
    // mode turns back into device position (5, 5).
    if (deviceContext) ::SetPixel(deviceContext, x + originX, y + originY, colour);
}

BOOL cDCSurface::GetPixelValue(int, int, uint32_t*) { return 0; }
BOOL cDCSurface::GetPixel(int, int, OrvColour*) { return 0; }

BOOL cDCSurface::BlitFromDC(int x, int y, HDC source, int sx, int sy, int w, int h, int, int, int) {
    // Only the destination gets this surface's origin. The source position must already be in the
    // logical coordinates of the source context, as Blit below passes it.
    return deviceContext && BitBlt(deviceContext, x + originX, y + originY, w, h, source, sx, sy, SRCCOPY);
}

BOOL cDCSurface::Blit(cSurfaceImplementation* destination, int dx, int dy, int sx, int sy, int w, int h, int, uint32_t,
                      uint32_t, uint32_t) {
    if (!destination || !deviceContext) return 0;
    // A destination with pixels of its own pulls them from this context through BlitFromDC and
    // applies its own origin, if it has one. A device-only destination is drawn on directly,
    // through its context.
    if (!destination->IsDeviceOnly())
        return destination->BlitFromDC(dx, dy, deviceContext, sx + originX, sy + originY, w, h, 0, 0, 0);
    HDC target = destination->GetDC();
    if (!target) return 0;
    int ox, oy;
    // This path bypasses the destination's BlitFromDC, so the destination's origin has to be added
    // here. The source position takes this surface's origin instead; the two may differ.
    orv::DeviceOrigin(destination, &ox, &oy);
    dx += ox;
    dy += oy;
    BOOL ok = BitBlt(target, dx, dy, w, h, deviceContext, sx + originX, sy + originY, SRCCOPY);
    // Pairs with the GetDC above on every path that obtained a context, whatever BitBlt returned.
    destination->ReleaseDC(target);
    return ok;
}

BOOL cDCSurface::StretchFromDC(int x, int y, int w, int h, HDC source, int sx, int sy, int sw, int sh, int, int, int) {
    return deviceContext && StretchBlt(deviceContext, x + originX, y + originY, w, h, source, sx, sy, sw, sh, SRCCOPY);
}

BOOL cDCSurface::Stretch(cSurfaceImplementation* destination, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                         int sh, int, uint32_t, uint32_t, uint32_t) {
    if (!destination || !deviceContext) return 0;
    // Same split as in Blit. Origins shift positions only, so the four extents are passed on
    // unchanged.
    if (!destination->IsDeviceOnly())
        return destination->StretchFromDC(dx, dy, dw, dh, deviceContext, sx + originX, sy + originY, sw, sh, 0, 0, 0);
    HDC target = destination->GetDC();
    if (!target) return 0;
    int ox, oy;
    orv::DeviceOrigin(destination, &ox, &oy);
    dx += ox;
    dy += oy;
    BOOL ok = StretchBlt(target, dx, dy, dw, dh, deviceContext, sx + originX, sy + originY, sw, sh, SRCCOPY);
    destination->ReleaseDC(target);
    return ok;
}

// From here on, drawing operations report failure or zero and leave the context untouched, so
// callers must check the result.
BOOL cDCSurface::BlitMix(cSurfaceImplementation*, int, int, int, int, int, int, int, BlitMixFunction, uint32_t) { return 0; }
BOOL cDCSurface::FlipHorizontal(int, int, int, int) { return 0; }
BOOL cDCSurface::FlipVertical(int, int, int, int) { return 0; }
BOOL cDCSurface::FillRectIndex(int, int, int, int, uint32_t) { return 0; }
BOOL cDCSurface::FillRect(int, int, int, int, OrvColour) { return 0; }
int cDCSurface::TextOutW(const OrvChar16*, int, int, int, UINT, const RECT*, OrvColour, HFONT, int, uint32_t, uint32_t,
                         uint32_t) {
    return 0;
}
int cDCSurface::TextOutA(const char*, int, int, int, UINT, const RECT*, OrvColour, HFONT, int, uint32_t, uint32_t,
                         uint32_t) {
    return 0;
}
int cDCSurface::DrawTextW(const OrvChar16*, int, RECT*, UINT, OrvColour, HFONT, int, uint32_t, uint32_t, uint32_t, int,
                          int, int) {
    return 0;
}
int cDCSurface::DrawTextA(const char*, int, RECT*, UINT, OrvColour, HFONT, int, uint32_t, uint32_t, uint32_t, int, int,
                          int) {
    return 0;
}
BOOL cDCSurface::ReplaceColour(OrvColour, OrvColour) { return 0; }
BOOL cDCSurface::SetLogPalette(const LOGPALETTE*, BOOL) { return 0; }
int cDCSurface::GetLogPalette(LOGPALETTE*) { return 0; }
int cDCSurface::ExtraOperation(int, int, int, int) { return 0; }

// Never destroyed, like the error surface and the prototypes.
cDCSurface* orv::WindowContextClass() {
    // The object is built in raw static bytes, so no destructor is registered to run at exit. The
    // local static pointer makes the construction happen once, on the first call.
    alignas(cDCSurface) static unsigned char storage[sizeof(cDCSurface)];
    static cDCSurface* instance = new (storage) cDCSurface();
    return instance;
}
