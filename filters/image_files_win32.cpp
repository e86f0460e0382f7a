// The flat image file functions by name: loading, animations, saving a surface and the
// questions about a file. Each ANSI form converts its name with the conversion code page and
// calls the UTF-16 form.
#include <windows.h>

#include <stdlib.h>
#include <string.h>

#include "filters/filter_strings.h"
#include "filters/image_surface_io.h"

using namespace orv::filters;

namespace {

// Loads images into surfaces, starts animations, saves surfaces and answers questions about image
// files, all by name, with 1 for success and 0 for failure. The ANSI forms go through WithWideName
// into their UTF-16 forms, which refuse a null or empty name first. Loading and saving use a stack
// object for the one call, while the animation functions work on the caller's CImageFilter, which
// stays open between frames. ReadAnimationFrame or WriteAnimationFrame then carries on with that
// context, and CloseAnimation ends it.
bool IsEmpty(const OrvChar16* name) { return !name || !name[0]; }

// Calls f with the UTF-16 form of an ANSI name; 0 when it cannot be converted.
template <typename F>
int WithWideName(const char* name, F f) {
    // A null name is not a failed conversion: f still runs, and the UTF-16 forms answer a null
    // pointer with 0 themselves.
    OrvChar16* wide = NewWideArgument(name);
    if (name && !wide) return 0;
    int result = f(wide);
    free(wide);
    return result;
}

// Any depth other than 8 or 24 gives the 32-bit flag, which is enough because ChooseSaveDepth asks
// only about 8, 24 and 32.
int SaveDepthBit(int depth) { return depth == 8 ? FILTER_SAVE_8 : depth == 24 ? FILTER_SAVE_24 : FILTER_SAVE_32; }

// The depth to save at: the preferred one, else its fallbacks; 0 when the filter has none.
int ChooseSaveDepth(int preferred, int depths) {
    // Each row starts with the preferred depth. With 24 preferred and a filter that saves 8 and
    // 32, the middle row misses on 24 and returns 32; the 8-bit form, which would lose colours,
    // comes last there.
    const int order[3][3] = {{8, 24, 32}, {24, 32, 8}, {32, 24, 8}};
    const int* row = order[preferred == 8 ? 0 : preferred == 24 ? 1 : 2];
    for (int i = 0; i < 3; ++i)
        if (depths & SaveDepthBit(row[i])) return row[i];
    return 0;
}

}  // namespace

extern "C" int ORVANE_CDECL LoadImageFileW(CImageFilterMgr* manager, const OrvChar16* name, cSurfaceObject* surface,
                                           int* filterID, int flags) {
    if (IsEmpty(name)) return 0;
    // The stream lives on this stack frame. LoadImageStream opens it through OpenStream, which
    // marks it as not owned, so the context never deletes it.
    CInputBufFile file;
    if (file.OpenW(name) != 0) return 0;
    return LoadImageStream(manager, &file, surface, filterID, flags);
}

extern "C" int ORVANE_CDECL LoadImageFile(CImageFilterMgr* manager, const char* name, cSurfaceObject* surface,
                                          int* filterID, int flags) {
    return WithWideName(name, [&](const OrvChar16* w) { return LoadImageFileW(manager, w, surface, filterID, flags); });
}

extern "C" int ORVANE_CDECL OpenAnimationW(CImageFilterMgr*, const OrvChar16* name, cSurfaceObject* surface,
                                           CImageFilter* context, int flags) {
    if (IsEmpty(name) || !surface || !context) return 0;
    if (context->OpenFileW(name) != 0) return 0;
    SurfaceReadPlan plan;
    // The order matters: ShapeSurface gives the surface the image's size, which ReadImage insists
    // on, and fills the plan whose palette the read then uses. This first read also fixes the
    // output format for the frames that follow.
    if (context->GetWidth() <= 0 || context->GetHeight() <= 0 ||
        !ShapeSurface(context, surface, flags, false, 0, &plan) ||
        ReadIntoSurface(context, surface, plan.palette) != 0) {
        // The file was opened by this call, so a failure closes it again and leaves the context
        // free for another open.
        context->Close();
        return 0;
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
    if (!context || !surface || !surface->IsValid() || IsEmpty(name)) return 0;
    // The context must already have a filter that writes animations selected; otherwise
    // BeginSaveFileW fails before creating a file.
    if (context->BeginSaveFileW(name, surface->GetWidth(), surface->GetHeight(), surface->GetDepth(), a, b, c, d, 0,
                                0) != 0)
        return 0;
    // b is used twice: in the filter's BeginSave and again with the first frame, in the place
    // where WriteAnimationFrame passes its value.
    return WriteFirstAnimationFrame(surface, context, b);
}

extern "C" int ORVANE_CDECL BeginAnimationSave(CImageFilterMgr* manager, const char* name, cSurfaceObject* surface,
                                               CImageFilter* context, int a, int b, int c, int d) {
    return WithWideName(
        name, [&](const OrvChar16* w) { return BeginAnimationSaveW(manager, w, surface, context, a, b, c, d); });
}

extern "C" int ORVANE_CDECL SaveSurfaceW(CImageFilterMgr* manager, const OrvChar16* name, cSurfaceObject* surface,
                                         int filterID) {
    if (!surface || !surface->IsValid() || IsEmpty(name)) return 0;
    CImageFilter context(manager);
    // A filterID of 0 selects BMP. A filter must be selected before its save depths can be asked
    // for below.
    if (!context.SelectFilterByID(filterID ? filterID : FILTER_ID_BMP) || !context.WritesImages()) return 0;
    const int depth = surface->GetDepth();
    // Alpha needs 32 bits. Without it an 8-bit surface stays at 8 and the rest prefer 24, so a
    // plain 32-bit surface is converted to 24 when the filter can save that.
    const int preferred = surface->HasAlphaChannel() ? 32 : depth == 8 ? 8 : 24;
    const int chosen = ChooseSaveDepth(preferred, context.GetSaveDepths());
    if (!chosen) return 0;

    cSurfaceObject converted;
    cSurfaceObject* saved = surface;
    if (chosen != depth) {
        cSurfaceObject* prototype = nullptr;
        cSurfaceObject::GetSurfacePrototype(&prototype, chosen, 0, 0);
        if (!converted.Create(surface->GetWidth(), surface->GetHeight(), prototype)) return 0;
        // The colour is read back from the saved surface further down, so the copy has to carry
        // the original's.
        converted.SetTransparentColour(surface->GetTransparentColour());
        if (!CopyWholeSurface(surface, &converted)) return 0;
        saved = &converted;
    }
    uint8_t* pixels = saved->Lock();
    if (!pixels) return 0;
    OrvColour transparent = saved->GetTransparentColour();
    // One argument serves two forms: a pointer to a single transparent colour with pitch 0, or the
    // alpha rows with their step. The local colour must therefore outlive the save call.
    const void* colourInfo = &transparent;
    int colourPitch = 0;
    if (saved->HasAlphaChannel()) {
        colourInfo = saved->GetAlphaChannel();
        colourPitch = saved->GetAlphaRowStep();
    }
    const LOGPALETTE* palette = chosen == 8 ? reinterpret_cast<const LOGPALETTE*>(saved->GetPalette()) : nullptr;
    int status = context.SaveImageFileW(name, pixels, saved->GetWidth(), saved->GetHeight(), chosen,
                                        saved->GetRowStep(), palette, colourInfo, colourPitch);
    saved->Unlock(pixels);
    return status == 0 ? 1 : 0;
}

extern "C" int ORVANE_CDECL SaveSurface(CImageFilterMgr* manager, const char* name, cSurfaceObject* surface,
                                        int filterID) {
    return WithWideName(name, [&](const OrvChar16* w) { return SaveSurfaceW(manager, w, surface, filterID); });
}

extern "C" int ORVANE_CDECL QueryImageFileW(CImageFilterMgr* manager, const OrvChar16* name, int* isStill) {
    // Cleared before any check, so a failed query leaves 0 and not the caller's old value.
    if (isStill) *isStill = 0;
    if (IsEmpty(name)) return 0;
    CImageFilter context(manager);
    if (context.OpenFileW(name) != 0) return 0;
    if (isStill) *isStill = context.IsAnimation() == 0 ? 1 : 0;
    // Only Close tells the filter that reading has ended; the destructor just releases it.
    context.Close();
    return 1;
}

extern "C" int ORVANE_CDECL QueryImageFile(CImageFilterMgr* manager, const char* name, int* isStill) {
    // Cleared here as well, because a failed conversion returns without reaching the UTF-16 form.
    if (isStill) *isStill = 0;
    return WithWideName(name, [&](const OrvChar16* w) { return QueryImageFileW(manager, w, isStill); });
}

extern "C" int ORVANE_CDECL CanLoadImageFileW(CImageFilterMgr* manager, const OrvChar16* name) {
    if (IsEmpty(name)) return 0;
    CImageFilter context(manager);
    // Success means more than a known signature: the filter must also begin reading and report at
    // least 8 bits, as Identify requires.
    if (context.OpenFileW(name) != 0) return 0;
    context.Close();
    return 1;
}

extern "C" int ORVANE_CDECL CanLoadImageFile(CImageFilterMgr* manager, const char* name) {
    return WithWideName(name, [&](const OrvChar16* w) { return CanLoadImageFileW(manager, w); });
}

// The caller's LOGPALETTE has room for 256 entries: a plug-in's larger count is cut to that.
extern "C" int ORVANE_CDECL GetImageFilePaletteW(CImageFilterMgr* manager, const OrvChar16* name, LOGPALETTE* out) {
    if (IsEmpty(name)) return 0;
    CImageFilter context(manager);
    if (context.OpenFileW(name) != 0) return 0;
    const LOGPALETTE* palette = context.GetDepth() <= 8 ? context.GetPalette() : nullptr;
    int ok = 0;
    if (palette && out) {
        LogPalette256 copy;
        ClampPalette(palette, &copy);
        // Four bytes of version and count, then four per entry: 16 colours write 68 bytes, 256
        // write 1028. Entries past the count are left as they were in the caller's block.
        memcpy(out, &copy, 4 + 4 * static_cast<size_t>(copy.palNumEntries));
        ok = 1;
    }
    context.Close();
    return ok;
}

extern "C" int ORVANE_CDECL GetImageFilePalette(CImageFilterMgr* manager, const char* name, LOGPALETTE* out) {
    return WithWideName(name, [&](const OrvChar16* w) { return GetImageFilePaletteW(manager, w, out); });
}
