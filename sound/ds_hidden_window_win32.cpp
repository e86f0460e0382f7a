// The hidden window that holds the device's cooperative level when a program gives none: a
// 10 x 10 tool window just above and left of the virtual screen, which passes the activation on.
#include "sound/ds_backend_win32.h"
#include "sound/sound_shared.h"
#include "surface/module_win32.h"

namespace {

const int kOffscreen = 50, kSide = 10;

void PlaceOffscreen(HWND window, UINT extraFlags) {
    RECT screen;
    GetVirtualScreenRect(&screen);
    SetWindowPos(window, nullptr, screen.left - kOffscreen, screen.top - kOffscreen, 0, 0,
                 SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOZORDER | extraFlags);
}

LRESULT CALLBACK HiddenWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) {
                // Never keep the focus: it belongs to the program's own windows. It goes back to
                // the window that just lost it, when that is one of this thread's; else to the
                // next window down. (Where activation raises windows the two are one; without
                // a window manager the next one down may be any other window.)
                HWND previous = reinterpret_cast<HWND>(lParam);
                HWND next = previous && previous != window && IsWindowVisible(previous) &&
                                    GetWindowThreadProcessId(previous, nullptr) == GetCurrentThreadId()
                                ? previous
                                : GetWindow(window, GW_HWNDNEXT);
                if (next) SetActiveWindow(next);
                return 0;
            }
            break;
        case WM_DISPLAYCHANGE:
            PlaceOffscreen(window, 0);
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Major and minor version and whether the system is of the NT family.
void SystemVersion(DWORD* major, DWORD* minor, bool* nt) {
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    *major = *minor = 0;
    *nt = false;
    if (!GetVersionExA(&version)) return;
    *major = version.dwMajorVersion;
    *minor = version.dwMinorVersion;
    *nt = version.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

}  // namespace

extern "C" void ORVANE_CDECL GetVirtualScreenRect(RECT* out) {
    if (!out) return;
    DWORD major, minor;
    bool nt;
    SystemVersion(&major, &minor, &nt);
    // Systems before multiple monitors have only the primary screen at the origin.
    if ((nt && major > 4) || (!nt && minor != 0)) {
        out->left = GetSystemMetrics(SM_XVIRTUALSCREEN);
        out->top = GetSystemMetrics(SM_YVIRTUALSCREEN);
        out->right = out->left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
        out->bottom = out->top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    } else {
        out->left = out->top = 0;
        out->right = GetSystemMetrics(SM_CXSCREEN);
        out->bottom = GetSystemMetrics(SM_CYSCREEN);
    }
}

namespace orv::sound {

bool RegisterHiddenWindowClass(CDSSoundAPI* api) {
    if (api->classRegistered) return true;
    DWORD major, minor;
    bool nt;
    SystemVersion(&major, &minor, &nt);
    HINSTANCE instance = orv::LibraryModule();
    ATOM atom;
    if (major >= 4) {
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof wc;
        wc.style = CS_OWNDC | CS_DBLCLKS;
        wc.lpfnWndProc = HiddenWindowProc;
        wc.hInstance = instance;
        wc.lpszClassName = api->className;
        atom = RegisterClassExA(&wc);
    } else {
        WNDCLASSA wc = {};
        wc.style = CS_OWNDC | CS_DBLCLKS;
        wc.lpfnWndProc = HiddenWindowProc;
        wc.hInstance = instance;
        wc.lpszClassName = api->className;
        atom = RegisterClassA(&wc);
    }
    // A class left by an earlier device of this process serves as well.
    if (atom || GetLastError() == ERROR_CLASS_ALREADY_EXISTS) api->classRegistered = 1;
    return api->classRegistered != 0;
}

HWND CreateHiddenWindow(CDSSoundAPI* api) {
    RECT screen;
    GetVirtualScreenRect(&screen);
    return CreateWindowExA(WS_EX_TOOLWINDOW, api->className, "", WS_POPUP | WS_VISIBLE, screen.left - kOffscreen,
                           screen.top - kOffscreen, kSide, kSide, nullptr, nullptr, orv::LibraryModule(), nullptr);
}

}  // namespace orv::sound
