// Loading images into surfaces from streams, and reading and writing animation frames.
#include "filters/image_surface_io.h"

#include <stdio.h>
#include <string.h>

#include "filters/filter_diagnostics.h"
#include "platform/diag.h"

namespace orv::filters {

namespace {

// Moves pixels between surfaces and a CImageFilter context. A load identifies the stream, reshapes
// the surface to the image, decodes into it or into a memory surface standing in for it, settles
// the transparent colour and closes the context. The animation entries work on a context that the
// caller keeps open, one frame per call, and lock the surface just for the transfer. Pixel access
// follows the shaping, since recreating a surface may replace its buffers and palette.
constexpr OrvColour kTransparencyOff = 0xFFFFFFFFu;

cSurfaceObject* PrototypeFor(int depth, int kind, int driver) {
    cSurfaceObject* prototype = nullptr;
    cSurfaceObject::GetSurfacePrototype(&prototype, depth, kind, driver);
    return prototype;
}

void RestoreTransparency(cSurfaceObject* surface, int flags, OrvColour transparent) {
    surface->SetTransparentColour(transparent);
    // The off value is set second, so with LOAD_NO_TRANSPARENCY it is the one that stands.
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
    // The return value tells whether the file names a colour, so a colour of 0, black, still
    // counts as one.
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

// Hands the palette's address through an int parameter, which works because pointers are 32 bits
// wide here, as the size check on CImageFilter demands. Surfaces of other depths than 8 give 0.
int PaletteArgument(cSurfaceObject* surface) {
    const LOGPALETTE* palette = surface->GetDepth() == 8 ? SurfacePalette(surface) : nullptr;
    return static_cast<int>(reinterpret_cast<intptr_t>(palette));
}

}  // namespace

// The result points into room, so room must live as long as the palette is used. A palette
// claiming 300 entries is cut to 256, both in the count and in what is copied; a null palette
// stays null and leaves room untouched.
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
    // A depth mismatch is settled first, and that recreation already uses the image's size. An
    // 8-bit 100x50 surface given a 24-bit 640x480 image becomes 24-bit 640x480 here, and the size
    // check below then finds nothing to do. With LOAD_KEEP_DEPTH only the size can change.
    if (surface->GetDepth() != d && !(flags & LOAD_KEEP_DEPTH)) {
        cSurfaceObject* prototype = PrototypeFor(d < 8 ? 8 : d, surface->GetSurfaceKind(), surface->GetDriverCode());
        if (!surface->Create(w, h, prototype)) return false;
        if (restore) RestoreTransparency(surface, flags, transparent);
    }
    if (surface->GetWidth() != w || surface->GetHeight() != h) {
        // A small surface like it carries the format over the recreation.
        cSurfaceObject like;
        // The surface cannot serve as its own prototype while it is being recreated, so a 4x4 one
        // made from it stands in and lives until the end of this block.
        if (!like.Create(4, 4, surface) || !surface->Create(w, h, &like)) {
            surface->status = SURFACE_ERR_NOMEM;
            return false;
        }
        if (restore) RestoreTransparency(surface, flags, transparent);
    }
    // The palette object is taken after the recreations, which may replace it.
    if (surface->GetDepth() == 8 && (flags & LOAD_KEEP_PALETTE)) plan->palette = SurfacePalette(surface);
    if (surface->GetDepth() <= 8) {
        // The image's palette goes onto the surface while plan->palette stays null, which makes
        // SetReadFormat pick the filter's own palette, so indices and surface colours agree.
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

// Reads one frame, the context's next one for an animation. The surface must already have the
// image's size, or the read that sets the format fails with FILTER_ERR_SIZE. A null palette leaves
// 8-bit output to the filter's palette, and the palette is ignored once the context has a format.
int ReadIntoSurface(CImageFilter* context, cSurfaceObject* surface, const LOGPALETTE* palette) {
    uint8_t* pixels = surface->Lock();
    if (!pixels) return FILTER_ERR_NOT_OPEN;
    uint8_t* alpha = nullptr;
    int alphaStep = 0;
    if (context->HasAlpha()) {
        alpha = surface->CreateAlphaChannel();
        // If no alpha channel could be made, the image is read without its alpha plane instead of
        // failing.
        alphaStep = alpha ? surface->GetAlphaRowStep() : 0;
    }
    int status = context->ReadImage(pixels, surface->GetWidth(), surface->GetHeight(), surface->GetRowStep(),
                                    surface->GetDepth(), palette, alpha, alphaStep);
    // Unlocked before the status is looked at, so a failed read does not leave the surface locked.
    surface->Unlock(pixels);
    return status;
}

bool CopyWholeSurface(cSurfaceObject* from, cSurfaceObject* to) {
    int kind = to->GetSurfaceKind();
    // These two kinds take their pixels through the target's CopyFromDriver. Others, driver
    // buffers included, are blitted from the source.
    if (kind == SURFACE_KIND_DRIVER_COPY_TARGET || kind == SURFACE_KIND_DRIVER_IMAGE)
        return to->implementation->CopyFromDriver(from->implementation) != 0;
    // The target's origin is negated to cancel it, so that the image lands on pixel 0, 0. A target
    // with origin (10, 5) is given the position (-10, -5).
    return from->implementation->Blit(to->implementation, -to->originX, -to->originY, 0, 0, from->GetWidth(),
                                      from->GetHeight(), BLIT_OPAQUE, 0, 0, BLIT_COPYALPHA) != 0;
}

void ApplyFilterTransparency(CImageFilter* context, cSurfaceObject* surface) {
    int colour = 0;
    if (context->GetTransparentColor(&colour)) surface->SetTransparentColour(static_cast<OrvColour>(colour));
}

namespace {

// The name as the channel quotes it, or "the stream".
class QuotedName {
public:
    // Keeps just the pointer, and c_str returns text held in this object. A temporary therefore
    // serves within a single call's arguments, but its c_str result must not be stored.
    explicit QuotedName(const OrvChar16* name) : name_(name) {}
    const char* c_str() {
        if (!name_) return "the stream";
        // The buffer bounds the text: longer names are cut to 263 characters, closing quote
        // included, plus the terminator.
        snprintf(text_, sizeof text_, "'%s'", diag::Text16(name_).c_str());
        return text_;
    }

private:
    const OrvChar16* name_;
    char text_[264];
};

}  // namespace

// Returns 1 only when every step succeeded. Once the stream is open, failures do not return early
// but clear ok, so that the later steps are skipped while the filter's ID is still reported and
// the context closed.
int LoadIntoSurface(CImageFilterMgr* manager, CInputFile* stream, cSurfaceObject* surface, int* filterID, int flags,
                    const char* entry, const OrvChar16* name) {
    if (!stream) return ORV_REFUSE(kImages, "%s: stream is null", entry);
    if (!surface) return ORV_REFUSE(kImages, "%s: surface is null", entry);
    CImageFilter context(manager);
    if (int status = context.OpenStream(stream)) {
        // The causes run from general to specific, because a missing manager and an empty one both
        // end in FILTER_ERR_UNKNOWN_FORMAT too. Testing for null first also protects the
        // GetFilterCount call. These returns leave filterID unwritten.
        if (!manager)
            return ORV_REFUSE(kImages, "%s: manager is null, so no filter can read %s", entry,
                              QuotedName(name).c_str());
        if (manager->GetFilterCount() == 0)
            return ORV_REFUSE(kImages, "%s: no image filters loaded, so nothing can read %s (LoadFilters found none)",
                              entry, QuotedName(name).c_str());
        if (status == FILTER_ERR_UNKNOWN_FORMAT)
            return ORV_REFUSE(kImages, "%s: no filter recognises %s (%s)", entry, QuotedName(name).c_str(),
                              FiltersLoadedText(manager).c_str());
        return ORV_REFUSE(kImages, "%s: the filter that recognised %s cannot read it: %s (status %d)", entry,
                          QuotedName(name).c_str(), FilterStatusText(status), status);
    }
    const int w = context.GetWidth(), h = context.GetHeight();
    // Taken before shaping, as recreating the surface can lose its transparent colour.
    const OrvColour previous = surface->GetTransparentColour();
    SurfaceReadPlan plan;
    bool ok = w > 0 && h > 0;
    if (!ok)
        ORV_SAY(kImages, "%s: filter %s gives %s no size (%dx%d)", entry, FilterIdText(context.GetID()).c_str(),
                QuotedName(name).c_str(), w, h);
    // The assignment inside the condition is intended: ok takes ShapeSurface's result, and the
    // call is skipped when the size was already bad.
    if (ok && !(ok = ShapeSurface(&context, surface, flags, true, previous, &plan)))
        ORV_SAY(kImages, "%s: cannot make the surface %dx%d at %d bits for %s", entry, w, h, context.GetDepth(),
                QuotedName(name).c_str());

    cSurfaceObject memory;
    cSurfaceObject* reading = surface;
    // Asked after shaping, once the surface has its final depth. The memory surface takes that
    // depth and the image's size, so the read and the copy need no scaling.
    if (ok && NeedsMemoryDetour(surface)) {
        ok = memory.Create(w, h, PrototypeFor(surface->GetDepth(), 0, 0)) != nullptr;
        if (!ok)
            ORV_SAY(kImages, "%s: no memory for a %dx%d surface to read %s into", entry, w, h,
                    QuotedName(name).c_str());
        // At 8 bits the pixels are palette indices, so the memory surface needs the target's
        // palette for them to mean the same colours.
        if (ok && surface->GetDepth() == 8) memory.SetPaletteFrom(surface, FALSE);
        reading = &memory;
    }
    if (ok) {
        const int status = ReadIntoSurface(&context, reading, plan.palette);
        ok = status == 0;
        if (!ok)
            ORV_SAY(kImages, "%s: filter %s failed reading the pixels of %s: %s (status %d)", entry,
                    FilterIdText(context.GetID()).c_str(), QuotedName(name).c_str(), FilterStatusText(status), status);
    }
    if (ok) {
        // The colour is chosen from the surface that was read into, since a top-left pixel on the
        // driver surface would still be the old one until the copy below.
        OrvColour transparent = ChooseTransparency(&context, reading, flags, previous);
        reading->SetTransparentColour(transparent);
        if (flags & LOAD_NO_TRANSPARENCY) reading->SetTransparentColour(kTransparencyOff);
        if (reading != surface) {
            // The driver surface gets its transparent colour before the pixels are copied, and
            // takes the value the memory surface reports after setting it.
            surface->SetTransparentColour(reading->GetTransparentColour());
            if (flags & LOAD_NO_TRANSPARENCY) surface->SetTransparentColour(kTransparencyOff);
            ok = CopyWholeSurface(reading, surface);
            if (!ok) ORV_SAY(kImages, "%s: cannot copy %s onto the driver surface", entry, QuotedName(name).c_str());
        }
    }
    // Written for failed loads as well, provided a filter had opened the stream, so the caller
    // learns which one was involved.
    if (filterID) *filterID = context.GetID();
    // Ends the filter's reading. The stream was only borrowed by OpenStream and stays the caller's
    // to delete.
    context.Close();
    return ok ? 1 : 0;
}

}  // namespace orv::filters

using namespace orv::filters;

extern "C" int ORVANE_CDECL LoadImageStream(CImageFilterMgr* manager, CInputFile* stream, cSurfaceObject* surface,
                                            int* filterID, int flags) {
    return LoadIntoSurface(manager, stream, surface, filterID, flags, "LoadImageStream", nullptr);
}

extern "C" int ORVANE_CDECL ReadAnimationFrame(CImageFilterMgr*, cSurfaceObject* surface, CImageFilter* context) {
    if (!surface || !context) return ORV_REFUSE(kImages, "ReadAnimationFrame: surface or context is null");
    // The null palette means the filter's own at 8 bits. The first read fixes the format from this
    // surface's depth, so later frames need surfaces of the same size and depth.
    if (int status = ReadIntoSurface(context, surface, nullptr))
        return ORV_REFUSE(kImages, "ReadAnimationFrame: %s (status %d)", FilterStatusText(status), status);
    // Applied after each frame, so a filter may report another colour from one frame to the next.
    // When it reports none, the surface keeps the colour it had.
    ApplyFilterTransparency(context, surface);
    return 1;
}

// Hands back Close's status, so 0 is success here, unlike the frame entries, which return 1. The
// context object itself is not deleted.
extern "C" int ORVANE_CDECL CloseAnimation(CImageFilterMgr*, CImageFilter* context) {
    if (!context) return ORV_REFUSE(kImages, "CloseAnimation: context is null");
    return context->Close();
}

extern "C" int ORVANE_CDECL WriteAnimationFrame(CImageFilterMgr*, cSurfaceObject* surface, CImageFilter* context,
                                                int value) {
    if (!surface || !context) return ORV_REFUSE(kImages, "WriteAnimationFrame: surface or context is null");
    uint8_t* pixels = surface->Lock();
    if (!pixels) return ORV_REFUSE(kImages, "WriteAnimationFrame: cannot lock the surface");
    // Later frames pass 0 where the first one passes its palette; only value and the closing 1 are
    // set.
    int status = context->WriteFrameData(pixels, surface->GetWidth(), surface->GetHeight(), surface->GetRowStep(),
                                         surface->GetDepth(), 0, 0, 0, value, 1);
    surface->Unlock(pixels);
    if (status) return ORV_REFUSE(kImages, "WriteAnimationFrame: %s (status %d)", FilterStatusText(status), status);
    return 1;
}

namespace orv::filters {

// The first frame of an animation being saved: BeginAnimationSave's part after the file is begun.
int WriteFirstAnimationFrame(cSurfaceObject* surface, CImageFilter* context, int b) {
    uint8_t* pixels = surface->Lock();
    if (!pixels) return ORV_REFUSE(kImages, "BeginAnimationSave: cannot lock the surface");
    // The first frame also hands over the surface's palette when it is 8 bits deep, and 0
    // otherwise.
    int status = context->WriteFrameData(pixels, surface->GetWidth(), surface->GetHeight(), surface->GetRowStep(),
                                         surface->GetDepth(), PaletteArgument(surface), 0, 0, b, 1);
    surface->Unlock(pixels);
    if (status != 0) {
        // Gives up the save: the filter ends its writing and the context lets go of its output, so
        // no further frame can be written until a new save begins. The frame's own status is
        // reported, not the one from Close.
        context->Close();
        return ORV_REFUSE(kImages, "BeginAnimationSave: the first frame failed: %s (status %d)",
                          FilterStatusText(status), status);
    }

    return 1;
}

}  // namespace orv::filters
