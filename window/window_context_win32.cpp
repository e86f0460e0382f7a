// Creating, wrapping, finding and destroying the windows of an application.
#include <windows.h>
#include <stdlib.h>

#include "sprites/sprite_pool.h"
#include "window/app_list.h"
#include "window/dirty_list.h"
#include "window/window_palette.h"
#include "window/window_release.h"

using namespace orv;

namespace {

// The lowest int32 value, the same bits as CW_USEDEFAULT. Create has to exclude it before negating
// a size, since its negation does not fit.
constexpr int32_t kSizeNotGiven = static_cast<int32_t>(0x80000000);

// Create reports failures as small numbers in place of a pointer: 0 when the context cannot be
// allocated or listed, 1 without an application, 2 for missing parameters and later failures. A
// caller must therefore compare against all three, not just null.
WindowContext* Code(uintptr_t code) { return reinterpret_cast<WindowContext*>(code); }

// For the ANSI and UTF-16 calls alike. The window procedure finds the context in the creation
// block where an MDI child's block holds it (MDICREATESTRUCT.lParam), so plain windows get a
// block of that layout too.
HWND MakeWindow(const WindowParams& p, bool wide, int width, int height, WindowContext* c) {
    // The block can live on the stack because CreateWindowEx sends its creation messages before it
    // returns.
    MDICREATESTRUCTA block = {};
    block.lParam = reinterpret_cast<LPARAM>(c);
    if (wide) {
        return CreateWindowExW(p.exStyle, static_cast<const wchar_t*>(p.className),
                               static_cast<const wchar_t*>(p.title), p.style, p.x, p.y, width, height, p.parent, p.menu,
                               p.instance, &block);
    }
    return CreateWindowExA(p.exStyle, static_cast<const char*>(p.className), static_cast<const char*>(p.title), p.style,
                           p.x, p.y, width, height, p.parent, p.menu, p.instance, &block);
}

// The parent must be a window known to the library that has an MDI client; otherwise the null
// result makes Create fail with 2. Position and size are left to the system.
HWND MakeMdiChild(const WindowParams& p, bool wide, WindowContext* c) {
    WindowContext* frame = FindWindowContext(p.parent);
    if (!frame || !frame->mdiClient) return nullptr;
    if (wide) {
        MDICREATESTRUCTW create = {static_cast<const wchar_t*>(p.className),
                                   static_cast<const wchar_t*>(p.title),
                                   p.instance,
                                   CW_USEDEFAULT,
                                   CW_USEDEFAULT,
                                   CW_USEDEFAULT,
                                   CW_USEDEFAULT,
                                   p.style,
                                   reinterpret_cast<LPARAM>(c)};
        // Stored before the message is sent, because the child's creation messages arrive while
        // SendMessage is still running.
        c->mdiClient = frame->mdiClient;
        return reinterpret_cast<HWND>(
            SendMessageW(frame->mdiClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
    }
    MDICREATESTRUCTA create = {static_cast<const char*>(p.className),
                               static_cast<const char*>(p.title),
                               p.instance,
                               CW_USEDEFAULT,
                               CW_USEDEFAULT,
                               CW_USEDEFAULT,
                               CW_USEDEFAULT,
                               p.style,
                               reinterpret_cast<LPARAM>(c)};
    c->mdiClient = frame->mdiClient;
    return reinterpret_cast<HWND>(SendMessageA(frame->mdiClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
}

// An MDI child has to be closed through its client window, which keeps track of its children;
// DestroyWindow would bypass that. The message variant follows the call that created the window.
void DestroyMadeWindow(WindowContext* c) {
    if (!c->window) return;
    if ((c->windowFlags & WINDOW_FLAG_MDI_CHILD) && c->mdiClient) {
        if (c->windowFlags & WINDOW_FLAG_UNICODE) {
            SendMessageW(c->mdiClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(c->window), 0);
        } else {
            SendMessageA(c->mdiClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(c->window), 0);
        }
    } else {
        DestroyWindow(c->window);
    }
}

// A negative size is the work area itself, a positive one includes the frame: with a frame of 16,
// both -320 and 336 give 320. Zero stays zero.
int WorkSize(int32_t given, int32_t frame) { return given < 0 ? -given : given > 0 ? given - frame : 0; }

void InitDrawingState(WindowContext* c, AppContext* app, const WindowParams& p) {
    c->penWidthMinusOne = 1;
    // The value 1 is no real handle but asks for the system arrow; Attach uses it too.
    c->cursor = p.cursor == reinterpret_cast<HCURSOR>(1) ? LoadCursor(nullptr, IDC_ARROW) : p.cursor;
    if (p.kind == WINDOW_KIND_SPRITES) {
        // True-colour formats have no palette to index, so their windows keep the colour.
        int index = FindNearestColourIndex(app, ORV_CODE_DEFAULT, p.background);
        c->backgroundBrush = index >= 0 ? static_cast<uint32_t>(index) : p.background;
    } else {
        // Here the field holds a brush handle instead of a colour or index, and 1 asks for the
        // stock white brush.
        c->backgroundBrush = p.background == 1
                                 ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(GetStockObject(WHITE_BRUSH)))
                                 : p.background;
    }
    c->backgroundColour = 0xFFFFFF;
    // The last palette entry, so 256 colours give 255; the same 255 serves when there is no
    // palette or an empty one.
    c->backgroundIndex = static_cast<uint16_t>(app->palette && app->palette->count ? app->palette->count - 1 : 255);
    c->backgroundMode = OPAQUE;
    c->rasterOperation = R2_COPYPEN;
}

WindowContext* Create(AppContext* app, const WindowParams* params, bool wide) {
    if (!app) return Code(1);
    if (!params) return Code(2);
    const WindowParams& p = *params;
    auto* c = static_cast<WindowContext*>(calloc(1, sizeof(WindowContext)));
    if (!c) return Code(0);
    // Until the context is listed, a plain free undoes everything. Failures after this point go
    // through ReleaseWindowContext instead.
    if (!app->WindowList().ListAddTail(c)) {
        free(c);
        return Code(0);
    }
    int width = p.width, height = p.height;
    // A negative width asks for a client area of that size, so -640 by -480 is grown by the frame
    // of the given styles to the outer size that window creation expects. The height may have
    // either sign.
    if (p.kind != WINDOW_KIND_WRAP && width != kSizeNotGiven && height != kSizeNotGiven && width < 0) {
        RECT r = {0, 0, -width, height < 0 ? -height : height};
        AdjustWindowRectEx(&r, p.style, FALSE, p.exStyle);
        width = r.right - r.left;
        height = r.bottom - r.top;
    }
    c->app = app;
    c->modeWord = app->modeWord;
    c->obstacleOffset = c->platformOffset = -1;  // no collision planes yet
    // Zeroed memory means a count of 0, so the list starts empty.
    if (p.kind == WINDOW_KIND_SPRITES) c->dirtyList = calloc(1, sizeof(DirtyList));
    // Other kinds get a pool without slots, so every finished context has a pool.
    const size_t poolBytes = p.kind == WINDOW_KIND_SPRITES ? sprites::SpritePoolBytes(sprites::kWindowSpriteSlots)
                                                           : sprites::kEmptySpritePoolBytes;
    c->spritePool = calloc(1, poolBytes);
    if ((p.kind == WINDOW_KIND_SPRITES && !c->dirtyList) || !c->spritePool) {
        ReleaseWindowContext(c);
        return Code(2);
    }
    sprites::InitSpritePool(c->spritePool, poolBytes);
    InitDrawingState(c, app, p);
    c->windowFlags = static_cast<uint16_t>(p.windowFlags | WINDOW_FLAG_OWN_DC | (wide ? WINDOW_FLAG_UNICODE : 0));

    bool made = false;
    // In this kind the parent field carries the window to attach, not an owner, so the owner stays
    // null.
    if (p.kind == WINDOW_KIND_WRAP) {
        c->window = p.parent;
        c->windowFlags |= WINDOW_FLAG_WRAPPED_KIND3;
    } else if (p.size >= static_cast<int32_t>(sizeof(WindowParams)) && p.wrap) {
        c->window = p.wrap;
        c->owner = p.parent;
        c->windowFlags = static_cast<uint16_t>((c->windowFlags | WINDOW_FLAG_WRAPPED) & ~WINDOW_FLAG_OWN_DC);
    } else {
        c->owner = p.parent;
        c->window =
            (p.windowFlags & WINDOW_FLAG_MDI_CHILD) ? MakeMdiChild(p, wide, c) : MakeWindow(p, wide, width, height, c);
        // Marks windows created here. Only these get the context stored in their window memory and
        // a device context kept, as a foreign window's memory may be in use by its own code.
        made = c->window != nullptr;
    }
    if (!c->window || !IsWindow(c->window)) {
        // Cleared first, so the release does not work with a handle that names no window.
        c->window = nullptr;
        ReleaseWindowContext(c);
        return Code(2);
    }
    // Offset 0 exists only if the window class reserved extra bytes, at least 8 for a pointer in a
    // 64-bit process.
    if (made && GetClassLongPtrW(c->window, GCL_CBWNDEXTRA) >= static_cast<LONG_PTR>(sizeof(void*))) {
        SetWindowLongPtrW(c->window, 0, reinterpret_cast<LONG_PTR>(c));
    }

    RECT outer = {}, client = {};
    GetWindowRect(c->window, &outer);
    GetClientRect(c->window, &client);
    // Outer size minus client size: 656 and 640 give a frame width of 16. WorkSize below depends
    // on it.
    c->frameWidth = (outer.right - outer.left) - (client.right - client.left);
    c->frameHeight = (outer.bottom - outer.top) - (client.bottom - client.top);
    if (p.kind == WINDOW_KIND_WRAP) {
        // An attached window takes its full outer size, since its parameters carry no work size.
        c->workWidth = outer.right - outer.left;
        c->workHeight = outer.bottom - outer.top;
    } else {
        c->workWidth = WorkSize(p.workWidth, c->frameWidth);
        c->workHeight = WorkSize(p.workHeight, c->frameHeight);
    }
    // Windows that were not made here keep none; presentation takes one for each copy.
    if (made) c->dc = GetDC(c->window);
    if (app->palette) SelectWindowPalette(c, app->palette);
    return c;
}

WindowContext* Attach(AppContext* app, HWND window, bool wide) {
    WindowParams p = {};
    // The size ends just before the wrap field, so Create does not look at it.
    p.size = offsetof(WindowParams, wrap);
    p.parent = window;
    p.kind = WINDOW_KIND_WRAP;
    p.cursor = reinterpret_cast<HCURSOR>(1);
    p.background = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(GetStockObject(BLACK_BRUSH)));
    return Create(app, &p, wide);
}

}  // namespace

// The two creation calls differ in how the class name and title are read: char strings here,
// wchar_t strings in the W call.
extern "C" WindowContext* ORVANE_CDECL CreateWindowContext(AppContext* app, const WindowParams* params) {
    return Create(app, params, false);
}

extern "C" WindowContext* ORVANE_CDECL CreateWindowContextW(AppContext* app, const WindowParams* params) {
    return Create(app, params, true);
}

extern "C" WindowContext* ORVANE_CDECL AttachWindowContext(AppContext* app, HWND window) {
    return Attach(app, window, false);
}

extern "C" WindowContext* ORVANE_CDECL AttachWindowContextW(AppContext* app, HWND window) {
    return Attach(app, window, true);
}

extern "C" void ORVANE_CDECL DestroyWindowContext(WindowContext* c) {
    if (!c || !c->app) return;
    // Read now, because destroying the window can free the context before the application is
    // needed again below.
    AppContext* app = c->app;
    // Windows owned by this one go first, each the same way.
    for (bool found = true; found;) {
        found = false;
        // The search starts over from the head after each destroyed window: the nested call
        // removes entries, possibly several levels of owned windows, so the saved position may no
        // longer be valid.
        for (int h = app->WindowList().usedHead; h;) {
            auto* other = static_cast<WindowContext*>(app->WindowList().ListGetNext(&h));
            if (other && other != c && other->owner && other->owner == c->window) {
                DestroyWindowContext(other);
                found = true;
                break;
            }
        }
    }
    // A wrapped or attached window was created elsewhere, so it stays open and only its context
    // goes.
    if (c->windowFlags & (WINDOW_FLAG_WRAPPED | WINDOW_FLAG_WRAPPED_KIND3)) {
        ReleaseWindowContext(c);
        return;
    }
    DestroyMadeWindow(c);
    // The window procedure releases the context on WM_DESTROY; a window of a class whose
    // procedure does not know the library leaves it to us.
    if (IsRegisteredWindow(app, c)) ReleaseWindowContext(c);
}

// Searches the window lists of the calling thread's applications one by one, so the cost grows
// with the number of windows and a window of another thread's application is not found.
extern "C" WindowContext* ORVANE_CDECL FindWindowContext(HWND window) {
    IndexedList* apps = ThreadAppList(false);
    if (!apps || !window) return nullptr;
    for (int a = apps->usedHead; a;) {
        auto* app = static_cast<AppContext*>(apps->ListGetNext(&a));
        if (!app) continue;
        // ListGetNext moves the position on by itself, and 0 marks the end of the list.
        for (int h = app->WindowList().usedHead; h;) {
            auto* c = static_cast<WindowContext*>(app->WindowList().ListGetNext(&h));
            if (c && c->window == window) return c;
        }
    }
    return nullptr;
}
