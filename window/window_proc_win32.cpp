// The window procedure shared by the library's windows: frames with their MDI client, MDI
// children and plain windows, in an ANSI and a UTF-16 form that differ only in the system calls.
#include <windows.h>
#include <string.h>

#include "window/app_list.h"
#include "window/display_modes.h"
#include "window/presentation.h"
#include "window/window_palette.h"
#include "window/window_release.h"

using namespace orv;

namespace {

struct SystemCalls {
    LRESULT(WINAPI* defWindow)(HWND, UINT, WPARAM, LPARAM);
    LRESULT(WINAPI* defFrame)(HWND, HWND, UINT, WPARAM, LPARAM);
    LRESULT(WINAPI* defChild)(HWND, UINT, WPARAM, LPARAM);
    bool wide;
};
const SystemCalls kAnsi = {DefWindowProcA, DefFrameProcA, DefMDIChildProcA, false};
const SystemCalls kWide = {DefWindowProcW, DefFrameProcW, DefMDIChildProcW, true};

constexpr UINT kFrameMask = WINDOW_FLAG_MDI_FRAME | WINDOW_FLAG_MDI_CHILD;
constexpr int kMdiClientId = 1;
constexpr UINT kFirstMdiChildId = 50;

// Where CreateWindowContext leaves the context in the creation block, as MDICREATESTRUCT.lParam.
constexpr size_t kContextOffset = offsetof(MDICREATESTRUCTA, lParam);
static_assert(kContextOffset == 32, "creation block layout");

// Calls f(context) for every window context of the calling thread's applications until it
// returns true; returns that context or null.
template <class F>
WindowContext* FindThreadContext(F f) {
    IndexedList* apps = ThreadAppList(false);
    if (!apps) return nullptr;
    for (int a = apps->usedHead; a;) {
        auto* app = static_cast<AppContext*>(apps->ListGetNext(&a));
        if (!app) continue;
        for (int h = app->WindowList().usedHead; h;) {
            auto* c = static_cast<WindowContext*>(app->WindowList().ListGetNext(&h));
            if (c && f(c)) return c;
        }
    }
    return nullptr;
}

// A context still waiting for its window: registered and without a handle.
bool Pending(WindowContext* c) { return c->window == nullptr; }

// The context a window is being created for. The creation block comes from whoever created the
// window, so it is only read when this thread has a context waiting for its window, and the
// value found is accepted only when it is one of those.
WindowContext* CreationContext(LPARAM lParam) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    if (!create || !create->lpCreateParams) return nullptr;
    if (!FindThreadContext(Pending)) return nullptr;
    WindowContext* candidate = nullptr;
    memcpy(&candidate, static_cast<const char*>(create->lpCreateParams) + kContextOffset, sizeof candidate);
    if (!candidate) return nullptr;
    return FindThreadContext([candidate](WindowContext* c) { return c == candidate && Pending(c); });
}

bool IsFrame(const WindowContext* c) { return (c->windowFlags & kFrameMask) == WINDOW_FLAG_MDI_FRAME; }
bool IsChild(const WindowContext* c) { return (c->windowFlags & kFrameMask) == WINDOW_FLAG_MDI_CHILD; }

bool ParentIsMdiClient(HWND window, const SystemCalls& calls) {
    HWND parent = GetParent(window);
    if (!parent) return false;
    if (calls.wide) {
        wchar_t name[16] = {};
        return GetClassNameW(parent, name, 16) > 0 && lstrcmpiW(name, L"mdiclient") == 0;
    }
    char name[16] = {};
    return GetClassNameA(parent, name, 16) > 0 && lstrcmpiA(name, "mdiclient") == 0;
}

LRESULT Default(WindowContext* c, HWND window, UINT message, WPARAM wParam, LPARAM lParam, const SystemCalls& calls) {
    if (c) {
        if (IsFrame(c)) return calls.defFrame(window, c->mdiClient, message, wParam, lParam);
        if (IsChild(c)) return calls.defChild(window, message, wParam, lParam);
        return calls.defWindow(window, message, wParam, lParam);
    }
    if (ParentIsMdiClient(window, calls)) return calls.defChild(window, message, wParam, lParam);
    return calls.defWindow(window, message, wParam, lParam);
}

HWND MakeMdiClient(WindowContext* c, HWND frame, const SystemCalls& calls) {
    CLIENTCREATESTRUCT create = {nullptr, kFirstMdiChildId};
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL;
    HINSTANCE instance = c->app ? c->app->instance : nullptr;
    HMENU id = reinterpret_cast<HMENU>(static_cast<uintptr_t>(kMdiClientId));
    if (calls.wide) {
        return CreateWindowExW(0, L"mdiclient", nullptr, style, 0, 0, 600, 400, frame, id, instance, &create);
    }
    return CreateWindowExA(0, "mdiclient", nullptr, style, 0, 0, 600, 400, frame, id, instance, &create);
}

// The work size is known once CreateWindowContext has measured the window; before that there is
// nothing to keep the window within.
bool HasWorkSize(const WindowContext* c) { return c->workWidth > 0 && c->workHeight > 0; }

bool HasWorkSurface(const WindowContext* c) { return c->workSurface != nullptr; }

// A window that has taken over the screen covers it, whatever its work surface's size.
bool KeptToWorkSize(const WindowContext* c) {
    return HasWorkSize(c) && FullScreenWindow() != c && !StillFullScreen(c->workImplementation);
}

LRESULT OnSize(WindowContext* c, HWND window, UINT message, WPARAM wParam, LPARAM lParam, const SystemCalls& calls) {
    if (c->app && !(c->windowFlags & (WINDOW_FLAG_SIZING | WINDOW_FLAG_STRETCH)) && KeptToWorkSize(c)) {
        const int width = LOWORD(lParam), height = HIWORD(lParam);
        if (width > c->workWidth || height > c->workHeight) {
            // The resize sends a WM_SIZE of its own, which must pass untouched.
            c->windowFlags |= WINDOW_FLAG_SIZING;
            SetWindowPos(window, nullptr, 0, 0, (width < c->workWidth ? width : c->workWidth) + c->frameWidth,
                         (height < c->workHeight ? height : c->workHeight) + c->frameHeight,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            // The context may be gone if the caller destroyed the window meanwhile.
            if (FindWindowContext(window) == c) c->windowFlags &= ~WINDOW_FLAG_SIZING;
            return 0;
        }
    }
    c->windowFlags &= ~WINDOW_FLAG_SIZING;
    return Default(c, window, message, wParam, lParam, calls);
}

LRESULT OnEraseBackground(WindowContext* c, HWND window, HDC dc) {
    RECT clip;
    if (IsIconic(window) || GetClipBox(dc, &clip) == ERROR || IsRectEmpty(&clip)) return 1;
    if (HasWorkSurface(c)) {
        // A driver's surface shows itself when the window paints.
        if (c->modeWord & APP_MODE_DRIVER) return 0;
        RECT client;
        GetClientRect(window, &client);
        IntersectRect(&clip, &clip, &client);
        if (c->workWidth && c->workHeight) {
            RECT work = {0, 0, c->workWidth, c->workHeight};
            IntersectRect(&clip, &clip, &work);
        }
        if (!IsRectEmpty(&clip)) RepaintWindowRect(c, &clip);
        return 1;
    }
    // Windows of kind 1 keep a palette index in this field, not a brush.
    auto brush = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(c->backgroundBrush));
    if (brush && GetObjectType(brush) == OBJ_BRUSH) FillRect(dc, &clip, brush);
    return 1;
}

LRESULT OnPaint(WindowContext* c, HWND window) {
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    RECT area = paint.rcPaint;
    EndPaint(window, &paint);
    if (!IsRectEmpty(&area)) RepaintWindowRect(c, &area);
    return 0;
}

LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const SystemCalls& calls) {
    if (message == WM_CREATE) {
        WindowContext* c = CreationContext(lParam);
        if (c) {
            c->window = window;
            if (IsFrame(c)) c->mdiClient = MakeMdiClient(c, window, calls);
        }
        return Default(c, window, message, wParam, lParam, calls);
    }
    WindowContext* c = FindWindowContext(window);
    if (!c) return Default(nullptr, window, message, wParam, lParam, calls);
    switch (message) {
        case WM_DESTROY:
        case WM_MDIDESTROY:
            ReleaseWindowContext(c);
            return 0;
        case WM_SIZE:
            return OnSize(c, window, message, wParam, lParam, calls);
        case WM_PAINT:
            if (!(c->windowFlags & WINDOW_FLAG_DEFAULT_PAINT) && (c->modeWord & APP_MODE_DRIVER) && HasWorkSurface(c)) {
                return OnPaint(c, window);
            }
            break;
        case WM_ERASEBKGND:
            if (!(c->windowFlags & WINDOW_FLAG_DEFAULT_PAINT)) {
                return OnEraseBackground(c, window, reinterpret_cast<HDC>(wParam));
            }
            break;
        case WM_GETMINMAXINFO:
            if (KeptToWorkSize(c)) {
                auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
                const LONG width = c->frameWidth + c->workWidth, height = c->frameHeight + c->workHeight;
                if (info->ptMaxSize.x > width) info->ptMaxSize.x = width;
                if (info->ptMaxSize.y > height) info->ptMaxSize.y = height;
                if (info->ptMaxTrackSize.x > width) info->ptMaxTrackSize.x = width;
                if (info->ptMaxTrackSize.y > height) info->ptMaxTrackSize.y = height;
            }
            break;
        case WM_MOUSEMOVE:
            SetCursor(c->cursor);
            return 0;
        case WM_SETCURSOR:
            // The class cursor would otherwise replace the window's on every move.
            if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == window && c->cursor) {
                SetCursor(c->cursor);
                return TRUE;
            }
            break;
        default:
            break;
    }
    return Default(c, window, message, wParam, lParam, calls);
}

}  // namespace

extern "C" LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Procedure(window, message, wParam, lParam, kAnsi);
}

extern "C" LRESULT CALLBACK WindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Procedure(window, message, wParam, lParam, kWide);
}
