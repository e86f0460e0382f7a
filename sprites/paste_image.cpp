// Stamping a bank image onto a window's work surface.
#include "banks/image_view.h"
#include "orvane/banks.h"
#include "orvane/sprites.h"
#include "sprites/sprite_redraw.h"
#include "surface/surface_classes.h"
#include "sprites/work_drawing.h"

using namespace orv::sprites;

// The short form of the call: PASTE_OPAQUE picks ink 0, anything else SPRITE_INK_TRANSPARENT, both
// with parameter 0. The flags go on unchanged, so PASTE_AT_HOT_SPOT works here too.
extern "C" void ORVANE_CDECL PasteImage(WindowContext* window, uint32_t image, int x, int y, uint32_t flags) {
    PasteImageEx(window, image, x, y, flags, (flags & PASTE_OPAQUE) ? 0u : SPRITE_INK_TRANSPARENT, 0);
}

extern "C" void ORVANE_CDECL PasteImageEx(WindowContext* window, uint32_t image, int x, int y, uint32_t flags,
                                          uint32_t ink, uint32_t inkParameter) {
    cSurfaceImplementation* work = WorkOf(window);
    // The number is passed on as an int, so one above INT32_MAX is refused before the cast can
    // turn it negative.
    if (!work || !window->app || image > INT32_MAX) return;
    auto* item = static_cast<ImageItem*>(BankGetItem(window->app, BANK_TABLE_IMAGES, static_cast<int>(image)));
    if (!item) return;
    // 64-bit values keep the subtractions from wrapping; the range test below then drops a
    // position that does not fit the int arguments of Blit.
    int64_t left = x, top = y;
    if (flags & PASTE_AT_HOT_SPOT) left -= item->hotSpotX, top -= item->hotSpotY;
    left -= window->workSurface->originX;
    top -= window->workSurface->originY;
    if (left < INT32_MIN || left > INT32_MAX || top < INT32_MIN || top > INT32_MAX) return;
    const InkBlit blit = InkBlitOf(ink, inkParameter);
    // In driver mode the driver's copy is drawn and the call ends, without DrawingOnWork or
    // MarkPixels. With no copy, nothing is drawn.
    if (DriverMode(work)) {
        if (cSurfaceImplementation* copy = GetImageDriverCopy(window->app, static_cast<int>(image), 0))
            copy->Blit(work, static_cast<int>(left), static_cast<int>(top), 0, 0, copy->width, copy->height, blit.mode,
                       blit.effect, blit.param, blit.flags);
        return;
    }
    // The surface is given the address of this context, so it is declared first and outlives the
    // surface.
    AppContext stored = orv::AppOfImage(window->app, item);
    cImageSurface surface(&stored, item);
    if (!surface.firstRow) return;
    // Antialiased ink gets one extra pixel on each side: a 32 by 16 image at 10, 5 announces 9, 4
    // to 43, 22.
    const int64_t reach = (ink & SPRITE_INK_ANTIALIAS) ? 1 : 0;
    DrawingOnWork(window, left - reach, top - reach, left + item->width + reach, top + item->height + reach);
    surface.Blit(work, static_cast<int>(left), static_cast<int>(top), 0, 0, surface.width, surface.height, blit.mode,
                 blit.effect, blit.param, blit.flags);
    if (ink & SPRITE_INK_ANTIALIAS)
        MarkPixels(window, left > 0 ? left - 1 : 0, top > 0 ? top - 1 : 0, left + item->width + 1,
                   top + item->height + 1);
    else
        MarkPixels(window, left, top, left + item->width, top + item->height);
}
