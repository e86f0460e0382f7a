// cSurfaceObject: lending the implementation's device context, with the surface clip applied.
#include <windows.h>

#include "orvane/surface.h"

HDC cSurfaceObject::GetDC() { return implementation->GetDC(); }

void cSurfaceObject::ReleaseDC(HDC dc) { implementation->ReleaseDC(dc); }

HRGN cSurfaceObject::ClipDeviceContext(HDC dc) {
    if (!dc) return nullptr;
    HRGN previous = CreateRectRgn(0, 0, 0, 0);
    if (previous && GetClipRgn(dc, previous) != 1) {
        DeleteObject(previous);
        previous = nullptr;
    }
    // The implementation's clip is in pixels; the context takes logical coordinates.
    int x = 0, y = 0, w = 0, h = 0;
    implementation->GetClipRect(&x, &y, &w, &h);
    x += originX;
    y += originY;
    IntersectClipRect(dc, x, y, x + w, y + h);
    return previous;
}

int cSurfaceObject::RestoreDeviceClip(HDC dc, HRGN region) {
    int result = SelectClipRgn(dc, region);
    if (region) DeleteObject(region);
    return result;
}
