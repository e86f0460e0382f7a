// cDIBSectionSurface and cDIBDCSurface: GDI DIB sections, rows stored bottom-up.
#include <string.h>

#include "surface/gdi_surfaces.h"
#include "surface/prototype_registry.h"
#include "surface/surface_destroy.h"
#include "surface/surface_size.h"

namespace {

// A BITMAPINFO with room for 256 colour-table entries or three masks.
struct SectionInfo {
    // CreateDIBSection reads this structure through a BITMAPINFO pointer, so the header must come
    // first with the table or masks directly behind it.
    BITMAPINFOHEADER header;
    union {
        RGBQUAD colours[256];
        DWORD masks[3];
        WORD indices[256];
    };
};

// Makes a memory context that fits the window's display, or the screen's when window is null. The
// borrowed reference context goes back at once; the caller deletes the result with DeleteDC and
// must expect null.
HDC CompatibleContext(HWND window) {
    HDC reference = ::GetDC(window);
    HDC made = CreateCompatibleDC(reference);
    ::ReleaseDC(window, reference);
    return made;
}

}  // namespace

cDIBSectionSurface::~cDIBSectionSurface() {
    // GDI does not delete a bitmap that is still selected into a context. So the previous bitmap
    // goes back first, then the context is deleted, and the section's bitmap last.
    if (memoryContext) {
        if (previousBitmap) SelectObject(memoryContext, previousBitmap);
        DeleteDC(memoryContext);
    }
    if (bitmap) DeleteObject(bitmap);
}

cSurfaceImplementation* cDIBSectionSurface::DeletingDestructor(unsigned flags) {
    return orv::DestroySurface(this, flags);
}

BOOL cDIBSectionSurface::InitPrototype(int d) {
    if (!cSurfaceImplementation::InitPrototype(d)) return 0;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biPlanes = 1;
    // Depth 15 is stored in 16-bit words. GDI takes such words as 5-5-5 under BI_RGB, so only
    // depth 16 needs BI_BITFIELDS and the masks that MakeSection supplies.
    header.biBitCount = static_cast<WORD>(d == 15 ? 16 : d);
    header.biCompression = d == 16 ? BI_BITFIELDS : BI_RGB;
    bottomUp = -1;
    return 1;
}

// Fills made with this surface's format at a new size. On false, made may be partly set up, and
// the caller must release it.
bool cDIBSectionSurface::MakeSection(cDIBSectionSurface* made, int w, int h, bool keepContext) {
    int32_t rowBytes;
    int64_t total;
    // Row length and total are bounded before any field is set or any GDI object made.
    if (!orv::PaddedPitch(w, header.biBitCount, &rowBytes) || !orv::PixelBytes(rowBytes, h, 0, &total)) return false;
    made->InitFromPrototype(this, w, h, rowBytes);
    made->window = window;
    made->header = header;
    made->header.biWidth = w;
    // A positive height makes GDI store the bottom row first, in agreement with bottomUp.
    made->header.biHeight = h;
    made->header.biSizeImage = static_cast<DWORD>(total);

    SectionInfo info = {};
    info.header = made->header;
    UINT usage = DIB_RGB_COLORS;
    if (depth == 16) {
        // Five bits of red, six of green and five of blue, from the top of the word down.
        info.masks[0] = 0xF800;
        info.masks[1] = 0x07E0;
        info.masks[2] = 0x001F;
    } else if (depth <= 8) {
        if (palette) {
            // Entries beyond the palette's count stay black, because info starts zeroed.
            for (int i = 0; i < palette->count; ++i)
                info.colours[i] =
                    RGBQUAD{palette->entries[i].peBlue, palette->entries[i].peGreen, palette->entries[i].peRed, 0};
        } else {
            // Without a palette the table holds indices instead of colours, each entry naming
            // itself. DIB_PAL_COLORS tells GDI to look them up in the palette of the context.
            for (int i = 0; i < 256; ++i) info.indices[i] = static_cast<WORD>(i);
            usage = DIB_PAL_COLORS;
        }
    }
    HDC context = CompatibleContext(window);
    if (!context) return false;
    void* bits = nullptr;
    // With no file mapping given, the system allocates the pixel memory, and it is freed with the
    // bitmap.
    made->bitmap = CreateDIBSection(context, reinterpret_cast<BITMAPINFO*>(&info), usage, &bits, nullptr, 0);
    // Only the context is deleted here. A bitmap that was made already belongs to made and goes
    // with it in the destructor.
    if (!made->bitmap || !bits) {
        DeleteDC(context);
        return false;
    }
    made->pixelBase = static_cast<uint8_t*>(bits);
    // The top row lies last in memory: with rows of 12 bytes and a height of 3 it starts at
    // pixelBase + 24.
    made->firstRow = made->pixelBase + static_cast<int64_t>(rowBytes) * (h - 1);
    // A kept context passes to made, along with the bitmap that must be selected back before it is
    // deleted. Otherwise GetDC makes a context when one is needed.
    if (keepContext) {
        made->memoryContext = context;
        made->previousBitmap = SelectObject(context, made->bitmap);
    } else {
        DeleteDC(context);
    }
    return true;
}

// Shared by both section classes, with T as the class to create. Release on failure lets the
// destructor clean up whatever MakeSection had finished.
template <class T>
cSurfaceImplementation* cDIBSectionSurface::MakeSimilar(int w, int h, bool keepContext) {
    T* made = new (std::nothrow) T();
    if (!made) return nullptr;
    if (!MakeSection(made, w, h, keepContext)) {
        made->Release();
        return nullptr;
    }
    // Without a kept context this waits, since the colour table can be set only through a context;
    // GetDC does it then.
    if (keepContext) made->LoadColourTable();
    return made;
}

cSurfaceImplementation* cDIBSectionSurface::CreateSimilar(int w, int h) {
    return MakeSimilar<cDIBSectionSurface>(w, h, false);
}

int cDIBSectionSurface::GetType() { return SURFACE_TYPE_DIBSECTION; }

void cDIBSectionSurface::SetOrigin(int x, int y) {
    originX = x;
    originY = y;
    // A live context is moved at once. One made later gets the stored origin in GetDC.
    if (memoryContext) SetWindowOrgEx(memoryContext, x, y, nullptr);
}

uint32_t cDIBSectionSurface::GetOrigin() { return orv::PackOrigin(originX, originY); }
BOOL cDIBSectionSurface::UsesDeviceOrigin() { return 1; }

void cDIBSectionSurface::LoadColourTable() {
    // SetDIBColorTable changes the section selected into the context, so without a context there
    // is nothing to set yet.
    if (!memoryContext || depth > 8 || !palette) return;
    RGBQUAD colours[256];
    for (int i = 0; i < palette->count; ++i)
        colours[i] = RGBQUAD{palette->entries[i].peBlue, palette->entries[i].peGreen, palette->entries[i].peRed, 0};
    SetDIBColorTable(memoryContext, 0, palette->count, colours);
}

// The first call makes the context and further calls share it. The count rises only on success, so
// a null result must not be paired with ReleaseDC.
HDC cDIBSectionSurface::GetDC() {
    if (!bitmap) return nullptr;
    if (!memoryContext) {
        memoryContext = CompatibleContext(window);
        if (!memoryContext) return nullptr;
        // The bitmap must be selected before LoadColourTable runs, or the table would not reach
        // it.
        previousBitmap = SelectObject(memoryContext, bitmap);
        LoadColourTable();
        SetWindowOrgEx(memoryContext, originX, originY, nullptr);
    }
    ++contextNesting;
    return memoryContext;
}

void cDIBSectionSurface::ReleaseDC(HDC) {
    // A call without a matching GetDC is ignored. With a count of 2 the first release only lowers
    // it to 1; the second one deletes the context.
    if (contextNesting <= 0 || --contextNesting > 0 || !memoryContext) return;
    // Taking the bitmap out frees it for another context, as GDI lets a bitmap be selected into
    // only one at a time.
    SelectObject(memoryContext, previousBitmap);
    DeleteDC(memoryContext);
    memoryContext = nullptr;
    previousBitmap = nullptr;
}

// The destination position is in pixels; the own context takes it as logical, shifted by the origin.
// The source position is the given context's own, logical.
BOOL cDIBSectionSurface::BlitFromDC(int x, int y, HDC source, int sx, int sy, int w, int h, int, int, int) {
    HDC own = GetDC();
    if (!own) return 0;
    // With an origin of 10, pixel 5 is passed as 15, and the context subtracts the 10 again.
    BOOL ok = BitBlt(own, x + originX, y + originY, w, h, source, sx, sy, SRCCOPY);
    ReleaseDC(own);
    return ok;
}

BOOL cDIBSectionSurface::StretchFromDC(int x, int y, int w, int h, HDC source, int sx, int sy, int sw, int sh, int, int,
                                       int) {
    HDC own = GetDC();
    if (!own) return 0;
    // Only the position is shifted; the window origin does not affect width and height.
    BOOL ok = StretchBlt(own, x + originX, y + originY, w, h, source, sx, sy, sw, sh, SRCCOPY);
    ReleaseDC(own);
    return ok;
}

BOOL cDIBSectionSurface::Blit(cSurfaceImplementation* destination, int dx, int dy, int sx, int sy, int w, int h,
                              int mode, uint32_t effect, uint32_t param, uint32_t flags) {
    // Memory destinations, and null, go to the base class. GDI is used only where the destination
    // is device-only.
    if (!destination || !destination->IsDeviceOnly())
        return cSurfaceImplementation::Blit(destination, dx, dy, sx, sy, w, h, mode, effect, param, flags);
    HDC target = destination->GetDC();
    HDC own = GetDC();
    BOOL ok = 0;
    if (target && own) {
        int ox, oy;
        // The destination's origin is added for its context, just as this surface's own origin is
        // added to the source position.
        orv::DeviceOrigin(destination, &ox, &oy);
        dx += ox;
        dy += oy;
        ok = BitBlt(target, dx, dy, w, h, own, sx + originX, sy + originY, SRCCOPY);
    }
    // Each context is released only if it was obtained, so one failing leaves the other balanced.
    if (own) ReleaseDC(own);
    if (target) destination->ReleaseDC(target);
    return ok;
}

BOOL cDIBSectionSurface::Stretch(cSurfaceImplementation* destination, int dx, int dy, int dw, int dh, int sx, int sy,
                                 int sw, int sh, int mode, uint32_t effect, uint32_t param, uint32_t flags) {
    if (!destination || !destination->IsDeviceOnly())
        return cSurfaceImplementation::Stretch(destination, dx, dy, dw, dh, sx, sy, sw, sh, mode, effect, param, flags);
    // GDI's reduction drops rows and columns; a reduction in both directions is resampled first.
    if (dw < sw && dh < sh) {
        // Reducing 200 x 100 to 100 x 50 goes through a 100 x 50 surface in memory. Reducing it to
        // 100 x 100 shrinks one direction only and goes straight to StretchBlt.
        cSurfaceImplementation* reduced = CreateSimilar(dw, dh);
        if (!reduced) return 0;
        // Mode and effect are applied in the memory step, so the second step is a plain copy at
        // equal size.
        BOOL ok = cSurfaceImplementation::Stretch(reduced, 0, 0, dw, dh, sx, sy, sw, sh, mode, effect, param, flags) &&
                  reduced->Blit(destination, dx, dy, 0, 0, dw, dh, 0, 0, 0, 0);
        reduced->Release();
        return ok;
    }
    HDC target = destination->GetDC();
    HDC own = GetDC();
    BOOL ok = 0;
    if (target && own) {
        int ox, oy;
        orv::DeviceOrigin(destination, &ox, &oy);
        dx += ox;
        dy += oy;
        ok = StretchBlt(target, dx, dy, dw, dh, own, sx + originX, sy + originY, sw, sh, SRCCOPY);
    }
    if (own) ReleaseDC(own);
    if (target) destination->ReleaseDC(target);
    return ok;
}

BOOL cDIBSectionSurface::SetPalette(PaletteObject* fresh, BOOL remap) {
    if (!cSurfaceImplementation::SetPalette(fresh, remap)) return 0;
    // The base class has stored the new palette by now. If no context exists, the next GetDC loads
    // the table.
    LoadColourTable();
    return 1;
}

BOOL cDIBSectionSurface::SetWindow(HWND w) {
    // Used for contexts made from now on and passed to similar surfaces; a context that already
    // exists stays.
    window = w;
    return 1;
}

cSurfaceImplementation* cDIBDCSurface::DeletingDestructor(unsigned flags) { return orv::DestroySurface(this, flags); }

// The memory context stays for the surface's whole life, with the bitmap selected.
cSurfaceImplementation* cDIBDCSurface::CreateSimilar(int w, int h) { return MakeSimilar<cDIBDCSurface>(w, h, true); }

int cDIBDCSurface::GetType() { return SURFACE_TYPE_DIBDC; }

// No counting is needed: MakeSimilar kept the context, and the inherited destructor deletes it.
HDC cDIBDCSurface::GetDC() { return memoryContext; }
void cDIBDCSurface::ReleaseDC(HDC) {}

namespace orv {

void CreateGdiPrototypes(PrototypeRegistry& r) {
    // Both kinds get the same depth at the same index.
    for (int i = 0; i < ORV_FORMAT_COUNT; ++i) {
        FillPrototype<cDIBDCSurface>(r.dibContext[i], kPrototypeDepths[i]);
        FillPrototype<cDIBSectionSurface>(r.dibSection[i], kPrototypeDepths[i]);
    }
}

}  // namespace orv
