// Saving an area of a window's work surface and putting it back.
#include "orvane/sprites.h"
#include "sprites/work_drawing.h"
#include "sprites/sprite_redraw.h"

using namespace orv::sprites;

namespace {

// Leaves the surface null, so a second call does nothing and RestoreArea finds nothing to put
// back.
void Release(SavedArea* area) {
    if (area->surface) area->surface->Release();
    area->surface = nullptr;
}

// A memory surface of the work surface's depth and the given size, null when none can be made.
cSurfaceImplementation* NewStore(cSurfaceImplementation* work, int w, int h) {
    cSurfaceObject* prototype = nullptr;
    // The prototype only supplies the kind and depth; CreateSimilar makes the real surface from it
    // at the wanted size.
    if (!cSurfaceObject::GetSurfacePrototype(&prototype, work->depth, SURFACE_KIND_MEMORY, 0) || !prototype)
        return nullptr;
    cSurfaceImplementation* made = cSurfaceObject::GetImplementation(prototype)->CreateSimilar(w, h);
    // The pixels of an 8-bit surface are palette indices, so the store takes the work surface's
    // palette along.
    if (made && work->depth == 8 && work->palette) made->SetPalette(work->palette, 0);
    return made;
}

}  // namespace

// Returns 0 when the area was saved and -1 when not. The given edges are inclusive and are cut to
// the clip rectangle.
extern "C" int ORVANE_CDECL SaveArea(WindowContext* window, SavedArea* area, int left, int top, int right, int bottom) {
    cSurfaceImplementation* work = WorkOf(window);
    if (!work || !area) return -1;
    const RECT clip = ClipOf(work);
    // Inclusive edges become exclusive ones.
    const int64_t l = left > clip.left ? left : clip.left, t = top > clip.top ? top : clip.top;
    // The sum is done in 64 bits, so a right edge of INT32_MAX does not wrap. With a clip from 0
    // to 640, edges -10 and 20 become 0 and 21, a width of 21.
    const int64_t r = int64_t{right} + 1 < clip.right ? int64_t{right} + 1 : clip.right;
    const int64_t b = int64_t{bottom} + 1 < clip.bottom ? int64_t{bottom} + 1 : clip.bottom;
    // Nothing visible to save: the old store is dropped, so a later RestoreArea does not put back
    // an earlier picture.
    if (r <= l || b <= t) {
        Release(area);
        return -1;
    }
    const int w = static_cast<int>(r - l), h = static_cast<int>(b - t);
    cSurfaceImplementation* store = area->surface;
    // A store that is large enough and of the same depth is used again; otherwise it is released
    // before the new one is made, and a failure leaves the area empty.
    if (!store || store->width < w || store->height < h || store->depth != work->depth) {
        Release(area);
        store = NewStore(work, w, h);
        if (!store) return -1;
    }
    work->Blit(store, 0, 0, static_cast<int>(l), static_cast<int>(t), w, h, BLIT_OPAQUE, 0, 0, 0);
    area->surface = store;
    // The clipped, exclusive rectangle is kept, since RestoreArea needs the place the pixels
    // really came from.
    area->rect = {static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)};
    return 0;
}

// The store is kept, so the same area can be restored more than once.
extern "C" void ORVANE_CDECL RestoreArea(WindowContext* window, SavedArea* area) {
    cSurfaceImplementation* work = WorkOf(window);
    if (!work || !area || !area->surface) return;
    const RECT& r = area->rect;
    // The sizes are taken in 64 bits and checked before they are narrowed for Blit.
    const int64_t w = int64_t{r.right} - r.left, h = int64_t{r.bottom} - r.top;
    if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) return;
    MarkPixels(window, r.left, r.top, r.right, r.bottom);
    DrawingOnWork(window, r.left, r.top, r.right, r.bottom);
    // Only the saved rectangle: a reused, larger store holds older pixels beyond it.
    area->surface->Blit(work, r.left, r.top, 0, 0, static_cast<int>(w), static_cast<int>(h), BLIT_OPAQUE, 0, 0, 0);
}

// The caller's pointer is cleared before the object is destroyed, so it is already null while the
// destructor runs. Null at either level is accepted.
extern "C" void ORVANE_CDECL ReleaseObject(cSurfaceImplementation** object) {
    if (!object) return;
    cSurfaceImplementation* held = *object;
    *object = nullptr;
    if (held) held->DeletingDestructor(1);
}
