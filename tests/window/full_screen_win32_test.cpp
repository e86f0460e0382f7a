// Full screen and back inside a Wine virtual desktop (the only place Wine changes display modes):
// the display settings really change and come back, and so do the window's place and style;
// palette selection defers to the full-screen window; destroying it switches back.
// These suites run through tests/support/desktop-run.sh (see CMakeLists.txt).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "orvane.h"
#include "surface/gdi_surfaces.h"
#include "window/present_fixture_win32.h"

namespace {

using present::NoWindowMessage;
using present::PumpMessages;

constexpr int kDesktopWidth = 800, kDesktopHeight = 600;

struct Mode {
    int width = 0, height = 0, bits = 0;
    bool operator==(const Mode& o) const { return width == o.width && height == o.height && bits == o.bits; }
};

std::string Describe(const Mode& m) {
    return std::to_string(m.width) + "x" + std::to_string(m.height) + "x" + std::to_string(m.bits);
}

Mode CurrentMode() {
    DEVMODEA d = {};
    d.dmSize = sizeof d;
    Mode m;
    if (EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &d)) {
        m = {static_cast<int>(d.dmPelsWidth), static_cast<int>(d.dmPelsHeight), static_cast<int>(d.dmBitsPerPel)};
    }
    return m;
}

std::vector<Mode> SystemModes() {
    std::vector<Mode> modes;
    DEVMODEA d = {};
    d.dmSize = sizeof d;
    for (DWORD n = 0; EnumDisplaySettingsA(nullptr, n, &d); ++n) {
        modes.push_back(
            {static_cast<int>(d.dmPelsWidth), static_cast<int>(d.dmPelsHeight), static_cast<int>(d.dmBitsPerPel)});
    }
    return modes;
}

// Why this process cannot change display modes, or empty when it can.
std::string NoVirtualDesktop() {
    char size[32] = "";
    if (!GetEnvironmentVariableA("ORVANE_VIRTUAL_DESKTOP", size, sizeof size)) {
        return "not started inside a Wine virtual desktop (run through tests/support/desktop-run.sh)";
    }
    const Mode now = CurrentMode();
    if (now.width != kDesktopWidth || now.height != kDesktopHeight) {
        return "the screen is " + Describe(now) + ", not the virtual desktop's 800x600 (display mode left changed?)";
    }
    bool found = false;
    for (const Mode& m : SystemModes()) found = found || (m.width == 640 && m.height == 480 && m.bits == 16);
    if (!found) return "the display offers no 640x480 mode at 16 bits: not a virtual desktop";
    return "";
}

const char* ProcClass() {
    static const char* name = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.cbWndExtra = sizeof(void*);
        wc.lpszClassName = "OrvaneFullScreenProc";
        RegisterClassA(&wc);
        return wc.lpszClassName;
    }();
    return name;
}

cSurfaceObject* MakeWork(int type, int width, int height) {
    cSurfaceObject* prototype = nullptr;
    cSurfaceObject::GetSurfacePrototype(&prototype, 32, type, 0);
    cSurfaceObject* s = cSurfaceObject::NewSurface();
    s->Create(width, height, prototype);
    return s;
}

class VirtualDesktopFullScreen : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string why = NoVirtualDesktop();
        ASSERT_TRUE(why.empty()) << why;
        app = CreateAppContext(GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(app, nullptr);
        SetDisplayFormat(app, 3);
    }
    void TearDown() override {
        // Whatever failed, the next test starts from the desktop's own mode.
        while (LeaveFullScreen()) {
        }
        if (app) DestroyAppContext(app);
        PumpMessages();
        ChangeDisplaySettingsA(nullptr, 0);
    }

    WindowContext* Make(int x, int y, int width, int height, int type = SURFACE_TYPE_DIBSECTION,
                        const char* className = present::RegisterTestClass()) {
        WindowParams p = {};
        p.size = offsetof(WindowParams, wrap);
        p.instance = GetModuleHandleA(nullptr);
        p.width = -width;
        p.height = -height;
        p.x = x;
        p.y = y;
        p.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        p.title = "full screen";
        p.className = className;
        p.workWidth = -width;
        p.workHeight = -height;
        p.cursor = reinterpret_cast<HCURSOR>(1);
        p.background = 1;
        WindowContext* c = CreateWindowContext(app, &p);
        if (reinterpret_cast<uintptr_t>(c) <= 2) return nullptr;
        cSurfaceObject* previous = nullptr;
        EXPECT_EQ(AttachWorkSurface(c, MakeWork(type, width, height), &previous), 1);
        PumpMessages();
        return c;
    }

    AppContext* app = nullptr;
};

RECT WindowRect(HWND w) {
    RECT r = {};
    GetWindowRect(w, &r);
    return r;
}

void ExpectRect(const RECT& got, const RECT& want) {
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.bottom, want.bottom);
}

// Both DIB-section surface types switch the display, take the window over, and give both back.
TEST_F(VirtualDesktopFullScreen, EnterAndLeaveChangeAndRestoreTheDisplayAndTheWindow) {
    // The library's own window procedure keeps windows within their work surface: not while
    // the window fills the screen.
    for (const char* className : {present::RegisterTestClass(), ProcClass()})
    for (int type : {SURFACE_TYPE_DIBSECTION, SURFACE_TYPE_DIBDC}) {
        SCOPED_TRACE("surface type " + std::to_string(type) + ", class " + className);
        WindowContext* c = Make(50, 40, 300, 200, type, className);
        ASSERT_NE(c, nullptr) << NoWindowMessage();
        const Mode before = CurrentMode();
        const RECT rect = WindowRect(c->window);
        const LONG style = GetWindowLongA(c->window, GWL_STYLE);

        ASSERT_EQ(EnterFullScreen(c, 640, 480, 16), 16);
        PumpMessages();
        EXPECT_EQ(CurrentMode(), (Mode{640, 480, 16})) << Describe(CurrentMode());
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(c->window, GWL_STYLE)) & ~WS_VISIBLE,
                  static_cast<DWORD>(WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
        EXPECT_TRUE(IsWindowVisible(c->window));
        ExpectRect(WindowRect(c->window), RECT{0, 0, 640, 480});

        // A second switch through the surface changes the mode again, but the way back still
        // leads to what was there before the first.
        EXPECT_TRUE(c->workSurface->SetDisplayMode(c->window, 320, 240, 32));
        EXPECT_EQ(CurrentMode(), (Mode{320, 240, 32}));

        EXPECT_EQ(LeaveFullScreen(), 1);
        PumpMessages();
        EXPECT_EQ(CurrentMode(), before) << Describe(CurrentMode());
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), kDesktopWidth);
        EXPECT_EQ(GetWindowLongA(c->window, GWL_STYLE), style);
        ExpectRect(WindowRect(c->window), rect);
        EXPECT_EQ(LeaveFullScreen(), 0) << "nothing is full-screen any more";
        DestroyWindowContext(c);
    }
}

TEST_F(VirtualDesktopFullScreen, OneWindowAtATimeAndRefusedModesChangeNothing) {
    WindowContext* a = Make(20, 20, 200, 150);
    WindowContext* b = Make(300, 200, 200, 150);
    ASSERT_NE(a, nullptr) << NoWindowMessage();
    ASSERT_NE(b, nullptr);
    const Mode before = CurrentMode();
    const RECT rect = WindowRect(a->window);
    const LONG style = GetWindowLongA(a->window, GWL_STYLE);

    EXPECT_EQ(EnterFullScreen(a, 1234, 567, 32), 0) << "no such mode";
    EXPECT_EQ(CurrentMode(), before);
    EXPECT_EQ(GetWindowLongA(a->window, GWL_STYLE), style);
    ExpectRect(WindowRect(a->window), rect);
    EXPECT_EQ(LeaveFullScreen(), 0) << "the refused window did not become full-screen";

    WindowContext* bare = Make(10, 10, 50, 50);
    ASSERT_NE(bare, nullptr);
    DetachSurfaces(bare);
    EXPECT_EQ(EnterFullScreen(bare, 640, 480, 32), 0) << "no work surface";
    EXPECT_EQ(EnterFullScreen(nullptr, 640, 480, 32), 0);

    ASSERT_EQ(EnterFullScreen(a, 640, 480, 32), 32);
    EXPECT_EQ(EnterFullScreen(b, 800, 600, 32), 0) << "another window is full-screen";
    EXPECT_EQ(EnterFullScreen(a, 800, 600, 32), 0) << "already full-screen";
    EXPECT_EQ(CurrentMode(), (Mode{640, 480, 32})) << "the first window keeps the screen";
    EXPECT_EQ(LeaveFullScreen(), 1);
    EXPECT_EQ(CurrentMode(), before);
}

// When the display refuses the settings from before, the screen and the window stay full-screen:
// LeaveFullScreen says so and keeps the window, so that palettes still defer to it and the way
// back can be tried again. The refusal is staged by damaging the settings the surface saved.
TEST_F(VirtualDesktopFullScreen, ARefusedWayBackIsReportedAndCanBeRetried) {
    WindowContext* c = Make(20, 20, 200, 150);
    WindowContext* other = Make(300, 200, 100, 100);
    ASSERT_NE(c, nullptr) << NoWindowMessage();
    ASSERT_NE(other, nullptr);
    const Mode before = CurrentMode();
    const LONG style = GetWindowLongA(c->window, GWL_STYLE);
    ASSERT_EQ(EnterFullScreen(c, 640, 480, 16), 16);
    ASSERT_EQ(c->workImplementation->GetType(), SURFACE_TYPE_DIBSECTION);
    auto* section = static_cast<cDIBSectionSurface*>(c->workImplementation);
    const DWORD savedWidth = section->savedMode.dmPelsWidth;
    section->savedMode.dmPelsWidth = 1234;  // no such mode

    EXPECT_EQ(LeaveFullScreen(), 0);
    EXPECT_EQ(CurrentMode(), (Mode{640, 480, 16})) << "still in the full-screen mode";
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(c->window, GWL_STYLE)) & ~WS_VISIBLE,
              static_cast<DWORD>(WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
    EXPECT_EQ(EnterFullScreen(other, 640, 480, 32), 0) << "the window is still full-screen";

    section->savedMode.dmPelsWidth = savedWidth;
    EXPECT_EQ(LeaveFullScreen(), 1);
    EXPECT_EQ(CurrentMode(), before);
    EXPECT_EQ(GetWindowLongA(c->window, GWL_STYLE), style);
    EXPECT_EQ(LeaveFullScreen(), 0);
}

HPALETTE MakePalette(BYTE red) {
    struct {
        WORD version, count;
        PALETTEENTRY entries[256];
    } p = {0x300, 256, {}};
    for (int i = 0; i < 256; ++i) p.entries[i] = {red, static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 0};
    return CreatePalette(reinterpret_cast<LOGPALETTE*>(&p));
}

// While a window is full-screen, only it selects the application's palettes, unless it lets
// the others share; after it leaves, every window does again.
TEST_F(VirtualDesktopFullScreen, PaletteSelectionDefersToTheFullScreenWindow) {
    WindowContext* full = Make(20, 20, 200, 150);
    WindowContext* other = Make(300, 200, 200, 150);
    ASSERT_NE(full, nullptr) << NoWindowMessage();
    ASSERT_NE(other, nullptr);
    HPALETTE palettes[4] = {MakePalette(10), MakePalette(20), MakePalette(30), MakePalette(40)};

    // The application makes a palette of its own from each one it is given; the full-screen
    // window always selects it, so its selection names the handle to expect.
    ASSERT_EQ(EnterFullScreen(full, 640, 480, 32), 32);
    const HPALETTE otherBefore = other->selectedPalette;
    const HPALETTE fullBefore = full->selectedPalette;
    UseSystemPalette(app, palettes[0]);
    ASSERT_NE(full->selectedPalette, fullBefore) << "the full-screen window selects its own";
    EXPECT_EQ(other->selectedPalette, otherBefore) << "the others may not";

    SetWindowOption(full, WINDOW_OPTION_SET_DISPLAY_FLAGS, DISPLAY_FLAG_SHARE_PALETTE, 0);
    UseSystemPalette(app, palettes[1]);
    EXPECT_EQ(other->selectedPalette, full->selectedPalette) << "shared by the full-screen window";
    const HPALETTE shared = other->selectedPalette;
    SetWindowOption(full, WINDOW_OPTION_SET_DISPLAY_FLAGS, 0, 0);

    UseSystemPalette(app, palettes[2]);
    EXPECT_NE(full->selectedPalette, shared);
    EXPECT_EQ(other->selectedPalette, shared) << "no longer shared";
    ASSERT_EQ(LeaveFullScreen(), 1);
    UseSystemPalette(app, palettes[3]);
    EXPECT_NE(other->selectedPalette, shared) << "nothing is full-screen any more";
    EXPECT_EQ(other->selectedPalette, full->selectedPalette);
    DestroyAppContext(app);
    app = nullptr;
    for (HPALETTE p : palettes) DeleteObject(p);
}

// Destroying the full-screen window, through the library or by the caller (its window
// procedure then releases the context), gives the screen back and forgets the window: the next
// window may take the screen.
TEST_F(VirtualDesktopFullScreen, DestroyingTheFullScreenWindowRestoresTheMode) {
    for (bool throughLibrary : {true, false}) {
        SCOPED_TRACE(throughLibrary ? "DestroyWindowContext" : "DestroyWindow");
        WindowContext* c = Make(20, 20, 200, 150, SURFACE_TYPE_DIBSECTION, ProcClass());
        ASSERT_NE(c, nullptr) << NoWindowMessage();
        const Mode before = CurrentMode();
        ASSERT_EQ(EnterFullScreen(c, 640, 480, 16), 16);
        HWND w = c->window;
        if (throughLibrary) {
            DestroyWindowContext(c);
        } else {
            DestroyWindow(w);
        }
        PumpMessages();
        EXPECT_FALSE(IsWindow(w));
        EXPECT_EQ(FindWindowContext(w), nullptr);
        EXPECT_EQ(CurrentMode(), before) << Describe(CurrentMode());
        EXPECT_EQ(LeaveFullScreen(), 0) << "the pointer was cleared";
        WindowContext* next = Make(40, 40, 100, 100);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(EnterFullScreen(next, 640, 480, 32), 32);
        EXPECT_EQ(LeaveFullScreen(), 1);
        DestroyWindowContext(next);
    }
}

// The work surface lists what the system offers, in its order, until the callback says stop.
struct Listed {
    std::vector<Mode> modes;
    size_t stopAfter = 0;
};

int ORVANE_CDECL Collect(DisplayMode* mode, void* user) {
    auto* listed = static_cast<Listed*>(user);
    listed->modes.push_back({mode->width, mode->height, mode->bitsPerPixel});
    return listed->stopAfter == 0 || listed->modes.size() < listed->stopAfter;
}

TEST_F(VirtualDesktopFullScreen, DisplayModesAreListedUntilTheCallbackStops) {
    WindowContext* c = Make(20, 20, 100, 100);
    ASSERT_NE(c, nullptr) << NoWindowMessage();
    const std::vector<Mode> system = SystemModes();
    ASSERT_GT(system.size(), 3u);
    for (size_t stop : {size_t{0}, size_t{1}, size_t{3}}) {
        SCOPED_TRACE("stop after " + std::to_string(stop));
        Listed listed;
        listed.stopAfter = stop;
        c->workSurface->EnumDisplayModes(Collect, &listed);
        const size_t want = stop ? stop : system.size();
        ASSERT_EQ(listed.modes.size(), want);
        for (size_t i = 0; i < want; ++i) EXPECT_EQ(listed.modes[i], system[i]) << i;
    }
}

}  // namespace
