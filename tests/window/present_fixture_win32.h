// Windows on the X server for the presentation and drawing tests: a window context of kind 1
// (with a dirty list) over a window of a known client size, a DIB-section work surface, and the
// pixels read back from the window's own device context.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "orvane.h"

namespace present {

constexpr const char kNoX[] = "no X server (DISPLAY unset or unreachable)";
constexpr OrvColour kWindowBackground = ORV_RGB(255, 0, 255);  // no pattern pixel has green 0

// Every pattern pixel differs from its neighbours and from the window background.
inline OrvColour Pattern(int x, int y) { return ORV_RGB(x & 0xFF, 0x80 | (y & 0x7F), 0x40 | ((x >> 8) & 0x3F)); }

struct Pixels {
    int width = 0, height = 0;
    std::vector<OrvColour> at;
    OrvColour operator()(int x, int y) const { return at[static_cast<size_t>(y) * width + x]; }
};

inline const char* RegisterTestClass() {
    static const char* name = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = "OrvanePresentTest";  // no background brush: erasing leaves the pixels alone
        RegisterClassA(&wc);
        return wc.lpszClassName;
    }();
    return name;
}

inline void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// A plain window of the given client size, shown; null when there is no X server.
inline HWND MakeWindow(int clientWidth, int clientHeight, DWORD style = WS_POPUP | WS_BORDER) {
    RECT r = {0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&r, style, FALSE, 0);
    HWND w = CreateWindowExA(0, RegisterTestClass(), "present", style, 20, 20, r.right - r.left, r.bottom - r.top,
                             nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (w) {
        ShowWindow(w, SW_SHOWNOACTIVATE);
        UpdateWindow(w);
        PumpMessages();
    }
    return w;
}

inline std::string NoWindowMessage() {
    char display[256] = "";
    GetEnvironmentVariableA("DISPLAY", display, sizeof display);
    return std::string(kNoX) + ": CreateWindowEx failed with error " + std::to_string(GetLastError()) +
           " (DISPLAY=" + display + ")";
}

// A 32-bit DIB-section surface, the kind that copies itself into device contexts.
inline cSurfaceObject* MakeWorkSurface(int width, int height) {
    cSurfaceObject* prototype = nullptr;
    cSurfaceObject::GetSurfacePrototype(&prototype, 32, SURFACE_TYPE_DIBSECTION, 0);
    cSurfaceObject* s = cSurfaceObject::NewSurface();
    s->Create(width, height, prototype);
    return s;
}

// Pixel coordinates, whatever the surface's origin.
inline void FillPattern(cSurfaceObject* s) {
    for (int y = 0; y < s->GetHeight(); ++y)
        for (int x = 0; x < s->GetWidth(); ++x) s->implementation->SetPixel(x, y, Pattern(x, y));
}

inline Pixels ReadSurface(cSurfaceObject* s) {
    Pixels p;
    p.width = s->GetWidth();
    p.height = s->GetHeight();
    p.at.resize(static_cast<size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            OrvColour c = 0;
            s->implementation->GetPixel(x, y, &c);
            p.at[static_cast<size_t>(y) * p.width + x] = c & 0xFFFFFF;
        }
    return p;
}

// The client area as the window's device context holds it.
inline Pixels ReadWindow(HWND w, int width, int height) {
    GdiFlush();
    Pixels p;
    p.width = width;
    p.height = height;
    p.at.resize(static_cast<size_t>(width) * height);
    HDC dc = GetDC(w);
    HDC memory = CreateCompatibleDC(dc);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* bgra = static_cast<const uint8_t*>(bits);
    for (size_t i = 0; i < p.at.size(); ++i) p.at[i] = ORV_RGB(bgra[4 * i + 2], bgra[4 * i + 1], bgra[4 * i]);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(w, dc);
    return p;
}

inline void PaintWindow(HWND w, OrvColour colour) {
    HDC dc = GetDC(w);
    RECT client;
    GetClientRect(w, &client);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    ReleaseDC(w, dc);
    GdiFlush();
}

inline bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

inline std::string Hex(OrvColour c) {
    char text[16];
    snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(c));
    return text;
}

// An application and a kind-1 window over a window of its own.
class PresentTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 96, kHeight = 72;

    void SetUp() override {
        app = CreateAppContext(GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(app, nullptr);
        SetDisplayFormat(app, 8);
        window = MakeContext(kWidth, kHeight, 0);
        ASSERT_NE(window, nullptr) << NoWindowMessage();
    }
    void TearDown() override {
        if (app) DestroyAppContext(app);
    }

    // A kind-1 window whose client and work areas are width × height.
    WindowContext* MakeContext(int width, int height, int flags) {
        WindowParams p = {};
        p.size = offsetof(WindowParams, wrap);
        p.instance = GetModuleHandleA(nullptr);
        p.width = -width;
        p.height = -height;
        p.x = 20;
        p.y = 20;
        p.style = WS_POPUP | WS_VISIBLE;
        p.title = "present";
        p.className = RegisterTestClass();
        p.workWidth = -width;
        p.workHeight = -height;
        p.cursor = reinterpret_cast<HCURSOR>(1);
        p.background = 0;
        p.kind = WINDOW_KIND_SPRITES;
        p.windowFlags = flags;
        WindowContext* c = CreateWindowContext(app, &p);
        if (reinterpret_cast<uintptr_t>(c) <= 2) return nullptr;
        PumpMessages();
        return c;
    }

    // Attaches a new work surface (the window owns it from then on).
    cSurfaceObject* Attach(WindowContext* c, int width, int height) {
        cSurfaceObject* s = MakeWorkSurface(width, height);
        cSurfaceObject* previous = nullptr;
        EXPECT_EQ(AttachWorkSurface(c, s, &previous), 1);
        if (previous) cSurfaceObject::DeleteSurface(previous);
        return s;
    }

    AppContext* app = nullptr;
    WindowContext* window = nullptr;
};

}  // namespace present
