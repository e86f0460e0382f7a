// The flat image file functions by name: loading, animations, saving a surface and the
// questions about a file. Each ANSI form converts its name with the conversion code page and
// calls the UTF-16 form.
#include <windows.h>

#include <stdlib.h>
#include <string.h>

#include "filters/filter_diagnostics.h"
#include "filters/filter_strings.h"
#include "filters/image_surface_io.h"
#include "platform/diag.h"

using namespace orv::filters;
using orv::diag::FileTrouble;
using orv::diag::Text16;

namespace {

// Each exported function opens an image by name or writes one, and turns a failure into a refusal
// on the image channel whose result is 0. The ANSI forms do no work of their own beyond converting
// the name: WithWideName passes the UTF-16 copy to the matching W form. The questions about a file
// open it through a local CImageFilter, read the answer and close it again, while the animation
// functions work on the caller's context. Saving settles a depth the filter can write, converts
// through a temporary surface if that differs from the surface's own, and gives the locked pixels
// to the filter.
bool IsEmpty(const OrvChar16* name) { return !name || !name[0]; }

// Why a context could not open the named image, on the channel; 0, the refusal's result.
int RefuseOpen(const char* entry, CImageFilterMgr* manager, const OrvChar16* name, int status) {
    // Everything below only chooses a message and the result is 0 either way, so with the channel
    // off the questions to the manager and the file are skipped.
    if (!orv::diag::On(orv::diag::kImages)) return 0;
    // The tests run in a fixed order. A file that cannot be opened is reported whatever the
    // manager holds, the null test must come before GetFilterCount is called on the manager, and
    // an empty manager is named before the unknown format it would otherwise be reported as.
    if (status == FILTER_ERR_OPEN)
        return ORV_REFUSE(kImages, "%s: cannot open '%s': %s", entry, Text16(name).c_str(),
                          FileTrouble(name, false).c_str());
    if (!manager)
        return ORV_REFUSE(kImages, "%s: manager is null, so no filter can read '%s'", entry, Text16(name).c_str());
    if (manager->GetFilterCount() == 0)
        return ORV_REFUSE(kImages, "%s: no image filters loaded, so nothing can read '%s' (LoadFilters found none)",
                          entry, Text16(name).c_str());
    if (status == FILTER_ERR_UNKNOWN_FORMAT)
        return ORV_REFUSE(kImages, "%s: no filter recognises '%s' (%s)", entry, Text16(name).c_str(),
                          FiltersLoadedText(manager).c_str());
    return ORV_REFUSE(kImages, "%s: the filter that recognised '%s' cannot read it: %s (status %d)", entry,
                      Text16(name).c_str(), FilterStatusText(status), status);
}

// Calls f with the UTF-16 form of an ANSI name; 0 when it cannot be converted.
template <typename F>
int WithWideName(const char* name, F f) {
    // A null name is not a conversion failure: it stays null and reaches f, whose own check for an
    // empty name refuses it with the entry's name in the message. Only a non-null name that yields
    // null stops here.
    OrvChar16* wide = NewWideArgument(name);
    if (name && !wide) return ORV_REFUSE(kImages, "'%s' cannot be converted to UTF-16 (or no memory)", name);
    int result = f(wide);
    // The converted name lives only for the call, so f must not leave the pointer anywhere that
    // outlasts it.
    free(wide);
    return result;
}

// Any depth other than 8 and 24 gives the 32-bit flag; the one caller passes only values from its
// table of 8, 24 and 32.
int SaveDepthBit(int depth) { return depth == 8 ? FILTER_SAVE_8 : depth == 24 ? FILTER_SAVE_24 : FILTER_SAVE_32; }

// The depth to save at: the preferred one, else its fallbacks; 0 when the filter has none.
int ChooseSaveDepth(int preferred, int depths) {
    // One row per preferred depth, tried from left to right. The rows for 24 and 32 put 8 last,
    // since a palette would cost them colours. With 24 preferred and a filter that offers 8 and
    // 32, the 24 flag is missing and 32 is returned.
    const int order[3][3] = {{8, 24, 32}, {24, 32, 8}, {32, 24, 8}};
    const int* row = order[preferred == 8 ? 0 : preferred == 24 ? 1 : 2];
    for (int i = 0; i < 3; ++i)
        if (depths & SaveDepthBit(row[i])) return row[i];
    return 0;
}

}  // namespace

extern "C" int ORVANE_CDECL LoadImageFileW(CImageFilterMgr* manager, const OrvChar16* name, cSurfaceObject* surface,
                                           int* filterID, int flags) {
    if (IsEmpty(name)) return ORV_REFUSE(kImages, "LoadImageFile: name is empty");
    CInputBufFile file;
    // Opening the file here keeps a bad name apart from a bad image: LoadIntoSurface starts with
    // an open file. The object is local, so the loader must be finished with it on return.
    if (file.OpenW(name) != 0)
        return ORV_REFUSE(kImages, "LoadImageFile: cannot open '%s': %s", Text16(name).c_str(),
                          FileTrouble(name, false).c_str());
    return LoadIntoSurface(manager, &file, surface, filterID, flags, "LoadImageFile", name);
}

extern "C" int ORVANE_CDECL LoadImageFile(CImageFilterMgr* manager, const char* name, cSurfaceObject* surface,
                                          int* filterID, int flags) {
    return WithWideName(name, [&](const OrvChar16* w) { return LoadImageFileW(manager, w, surface, filterID, flags); });
}

extern "C" int ORVANE_CDECL OpenAnimationW(CImageFilterMgr*, const OrvChar16* name, cSurfaceObject* surface,
                                           CImageFilter* context, int flags) {
    if (IsEmpty(name)) return ORV_REFUSE(kImages, "OpenAnimation: name is empty");
    if (!surface || !context) return ORV_REFUSE(kImages, "OpenAnimation: surface or context is null");
    // The manager argument is unnamed and unused; the explanation of a failure asks the context's
    // own manager, the one tied to the filters that were tried.
    if (int status = context->OpenFileW(name)) return RefuseOpen("OpenAnimation", context->manager, name, status);
    SurfaceReadPlan plan;
    // The order of the operands matters: the size is checked before the surface is shaped to it,
    // and ShapeSurface gets the plan whose palette ReadIntoSurface then takes. The first failure
    // skips the rest.
    if (context->GetWidth() <= 0 || context->GetHeight() <= 0 ||
        !ShapeSurface(context, surface, flags, false, 0, &plan) ||
        ReadIntoSurface(context, surface, plan.palette) != 0) {
        // The context was opened by this call, so a failed first frame closes it again. The
        // successful path has no Close, because the caller goes on with the context.
        context->Close();
        return ORV_REFUSE(kImages, "OpenAnimation: the first frame of '%s' cannot be read into the surface",
                          Text16(name).c_str());
    }
    ApplyFilterTransparency(context, surface);
    return 1;
}

extern "C" int ORVANE_CDECL OpenAnimation(CImageFilterMgr* manager, const char* name, cSurfaceObject* surface,
                                          CImageFilter* context, int flags) {
    return WithWideName(name, [&](const OrvChar16* w) { return OpenAnimationW(manager, w, surface, context, flags); });
}

extern "C" int ORVANE_CDECL BeginAnimationSaveW(CImageFilterMgr*, const OrvChar16* name, cSurfaceObject* surface,
                                                CImageFilter* context, int a, int b, int c, int d) {
    if (!context || !surface) return ORV_REFUSE(kImages, "BeginAnimationSave: surface or context is null");
    if (!surface->IsValid()) return ORV_REFUSE(kImages, "BeginAnimationSave: surface is empty");
    if (IsEmpty(name)) return ORV_REFUSE(kImages, "BeginAnimationSave: name is empty");
    // The surface's size and depth go to the filter as they are; unlike SaveSurfaceW, no other
    // depth is chosen and no converted copy is made here.
    if (int status = context->BeginSaveFileW(name, surface->GetWidth(), surface->GetHeight(), surface->GetDepth(), a, b,
                                             c, d, 0, 0)) {
        if (status == FILTER_ERR_CREATE)
            return ORV_REFUSE(kImages, "BeginAnimationSave: cannot create '%s': %s", Text16(name).c_str(),
                              FileTrouble(name, true).c_str());
        return ORV_REFUSE(kImages, "BeginAnimationSave: '%s': %s (status %d)", Text16(name).c_str(),
                          FilterStatusText(status), status);
    }
    // The value b is used twice, for starting the file and for its first frame, and the result of
    // writing that frame is the result of the whole call.
    return WriteFirstAnimationFrame(surface, context, b);
}

extern "C" int ORVANE_CDECL BeginAnimationSave(CImageFilterMgr* manager, const char* name, cSurfaceObject* surface,
                                               CImageFilter* context, int a, int b, int c, int d) {
    return WithWideName(
        name, [&](const OrvChar16* w) { return BeginAnimationSaveW(manager, w, surface, context, a, b, c, d); });
}

extern "C" int ORVANE_CDECL SaveSurfaceW(CImageFilterMgr* manager, const OrvChar16* name, cSurfaceObject* surface,
                                         int filterID) {
    if (!surface) return ORV_REFUSE(kImages, "SaveSurface: surface is null");
    if (!surface->IsValid()) return ORV_REFUSE(kImages, "SaveSurface: surface is empty (never created)");
    if (IsEmpty(name)) return ORV_REFUSE(kImages, "SaveSurface: name is empty");
    CImageFilter context(manager);
    // An ID of 0 means BMP. The filter is picked by ID alone; the extension of the name is not
    // consulted here.
    const int id = filterID ? filterID : FILTER_ID_BMP;
    if (!context.SelectFilterByID(id))
        return ORV_REFUSE(kImages, "SaveSurface: cannot save '%s': no filter with ID %s (%s)", Text16(name).c_str(),
                          FilterIdText(id).c_str(), FiltersLoadedText(manager).c_str());

    if (!context.WritesImages())
        return ORV_REFUSE(kImages, "SaveSurface: filter %s does not write images", FilterIdText(id).c_str());
    const int depth = surface->GetDepth();
    // Alpha decides before depth: a surface with an alpha channel asks for 32 bits even if its own
    // depth is 8. Without alpha, 8 stays 8 and all other depths ask for 24, so a 16-bit surface,
    // and a 32-bit one too, is converted to 24 when the filter writes it.
    const int preferred = surface->HasAlphaChannel() ? 32 : depth == 8 ? 8 : 24;
    const int chosen = ChooseSaveDepth(preferred, context.GetSaveDepths());
    if (!chosen)
        return ORV_REFUSE(kImages, "SaveSurface: filter %s writes none of 8, 24 and 32 bits", FilterIdText(id).c_str());

    // Declared outside the block below because saved may point to it until the file is written.
    cSurfaceObject converted;
    cSurfaceObject* saved = surface;
    if (chosen != depth) {
        cSurfaceObject* prototype = nullptr;
        cSurfaceObject::GetSurfacePrototype(&prototype, chosen, 0, 0);
        if (!converted.Create(surface->GetWidth(), surface->GetHeight(), prototype))
            return ORV_REFUSE(kImages, "SaveSurface: no memory for a %d-bit copy to save", chosen);
        // The colour given to the filter is later read from saved, so the copy has to carry the
        // original's transparent colour.
        converted.SetTransparentColour(surface->GetTransparentColour());
        if (!CopyWholeSurface(surface, &converted))
            return ORV_REFUSE(kImages, "SaveSurface: cannot convert the surface from %d to %d bits", depth, chosen);
        saved = &converted;
    }
    // From a successful lock to the Unlock below there is no return; a new early exit in between
    // would leave the surface locked.
    uint8_t* pixels = saved->Lock();
    if (!pixels) return ORV_REFUSE(kImages, "SaveSurface: cannot lock the surface");
    OrvColour transparent = saved->GetTransparentColour();
    // colourInfo has two forms, told apart by the pitch passed with it: the address of one
    // transparent colour with pitch 0, or the alpha rows with their row step. The channel is
    // looked up on saved, the surface whose pixels are written.
    const void* colourInfo = &transparent;
    int colourPitch = 0;
    if (saved->HasAlphaChannel()) {
        colourInfo = saved->GetAlphaChannel();
        colourPitch = saved->GetAlphaRowStep();
    }
    const LOGPALETTE* palette = chosen == 8 ? reinterpret_cast<const LOGPALETTE*>(saved->GetPalette()) : nullptr;
    int status = context.SaveImageFileW(name, pixels, saved->GetWidth(), saved->GetHeight(), chosen,
                                        saved->GetRowStep(), palette, colourInfo, colourPitch);
    // Unlocking comes before the status is looked at, so success and both kinds of failure release
    // the surface.
    saved->Unlock(pixels);
    if (status == FILTER_ERR_CREATE)
        return ORV_REFUSE(kImages, "SaveSurface: cannot create '%s': %s", Text16(name).c_str(),
                          FileTrouble(name, true).c_str());
    if (status)
        return ORV_REFUSE(kImages, "SaveSurface: filter %s failed writing '%s': %s (status %d)",
                          FilterIdText(id).c_str(), Text16(name).c_str(), FilterStatusText(status), status);
    return 1;
}

extern "C" int ORVANE_CDECL SaveSurface(CImageFilterMgr* manager, const char* name, cSurfaceObject* surface,
                                        int filterID) {
    return WithWideName(name, [&](const OrvChar16* w) { return SaveSurfaceW(manager, w, surface, filterID); });
}

extern "C" int ORVANE_CDECL QueryImageFileW(CImageFilterMgr* manager, const OrvChar16* name, int* isStill) {
    // Cleared before the first refusal, so the caller never reads an old value. A 0 can therefore
    // mean an animation or a failure, and only the return value tells them apart.
    if (isStill) *isStill = 0;
    if (IsEmpty(name)) return ORV_REFUSE(kImages, "QueryImageFile: name is empty");
    CImageFilter context(manager);
    if (int status = context.OpenFileW(name)) return RefuseOpen("QueryImageFile", manager, name, status);
    if (isStill) *isStill = context.IsAnimation() == 0 ? 1 : 0;
    context.Close();
    return 1;
}

extern "C" int ORVANE_CDECL QueryImageFile(CImageFilterMgr* manager, const char* name, int* isStill) {
    // Cleared here as well, because a name that cannot be converted returns before the UTF-16 form
    // runs.
    if (isStill) *isStill = 0;
    return WithWideName(name, [&](const OrvChar16* w) { return QueryImageFileW(manager, w, isStill); });
}

extern "C" int ORVANE_CDECL CanLoadImageFileW(CImageFilterMgr* manager, const OrvChar16* name) {
    if (IsEmpty(name)) return ORV_REFUSE(kImages, "CanLoadImageFile: name is empty");
    CImageFilter context(manager);
    // The answer is whether a filter accepts the file on opening; no pixels are read, so a file
    // damaged further on can still pass.
    if (int status = context.OpenFileW(name)) return RefuseOpen("CanLoadImageFile", manager, name, status);
    context.Close();
    return 1;
}

extern "C" int ORVANE_CDECL CanLoadImageFile(CImageFilterMgr* manager, const char* name) {
    return WithWideName(name, [&](const OrvChar16* w) { return CanLoadImageFileW(manager, w); });
}

// The caller's LOGPALETTE has room for 256 entries: a plug-in's larger count is cut to that.
extern "C" int ORVANE_CDECL GetImageFilePaletteW(CImageFilterMgr* manager, const OrvChar16* name, LOGPALETTE* out) {
    if (IsEmpty(name)) return ORV_REFUSE(kImages, "GetImageFilePalette: name is empty");
    CImageFilter context(manager);
    if (int status = context.OpenFileW(name)) return RefuseOpen("GetImageFilePalette", manager, name, status);
    // Above 8 bits the context is not asked for a palette, and the call ends in the refusal below.
    const LOGPALETTE* palette = context.GetDepth() <= 8 ? context.GetPalette() : nullptr;
    int ok = 0;
    if (palette && out) {
        LogPalette256 copy;
        ClampPalette(palette, &copy);
        // Only the 4-byte header and the entries counted after clamping are written: 16 entries
        // make 4 + 4 x 16 = 68 bytes, and the full 256 make 1028. Whatever follows in the caller's
        // block is left as it was.
        memcpy(out, &copy, 4 + 4 * static_cast<size_t>(copy.palNumEntries));
        ok = 1;
    }
    // Read while the context is still open, since the refusal after Close reports it.
    const int depth = context.GetDepth();
    context.Close();
    if (!ok)
        return ORV_REFUSE(kImages, "GetImageFilePalette: '%s' has no palette (%d bits)%s", Text16(name).c_str(), depth,
                          out ? "" : ", or out is null");

    return ok;
}

extern "C" int ORVANE_CDECL GetImageFilePalette(CImageFilterMgr* manager, const char* name, LOGPALETTE* out) {
    return WithWideName(name, [&](const OrvChar16* w) { return GetImageFilePaletteW(manager, w, out); });
}
