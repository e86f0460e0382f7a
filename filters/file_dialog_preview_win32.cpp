// The dialogs' preview: reading the selected image, and painting it through a surface of the
// area's size that is copied to the window in one piece.
#include "filters/file_dialog_preview.h"

#include "filters/image_surface_io.h"
#include "filters/preview_fit.h"
#include "orvane/palette.h"
#include "orvane/stretch.h"

namespace orv::filters {

namespace {

cSurfaceObject* Prototype(int depth, int kind) {
    cSurfaceObject* prototype = nullptr;
    cSurfaceObject::GetSurfacePrototype(&prototype, depth, kind, 0);
    return prototype;
}

// GetSysColor returns 0x00BBGGRR; the mask keeps the three colour bytes and clears the top one.
OrvColour SystemColour(int index) { return static_cast<OrvColour>(GetSysColor(index)) & 0xFFFFFF; }

// The palette a display of 8 bits or less shows the preview with, selected and realised for
// the scope; a halftone one (deleted afterwards) for images without a palette.
class DisplayPalette {
public:
    // A display of more than 8 bits, say 24 bits on one plane, returns at once with made_ and
    // previous_ still null, so the destructor then does nothing.
    DisplayPalette(HDC dc, cSurfaceObject* preview) : dc_(dc) {
        if (GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES) > 8) return;
        HPALETTE palette = preview->GetDepth() == 8 ? GetPaletteHandle(preview->GetPalette()) : nullptr;
        // made_ is set only here, so the destructor deletes the halftone palette but never the
        // handle that came from the preview's own palette.
        if (!palette) palette = made_ = CreateHalftonePalette(dc);
        if (!palette) return;
        previous_ = SelectPalette(dc, palette, FALSE);
        RealizePalette(dc);
    }
    ~DisplayPalette() {
        // The old palette goes back first, because GDI must not be asked to delete a palette still
        // selected into a DC.
        if (previous_) {
            SelectPalette(dc_, previous_, FALSE);
            RealizePalette(dc_);
        }
        if (made_) DeleteObject(made_);
    }
    DisplayPalette(const DisplayPalette&) = delete;
    DisplayPalette& operator=(const DisplayPalette&) = delete;

private:
    HDC dc_;
    HPALETTE made_ = nullptr;
    HPALETTE previous_ = nullptr;
};

void PaintEmpty(HDC dc, const RECT& area) {
    RECT r = area;
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
}

}  // namespace

cSurfaceObject* ReadPreview(CImageFilter* context) {
    const int w = context->GetWidth(), h = context->GetHeight(), d = context->GetDepth();
    // The product is formed in 64 bits: 65536 x 65536 would wrap to 0 in an int and pass. 4096 x
    // 4096 is exactly the limit and is still read.
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > kMaxPreviewPixels) return nullptr;
    cSurfaceObject* preview = cSurfaceObject::NewSurface();
    if (!preview) return nullptr;
    // Images of 1 or 4 bits are read as 8. The depth is checked again after Create, since the rows
    // are read at the surface's actual depth.
    bool ok = preview->Create(w, h, Prototype(d < 8 ? 8 : d, SURFACE_KIND_MEMORY)) != nullptr &&
              preview->GetDepth() == (d < 8 ? 8 : d);
    const LOGPALETTE* palette = nullptr;
    // Declared outside the block below because the palette obtained with it is used again by
    // ReadImage.
    LogPalette256 copy;
    if (ok && preview->GetDepth() <= 8) {
        palette = ClampPalette(context->GetPalette(), &copy);
        if (palette) preview->SetLogPalette(palette, FALSE);
    }
    uint8_t* pixels = ok ? preview->Lock() : nullptr;
    if (pixels) {
        ok = context->ReadImage(pixels, w, h, preview->GetRowStep(), preview->GetDepth(), palette, nullptr, 0) == 0;
        // Unlocked before ok is looked at, so a failed read also releases the pixels before the
        // surface is deleted.
        preview->Unlock(pixels);
    } else {
        ok = false;
    }
    if (!ok) {
        cSurfaceObject::DeleteSurface(preview);
        return nullptr;
    }
    return preview;
}

void PaintPreview(HDC dc, const RECT& area, cSurfaceObject* preview) {
    const int w = area.right - area.left, h = area.bottom - area.top;
    if (w <= 0 || h <= 0) return;
    cSurfaceObject panel;
    if (!preview || !panel.Create(w, h, Prototype(24, SURFACE_KIND_DIBSECTION))) {
        PaintEmpty(dc, area);
        return;
    }
    // Lives to the end of the function, so the palette is still selected during the final BitBlt.
    DisplayPalette shown(dc, preview);
    panel.FillColour(SystemColour(COLOR_BTNFACE));
    // The frame takes one pixel on each side: a 100 x 80 area leaves 98 x 78, and the 1 + below
    // steps over the left and top lines.
    const PreviewPlace place = FitPreview(preview->GetWidth(), preview->GetHeight(), w - 2, h - 2);
    if (place.width == preview->GetWidth() && place.height == preview->GetHeight())
        preview->Blit(&panel, 1 + place.x, 1 + place.y, BLIT_OPAQUE, 0, 0, 0);
    else if (place.width > 0)
        preview->Stretch(&panel, 1 + place.x, 1 + place.y, place.width, place.height, BLIT_OPAQUE, 0, 0,
                         STRETCH_RESAMPLE);
    const OrvColour light = SystemColour(COLOR_BTNHIGHLIGHT), dark = SystemColour(COLOR_BTNSHADOW);
    // Drawn after the image, and dark after light, so the top right and bottom left corners end up
    // dark.
    panel.FillRect(0, 0, w, 1, light);
    panel.FillRect(0, 0, 1, h, light);
    panel.FillRect(0, h - 1, w, 1, dark);
    panel.FillRect(w - 1, 0, 1, h, dark);
    HDC source = panel.GetDC();
    if (!source) {
        PaintEmpty(dc, area);
        return;
    }
    BitBlt(dc, area.left, area.top, w, h, source, 0, 0, SRCCOPY);
    panel.ReleaseDC(source);
}

}  // namespace orv::filters
