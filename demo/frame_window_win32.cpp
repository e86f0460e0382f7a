// The frame window and its menu bar.
#include "demo/frame_window_win32.h"

#include <stdio.h>
#include <windows.h>

#include "demo/window_demo_win32.h"

namespace demo {

namespace {

// The mode View / Full screen asks for; the demo has one frame window.
ScreenMode fullScreenMode;

// The View items form a radio group: the check shows how the window is shown.
void CheckViewItem(HWND window, MenuCommand item) {
    HMENU bar = GetMenu(window);
    // Position 1 is View because MakeMenuBar appends File first; a menu inserted before it would
    // need a new index here.
    HMENU view = bar ? GetSubMenu(bar, 1) : nullptr;
    // The call clears the other items of the range, so the command numbers between kMenuWindowed
    // and kMenuFullScreen must belong to this group alone.
    if (view) CheckMenuRadioItem(view, kMenuWindowed, kMenuFullScreen, item, MF_BYCOMMAND);
}

LRESULT OnCommand(HWND window, int command) {
    WindowContext* c = FindWindowContext(window);
    if (!c) return 0;
    switch (command) {
        case kMenuFullScreen: {
            const ScreenMode& m = fullScreenMode;
            // Success means getting back exactly the colour depth asked for. The check mark moves
            // only after that, so a refused switch leaves the menu showing the current state.
            if (EnterFullScreen(c, m.width, m.height, m.bits) != m.bits) {
                printf("View / Full screen: the display refused %dx%d at %d bits\n", m.width, m.height, m.bits);
                return 0;
            }
            CheckViewItem(window, kMenuFullScreen);
            return 1;
        }
        case kMenuWindowed:
            if (LeaveFullScreen() != 1) {
                printf("View / Windowed: the display settings from before could not be restored\n");
                return 0;
            }
            CheckViewItem(window, kMenuWindowed);
            return 1;
        case kMenuExit:
            // The library's procedure releases the window's context when the window goes.
            return DestroyWindow(window) ? 1 : 0;
    }
    return 0;
}

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    // A zero high word marks a menu choice; an accelerator sends 1 there and goes on to the
    // library's procedure. The value returned here is what SendMessage hands to ChooseMenuCommand.
    if (message == WM_COMMAND && HIWORD(w) == 0) return OnCommand(window, LOWORD(w));
    return WindowProc(window, message, w, l);
}

HMENU MakeMenuBar(const ScreenMode& m) {
    HMENU file = CreatePopupMenu(), view = CreatePopupMenu(), bar = CreateMenu();
    // The caller treats null as failure and closes the window.
    if (!file || !view || !bar) return nullptr;
    AppendMenuA(file, MF_STRING, kMenuExit, "E&xit");
    char fullScreen[64];
    snprintf(fullScreen, sizeof fullScreen, "&Full screen (%d x %d, %d bits)", m.width, m.height, m.bits);
    AppendMenuA(view, MF_STRING, kMenuWindowed, "&Windowed");
    AppendMenuA(view, MF_STRING, kMenuFullScreen, fullScreen);
    // The window opens windowed, so the check starts there.
    CheckMenuRadioItem(view, kMenuWindowed, kMenuFullScreen, kMenuWindowed, MF_BYCOMMAND);
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View");
    return bar;
}

}  // namespace

void PumpMessages() {
    MSG msg;
    // PeekMessage does not wait, so this returns as soon as the queue is empty and can be called
    // between frames.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

WindowContext* OpenFrameWindow(AppContext* app, int x, int y, int workWidth, int workHeight,
                               const ScreenMode& fullScreen) {
    // Set before the window exists, so the mode is in place for any command. It is a single shared
    // copy: another call replaces it.
    fullScreenMode = fullScreen;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "OrvaneDemoFrame";
    wc.cbWndExtra = sizeof(void*);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClassA(&wc);
    WindowParams p = {};
    // The size covers only the fields before wrap.
    p.size = offsetof(WindowParams, wrap);
    p.instance = wc.hInstance;
    p.width = -workWidth;  // negative: the client area's size
    p.height = -workHeight;
    p.x = x;
    p.y = y;
    p.workWidth = -workWidth;
    p.workHeight = -workHeight;
    p.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    p.title = "Orvane demo: a frame window with a menu";
    p.className = wc.lpszClassName;
    p.cursor = reinterpret_cast<HCURSOR>(1);
    p.kind = WINDOW_KIND_SPRITES;
    WindowContext* c = CreateWindowContext(app, &p);
    // Values up to 2 are failure codes rather than pointers, so a plain null test would let 1 and
    // 2 through as windows.
    if (reinterpret_cast<uintptr_t>(c) <= 2) {
        printf("frame window: no window (code %u); is the X server running?\n",
               static_cast<unsigned>(reinterpret_cast<uintptr_t>(c)));
        return nullptr;
    }
    if (!AttachDibWorkSurface(c, workWidth, workHeight, "frame window")) {
        DestroyWindowContext(c);
        return nullptr;
    }
    HMENU menu = MakeMenuBar(fullScreen);
    if (!menu || SetWindowMenu(c, menu, 0) != menu) {
        printf("frame window: the menu bar could not be made\n");
        // A menu that was not attached is not destroyed with the window, so it is released
        // separately.
        if (menu) DestroyMenu(menu);
        DestroyWindowContext(c);
        return nullptr;
    }
    // The bar took its height from the client area: give it back in work-surface terms.
    ResizeWindowContext(c, -workWidth, -workHeight);
    // Handles what creating and resizing the window has queued before the caller gets it.
    PumpMessages();
    return c;
}

int ChooseMenuCommand(WindowContext* c, MenuCommand command) {
    // SendMessage returns only after OnCommand has finished, so the result is known before the
    // queue is emptied. After kMenuExit succeeds, the context is gone and c must not be used
    // again.
    const int result = static_cast<int>(SendMessageA(GetWindowHandle(c), WM_COMMAND, MAKEWPARAM(command, 0), 0));
    PumpMessages();
    return result;
}

}  // namespace demo
