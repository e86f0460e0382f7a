// Drives a real file dialog from a watcher thread while the test's thread sits in the dialog
// call: finds the dialog by its title, selects files in its list as a user would, reads the
// panel back, and presses OK or Cancel. Nothing here asserts: the watcher records what it saw
// and the test checks it once the dialog has returned.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace dialog_test {

const char kNoX[] = "no X server (DISPLAY unset or unreachable): the file dialogs need one";

// Empty when a window can be made on the X server; else what is missing.
inline std::string MissingDisplay() {
    char display[256];
    DWORD n = GetEnvironmentVariableA("DISPLAY", display, sizeof display);
    if (n == 0 || n >= sizeof display) return std::string(kNoX) + ": DISPLAY is not set";
    HWND probe = CreateWindowExA(0, "STATIC", "probe", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    if (!probe) return std::string(kNoX) + ": CreateWindowEx failed with error " + std::to_string(GetLastError());
    DestroyWindow(probe);
    return {};
}

inline std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

inline std::wstring TextOf(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

struct DescendantSearch {
    const std::function<bool(HWND)>* pick;
    HWND found;
};

inline BOOL CALLBACK VisitDescendant(HWND child, LPARAM p) {
    auto* s = reinterpret_cast<DescendantSearch*>(p);
    if ((*s->pick)(child)) {
        s->found = child;
        return FALSE;
    }
    return TRUE;
}

// The first descendant for which pick is true.
inline HWND FindDescendant(HWND parent, const std::function<bool(HWND)>& pick) {
    DescendantSearch search = {&pick, nullptr};
    EnumChildWindows(parent, VisitDescendant, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// One pixel of a window's client area as it was last painted.
inline COLORREF PixelOf(HWND window, int x, int y) {
    HDC dc = GetDC(window);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return c;
}

// The dialog as the watcher sees it.
class Dialog {
public:
    Dialog(HWND system, HWND panel) : system_(system), panel_(panel) {}
    HWND system() const { return system_; }
    HWND panel() const { return panel_; }

    std::wstring Field(int id) const { return TextOf(GetDlgItem(panel_, id)); }
    bool Visible(int id) const { return IsWindowVisible(GetDlgItem(panel_, id)) != 0; }

    // Selects the file in the dialog's list as a click would; false when it is not listed.
    bool Select(const std::wstring& name) const {
        HWND list = FindDescendant(system_, [](HWND w) { return ClassOf(w) == L"SysListView32"; });
        if (!list) return false;
        LVFINDINFOW find = {};
        find.flags = LVFI_STRING;
        find.psz = name.c_str();
        int item = static_cast<int>(
            SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
        if (item < 0) return false;
        LVITEMW state = {};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = 0;
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&state));
        return true;
    }

    // The preview area in the panel's client coordinates, repainted first.
    RECT PreviewArea(int id) const {
        HWND area = GetDlgItem(panel_, id);
        RECT r = {};
        GetWindowRect(area, &r);
        MapWindowPoints(nullptr, panel_, reinterpret_cast<POINT*>(&r), 2);
        UpdateWindow(panel_);
        return r;
    }
    COLORREF Pixel(int x, int y) const { return PixelOf(panel_, x, y); }

    // The entries of the file-type list as the system parsed the library's string.
    std::vector<std::wstring> Types() const {
        std::vector<std::wstring> out;
        HWND combo = GetDlgItem(system_, cmb1);
        int n = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            wchar_t text[512] = {};
            if (SendMessageW(combo, CB_GETLBTEXTLEN, i, 0) < 512)
                SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            out.push_back(text);
        }
        return out;
    }
    int SelectedType() const { return static_cast<int>(SendMessageW(GetDlgItem(system_, cmb1), CB_GETCURSEL, 0, 0)); }
    // Chooses entry `index` (from 0) of the type list as a click would: the dialog acts when the
    // list closes on the new entry.
    void ChooseType(int index) const {
        HWND combo = GetDlgItem(system_, cmb1);
        SendMessageW(combo, CB_SETCURSEL, index, 0);
        SendMessageW(system_, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo));
    }
    void SetFileName(const std::wstring& name) const {
        SendMessageW(system_, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(name.c_str()));
        SetDlgItemTextW(system_, edt1, name.c_str());
    }
    void PressOk() const { PostMessageW(system_, WM_COMMAND, IDOK, 0); }
    void PressCancel() const { PostMessageW(system_, WM_COMMAND, IDCANCEL, 0); }

    // A message box the dialog opened, or null after the timeout.
    HWND WaitForMessageBox(DWORD milliseconds = 10000) const {
        for (DWORD waited = 0; waited < milliseconds; waited += 20) {
            HWND box = nullptr;
            while ((box = FindWindowExW(nullptr, box, L"#32770", nullptr)) != nullptr)
                if (box != system_ && GetWindow(box, GW_OWNER) == system_) return box;
            Sleep(20);
        }
        return nullptr;
    }

private:
    HWND system_;
    HWND panel_;
};

// Runs script on a thread of its own once a dialog titled `title` has appeared, then (if the
// script left it open) cancels it. The script ends the dialog with PressOk or PressCancel.
class Watcher {
public:
    Watcher(std::wstring title, std::function<void(const Dialog&)> script, int panelControl)
        : title_(std::move(title)), script_(std::move(script)), control_(panelControl) {
        thread_ = std::thread([this] { Run(); });
    }
    ~Watcher() { Join(); }
    void Join() {
        if (thread_.joinable()) thread_.join();
    }
    bool found() const { return found_; }

private:
    void Run() {
        HWND system = nullptr;
        for (int waited = 0; waited < 20000 && !system; waited += 20) {
            system = FindWindowW(L"#32770", title_.c_str());
            if (!system) Sleep(20);
        }
        if (!system) return;
        // The panel: the child dialog holding the control, once the dialog has finished its set-up.
        HWND panel = nullptr;
        for (int waited = 0; waited < 10000 && !panel; waited += 20) {
            panel =
                FindDescendant(system, [this](HWND w) { return ClassOf(w) == L"#32770" && GetDlgItem(w, control_); });
            if (!panel) Sleep(20);
        }
        // The file list comes last: the shell view is made after the dialog's own controls.
        for (int waited = 0; waited < 10000 && panel; waited += 20) {
            if (FindDescendant(system, [](HWND w) { return ClassOf(w) == L"SysListView32"; })) break;
            Sleep(20);
        }
        found_ = panel != nullptr;
        if (panel) script_(Dialog(system, panel));
        // Whatever the script did, the dialog must not outlive the test.
        for (int waited = 0; waited < 10000 && IsWindow(system); waited += 50) {
            if (waited > 0 && waited % 2000 == 0) PostMessageW(system, WM_COMMAND, IDCANCEL, 0);
            Sleep(50);
        }
    }

    std::wstring title_;
    std::function<void(const Dialog&)> script_;
    int control_;
    bool found_ = false;
    std::thread thread_;
};

}  // namespace dialog_test
