// cSurfaceObject: surfaces over device contexts and palettes from GDI handles.
#include <stdlib.h>

#include <new>

#include "surface/gdi_surfaces.h"
#include "surface/surface_classes.h"

namespace {

// Surfaces are built here over a device context or a window, and palettes are read from GDI
// handles. Both creators empty the object and reset status before Adopt runs. Adopt stores the new
// surface only if it obtained a device context; otherwise it releases it and leaves the object
// empty with an error status.
cSurfaceImplementation* Adopt(cSurfaceObject* s, cDCSurface* made) {
    if (made && !made->deviceContext) {
        made->Release();
        made = nullptr;
    }
    if (!made) {
        s->status = SURFACE_ERR_NOMEM;
        return nullptr;
    }
    s->implementation = made;
    return made;
}

}  // namespace

cSurfaceImplementation* cSurfaceObject::CreateFromDC(HDC dc) {
    ReleaseImplementation();
    status = SURFACE_OK;
    return Adopt(this, new (std::nothrow) cDCSurface(dc));
}

cSurfaceImplementation* cSurfaceObject::CreateForWindow(HWND window, BOOL wholeWindow) {
    ReleaseImplementation();
    status = SURFACE_OK;
    return Adopt(this, new (std::nothrow) cDCSurface(window, wholeWindow));
}

BOOL cSurfaceObject::SetPaletteFromHandle(HPALETTE handle, BOOL remap) {
    // LOGPALETTE already contains one entry, so 255 more make 256. Zeroing leaves entries that GDI
    // does not fill black.
    auto* description = static_cast<LOGPALETTE*>(calloc(1, sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY)));
    if (!description) {
        status = SURFACE_ERR_NOMEM;
        return 0;
    }
    description->palVersion = 0x300;
    description->palNumEntries = 256;
    ::GetPaletteEntries(handle, 0, 256, description->palPalEntry);
    BOOL ok = SetLogPalette(description, remap);
    free(description);
    return ok;
}
