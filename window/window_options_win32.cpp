// Reading and setting the simple fields of a window context.
#include "orvane/window.h"
#include "sprites/sprite_lifecycle.h"
#include "window/vertical_blank.h"

// Gives callers access to a context's flags, handles and work size, with null contexts answered by
// zero or null. SetWindowOption selects by operation code and also reaches the application's flags
// and the sprite pool.
extern "C" int ORVANE_CDECL GetWindowFlags(WindowContext* c) { return c ? c->windowFlags : 0; }

// Replaces the whole word, cut to 16 bits: 0x12345 is stored and returned as 0x2345. To change one
// flag, start from GetWindowFlags, or bits such as WINDOW_FLAG_OWN_DC are lost.
extern "C" int ORVANE_CDECL SetWindowFlags(WindowContext* c, int flags) {
    if (!c) return 0;
    c->windowFlags = static_cast<uint16_t>(flags);
    return c->windowFlags;
}

extern "C" HWND ORVANE_CDECL GetWindowHandle(WindowContext* c) { return c ? c->window : nullptr; }

extern "C" HWND ORVANE_CDECL GetMDIClient(WindowContext* c) { return c ? c->mdiClient : nullptr; }

extern "C" int ORVANE_CDECL GetWorkRect(WindowContext* c, RECT* rect) {
    if (!c || !rect) return 0;
    rect->left = 0;
    rect->top = 0;
    rect->right = c->workWidth;
    rect->bottom = c->workHeight;
    return 1;
}

extern "C" int ORVANE_CDECL SetWindowOption(WindowContext* c, int operation, int value, int count) {
    if (!c) return 0;
    switch (operation) {
        case WINDOW_OPTION_SPRITE_POOL:
            return orv::sprites::ReplaceSpritePool(c, count);
        case WINDOW_OPTION_SET_APP_FLAGS:
            if (c->app) c->app->flags = static_cast<uint16_t>(value);
            return 1;
        case WINDOW_OPTION_GET_APP_FLAGS:
            return c->app ? c->app->flags : 0;
        case WINDOW_OPTION_GET_DISPLAY_FLAGS:
            return c->displayFlags;
        case WINDOW_OPTION_SET_DISPLAY_FLAGS:
            c->displayFlags = static_cast<uint16_t>(value);
            // Waiting for the blank needs its object now; a display driver waits by itself.
            if ((value & DISPLAY_FLAG_VBLANK) && !(c->app && (c->app->modeWord & APP_MODE_DRIVER)) &&
                !orv::MakeVerticalBlankObject(c->app)) {
                // The flag is withdrawn if the object could not be made. The result is still 1, so
                // read the display flags back to learn whether it held.
                c->displayFlags &= ~DISPLAY_FLAG_VBLANK;
            }
            return 1;
        default:
            return 1;
    }
}
