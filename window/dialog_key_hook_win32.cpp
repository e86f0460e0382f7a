// The message-filter hook that hands the key presses of dialog boxes to their parents.
#include <windows.h>

#include "orvane/window.h"
#include "surface/module_win32.h"

namespace {

// Process-wide like the hook's users; installs and removals come from the windows' own thread.
HHOOK g_hook = nullptr;
LONG g_users = 0;

}  // namespace

extern "C" HHOOK ORVANE_CDECL InstallDialogKeyHook(int) {
    if (g_users == 0) {
        HHOOK made = SetWindowsHookExA(WH_MSGFILTER, DialogKeyHookProc, orv::LibraryModule(), GetCurrentThreadId());
        if (!made) return nullptr;
        g_hook = made;
    }
    ++g_users;
    return g_hook;
}

extern "C" int ORVANE_CDECL RemoveDialogKeyHook(int) {
    if (g_users == 0) return 0;
    if (--g_users == 0) {
        UnhookWindowsHookEx(g_hook);
        g_hook = nullptr;
    }
    return 1;
}

extern "C" LRESULT CALLBACK DialogKeyHookProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code < 0) return CallNextHookEx(g_hook, code, wParam, lParam);
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    if (code == MSGF_DIALOGBOX && message && message->message == WM_KEYDOWN) {
        PostMessageA(GetParent(message->hwnd), DIALOG_KEY_MESSAGE, message->wParam, message->lParam);
        return 1;
    }
    return 0;
}
