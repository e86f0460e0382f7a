// Loading images into surfaces from streams, and reading and writing animation frames.
#include "filters/image_surface_io.h"

#include <string.h>

namespace orv::filters {

namespace {

constexpr OrvColour kTransparencyOff = 0xFFFFFFFFu;

cSurfaceObject* PrototypeFor(int depth, int kind, int driver) {
    cSurfaceObject* prototype = nullptr;
    cSurfaceObject::GetSurfacePrototype(&prototype, depth, kind, driver);
    return prototype;
}

void RestoreTransparency(cSurfaceObject* surface, int flags, OrvColour transparent) {
    surface->SetTransparentColour(transparent);
    if (flags & LOAD_NO_TRANSPARENCY) surface->SetTransparentColour(kTransparencyOff);
}

// Driver kinds whose pixels cannot be written directly.
bool NeedsMemoryDetour(cSurfaceObject* surface) {
    int kind = surface->GetSurfaceKind();
    return kind == SURFACE_KIND_DRIVER_BUFFER || kind == SURFACE_KIND_DRIVER_COPY_TARGET ||
           kind == SURFACE_KIND_DRIVER_IMAGE;
}

const LOGPALETTE* SurfacePalette(cSurfaceObject* surface) {
    return reinterpret_cast<const LOGPALETTE*>(surface->GetPalette());
}

// The transparent colour after a load: the file's, else (when asked) the top-left pixel's.
OrvColour ChooseTransparency(CImageFilter* context, cSurfaceObject* surface, int flags, OrvColour previous) {
    int fromFile = 0;
    if (context->GetTransparentColor(&fromFile)) return static_cast<OrvColour>(fromFile);
    if (flags & LOAD_TRANSPARENT_TOPLEFT) {
        // The image's top-left pixel, in pixel coordinates: the surface's origin plays no part.
        // Its colour at 8 bits too: an 8-bit surface looks every transparent colour up in its
        // palette and would take an index value for a dark red.
        OrvColour colour = 0;
        if (surface->implementation->GetPixel(0, 0, &colour)) return colour;
    }
    return previous;
}

int PaletteArgument(cSurfaceObject* surface) {
    const LOGPALETTE* palette = surface->GetDepth() == 8 ? SurfacePalette(surface) : nullptr;
    return static_cast<int>(reinterpret_cast<intptr_t>(palette));
}

}  // namespace

const LOGPALETTE* ClampPalette(const LOGPALETTE* palette, LogPalette256* room) {
    if (!palette) return nullptr;
    int n = palette->palNumEntries > 256 ? 256 : palette->palNumEntries;
    room->palVersion = palette->palVersion;
    room->palNumEntries = static_cast<WORD>(n);
    memcpy(room->palPalEntry, palette->palPalEntry, static_cast<size_t>(n) * sizeof(PALETTEENTRY));
    return room->AsLogPalette();
}

bool ShapeSurface(CImageFilter* context, cSurfaceObject* surface, int flags, bool restore, OrvColour transparent,
                  SurfaceReadPlan* plan) {
    const int w = context->GetWidth(), h = context->GetHeight(), d = context->GetDepth();
    if (surface->GetDepth() != d && !(flags & LOAD_KEEP_DEPTH)) {
        cSurfaceObject* prototype = PrototypeFor(d < 8 ? 8 : d, surface->GetSurfaceKind(), surface->GetDriverCode());
        if (!surface->Create(w, h, prototype)) return false;
        if (restore) RestoreTransparency(surface, flags, transparent);
    }
    if (surface->GetWidth() != w || surface->GetHeight() != h) {
        // A small surface like it carries the format over the recreation.
        cSurfaceObject like;
        if (!like.Create(4, 4, surface) || !surface->Create(w, h, &like)) {
            surface->status = SURFACE_ERR_NOMEM;
            return false;
        }
        if (restore) RestoreTransparency(surface, flags, transparent);
    }
    // The palette object is taken after the recreations, which may replace it.
    if (surface->GetDepth() == 8 && (flags & LOAD_KEEP_PALETTE)) plan->palette = SurfacePalette(surface);
    if (surface->GetDepth() <= 8) {
        if (!(flags & LOAD_KEEP_PALETTE)) {
            const LOGPALETTE* own = ClampPalette(context->GetPalette(), &plan->copy);
            if (own) surface->SetLogPalette(own, FALSE);
        }
        // An image without a palette of its own (a deeper one kept at 8 bits) maps its colours
        // into the surface's palette.
        if (!plan->palette && !context->GetPalette()) plan->palette = SurfacePalette(surface);
    }
    return true;
}

int ReadIntoSurface(CImageFilter* context, cSurfaceObject* surface, const LOGPALETTE* palette) {
    uint8_t* pixels = surface->Lock();
    if (!pixels) return FILTER_ERR_NOT_OPEN;
    uint8_t* alpha = nullptr;
    int alphaStep = 0;
    if (context->HasAlpha()) {
        alpha = surface->CreateAlphaChannel();
        alphaStep = alpha ? surface->GetAlphaRowStep() : 0;
    }
    int status = context->ReadImage(pixels, surface->GetWidth(), surface->GetHeight(), surface->GetRowStep(),
                                    surface->GetDepth(), palette, alpha, alphaStep);
    surface->Unlock(pixels);
    return status;
}

bool CopyWholeSurface(cSurfaceObject* from, cSurfaceObject* to) {
    int kind = to->GetSurfaceKind();
    if (kind == SURFACE_KIND_DRIVER_COPY_TARGET || kind == SURFACE_KIND_DRIVER_IMAGE)
        return to->implementation->CopyFromDriver(from->implementation) != 0;
    return from->implementation->Blit(to->implementation, -to->originX, -to->originY, 0, 0, from->GetWidth(),
                                      from->GetHeight(), BLIT_OPAQUE, 0, 0, BLIT_COPYALPHA) != 0;
}

void ApplyFilterTransparency(CImageFilter* context, cSurfaceObject* surface) {
    int colour = 0;
    if (context->GetTransparentColor(&colour)) surface->SetTransparentColour(static_cast<OrvColour>(colour));
}

}  // namespace orv::filters

using namespace orv::filters;

extern "C" int ORVANE_CDECL LoadImageStream(CImageFilterMgr* manager, CInputFile* stream, cSurfaceObject* surface,
                                            int* filterID, int flags) {
    if (!stream || !surface) return 0;
    CImageFilter context(manager);
    if (context.OpenStream(stream) != 0) return 0;
    const int w = context.GetWidth(), h = context.GetHeight();
    const OrvColour previous = surface->GetTransparentColour();
    SurfaceReadPlan plan;
    bool ok = w > 0 && h > 0 && ShapeSurface(&context, surface, flags, true, previous, &plan);

    cSurfaceObject memory;
    cSurfaceObject* reading = surface;
    if (ok && NeedsMemoryDetour(surface)) {
        ok = memory.Create(w, h, PrototypeFor(surface->GetDepth(), 0, 0)) != nullptr;
        if (ok && surface->GetDepth() == 8) memory.SetPaletteFrom(surface, FALSE);
        reading = &memory;
    }
    if (ok) ok = ReadIntoSurface(&context, reading, plan.palette) == 0;
    if (ok) {
        OrvColour transparent = ChooseTransparency(&context, reading, flags, previous);
        reading->SetTransparentColour(transparent);
        if (flags & LOAD_NO_TRANSPARENCY) reading->SetTransparentColour(kTransparencyOff);
        if (reading != surface) {
            surface->SetTransparentColour(reading->GetTransparentColour());
            if (flags & LOAD_NO_TRANSPARENCY) surface->SetTransparentColour(kTransparencyOff);
            ok = CopyWholeSurface(reading, surface);
        }
    }
    if (filterID) *filterID = context.GetID();
    context.Close();
    return ok ? 1 : 0;
}

extern "C" int ORVANE_CDECL ReadAnimationFrame(CImageFilterMgr*, cSurfaceObject* surface, CImageFilter* context) {
    if (!surface || !context) return 0;
    if (ReadIntoSurface(context, surface, nullptr) != 0) return 0;
    ApplyFilterTransparency(context, surface);
    return 1;
}

extern "C" int ORVANE_CDECL CloseAnimation(CImageFilterMgr*, CImageFilter* context) {
    return context ? context->Close() : 0;
}

extern "C" int ORVANE_CDECL WriteAnimationFrame(CImageFilterMgr*, cSurfaceObject* surface, CImageFilter* context,
                                                int value) {
    if (!surface || !context) return 0;
    uint8_t* pixels = surface->Lock();
    if (!pixels) return 0;
    int status = context->WriteFrameData(pixels, surface->GetWidth(), surface->GetHeight(), surface->GetRowStep(),
                                         surface->GetDepth(), 0, 0, 0, value, 1);
    surface->Unlock(pixels);
    return status == 0 ? 1 : 0;
}

namespace orv::filters {

// The first frame of an animation being saved: BeginAnimationSave's part after the file is begun.
int WriteFirstAnimationFrame(cSurfaceObject* surface, CImageFilter* context, int b) {
    uint8_t* pixels = surface->Lock();
    if (!pixels) return 0;
    int status = context->WriteFrameData(pixels, surface->GetWidth(), surface->GetHeight(), surface->GetRowStep(),
                                         surface->GetDepth(), PaletteArgument(surface), 0, 0, b, 1);
    surface->Unlock(pixels);
    if (status != 0) {
        context->Close();
        return 0;
    }
    return 1;
}

}  // namespace orv::filters
