// Full screen and back, as a user of the demo sees it: the frame window runs the sprite scene,
// View / Full screen gives it the whole screen in another display mode, View / Windowed puts the
// display and the window back. Each state is read back from the screen, so the screenshots show
// what the display showed: frame, menu bar and all.
#include "demo/full_screen_demo_win32.h"

#include <stdio.h>
#include <windows.h>

#include <set>
#include <string>

#include "demo/frame_scene.h"
#include "demo/frame_window_win32.h"
#include "demo/screenshots_win32.h"

namespace demo {

namespace {

constexpr ScreenMode kWanted = {640, 480, 16};
constexpr int kFramesPerState = 30;

// What the display says it shows, asked in two ways that must agree.
struct Display {
    ScreenMode mode;      // EnumDisplaySettings' current settings
    ScreenMode screenDC;  // the screen's device context
    int frequency = 0;    // Hz
};

bool operator==(const ScreenMode& a, const ScreenMode& b) {
    return a.width == b.width && a.height == b.height && a.bits == b.bits;
}

std::string Describe(const ScreenMode& m) {
    return std::to_string(m.width) + "x" + std::to_string(m.height) + " at " + std::to_string(m.bits) + " bits";
}

Display CurrentDisplay() {
    Display d;
    DEVMODEA settings = {};
    settings.dmSize = sizeof settings;
    if (EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &settings)) {
        d.mode = {static_cast<int>(settings.dmPelsWidth), static_cast<int>(settings.dmPelsHeight),
                  static_cast<int>(settings.dmBitsPerPel)};
        d.frequency = static_cast<int>(settings.dmDisplayFrequency);
    }
    if (HDC screen = GetDC(nullptr)) {
        d.screenDC = {GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES), GetDeviceCaps(screen, BITSPIXEL)};
        ReleaseDC(nullptr, screen);
    }
    return d;
}

void PrintDisplay(const char* when, const Display& d) {
    printf("Display %-7s %s, %d Hz (EnumDisplaySettings); screen device context %s\n", when, Describe(d.mode).c_str(),
           d.frequency, Describe(d.screenDC).c_str());
}

struct ModeList {
    std::set<int> bits;
    int count = 0, minWidth = 1 << 30, maxWidth = 0, minHeight = 1 << 30, maxHeight = 0;
    bool wantedFound = false;
};

int ORVANE_CDECL ListMode(DisplayMode* m, void* user) {
    auto* list = static_cast<ModeList*>(user);
    ++list->count;
    list->bits.insert(m->bitsPerPixel);
    if (m->width < list->minWidth) list->minWidth = m->width, list->minHeight = m->height;
    if (m->width > list->maxWidth) list->maxWidth = m->width, list->maxHeight = m->height;
    list->wantedFound = list->wantedFound || ScreenMode{m->width, m->height, m->bitsPerPixel} == kWanted;
    return 1;
}

// The modes the display offers, as a DIB-section surface lists them; false (having said why)
// when the one the demo switches to is not among them.
bool OffersWantedMode() {
    cSurfaceObject* prototype = nullptr;
    cSurfaceObject::GetSurfacePrototype(&prototype, 32, SURFACE_KIND_DIBSECTION, 0);
    cSurfaceObject probe;
    ModeList list;
    if (probe.Create(8, 8, prototype)) probe.EnumDisplayModes(ListMode, &list);
    std::string bits;
    for (int b : list.bits) bits += (bits.empty() ? "" : ", ") + std::to_string(b);
    printf("The display offers %d modes, %dx%d to %dx%d, at %s bits per pixel\n", list.count, list.minWidth,
           list.minHeight, list.maxWidth, list.maxHeight, bits.c_str());
    if (!list.wantedFound) {
        printf(
            "full-screen demo: the display offers no %s; Wine changes modes only inside a virtual desktop "
            "(run this part through tests/support/desktop-run.sh)\n",
            Describe(kWanted).c_str());
    }
    return list.wantedFound;
}

// The status line names the state the window is in, so each screenshot says what it shows.
void DrawStatusLine(FrameScene* s, const std::string& text) {
    FillWindowRect(s->window, 0, s->statusTop, s->width - 1, s->height - 1, ORV_RGB(20, 24, 40));
    RECT r = {8, s->statusTop + 3, s->width - 8, s->height};
    SetPen(s->window, ORV_RGB(255, 230, 140), PS_SOLID, 1);
    DrawWindowText(s->window, s->statusFont, &r, text.c_str(), -1, DT_LEFT | DT_SINGLELINE);
}

void RunFrames(FrameScene* s, int first, const std::string& state) {
    AddDirtyRect(s->window, nullptr);  // the window's place changed: show all of it again
    for (int frame = first; frame < first + kFramesPerState; ++frame) {
        AnimateFrameScene(s, frame);
        DrawStatusLine(s, state + "   frame " + std::to_string(frame + 1));
        EraseSprites(s->window);
        CommitSprites(s->window);
        DrawSprites(s->window);
        PresentWindow(s->window);
        PumpMessages();
    }
}

struct WindowPlace {
    RECT window, client;  // screen pixels
    LONG style;
};

WindowPlace PlaceOf(HWND w) {
    WindowPlace p = {};
    GetWindowRect(w, &p.window);
    GetClientRect(w, &p.client);
    MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&p.client), 2);
    p.style = GetWindowLongA(w, GWL_STYLE);
    return p;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " to " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Reads `area` of the screen back and writes it as `name`; false (having said why) when the part
// of it where the window's client area lies is not the work surface. On a display of 16 bits
// only the bits such a pixel keeps are compared.
bool TakeScreenshot(WindowContext* c, const RECT& area, int displayBits, CImageFilterMgr* filters, const char* out,
                    const char* name) {
    Screenshot shot;
    if (!CaptureScreen(area, &shot)) {
        printf("full-screen demo: %s could not be read back from the screen\n", name);
        return false;
    }
    const WindowPlace place = PlaceOf(GetWindowHandle(c));
    const OrvColour mask = displayBits == 16 ? ORV_RGB(0xF8, 0xFC, 0xF8) : 0xFFFFFF;
    const int unlike = CountDifferentFromSurfaceAt(shot, place.client.left - area.left, place.client.top - area.top,
                                                   GetWindowSurface(c, 0), c->workWidth, c->workHeight, mask);
    const int colours = CountColours(shot, 64);
    if (unlike != 0 || colours < 16) {
        printf("full-screen demo: %s is wrong: %d colours, %d pixels of the client area unlike the work surface\n",
               name, colours, unlike);
        return false;
    }
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%s\\%s", out, name);
    if (!SaveScreenshot(filters, shot, path)) {
        printf("full-screen demo: could not write %s\n", path);
        return false;
    }
    printf("Wrote %s: %dx%d read back from the screen at %s, the client area at %s equal to the work surface\n", name,
           shot.width, shot.height, Describe(area).c_str(), Describe(place.client).c_str());
    return true;
}

bool ClientIsWorkSize(WindowContext* c, const char* when) {
    const WindowPlace p = PlaceOf(GetWindowHandle(c));
    const int w = p.client.right - p.client.left, h = p.client.bottom - p.client.top;
    if (w == c->workWidth && h == c->workHeight) return true;
    printf("full-screen demo: %s the client area is %dx%d, not the work surface's %dx%d\n", when, w, h, c->workWidth,
           c->workHeight);
    return false;
}

// The bar the user chooses from: shown, and right above the client area.
bool MenuBarShown(WindowContext* c, const char* when) {
    MENUBARINFO bar = {};
    bar.cbSize = sizeof bar;
    HWND w = GetWindowHandle(c);
    HMENU menu = GetMenu(w);
    if (!menu || menu != c->menu || GetMenuItemCount(menu) != 2 || !GetMenuBarInfo(w, OBJID_MENU, 0, &bar)) {
        printf("full-screen demo: %s the window shows no menu bar, or not the one it was given\n", when);
        return false;
    }
    printf("Menu bar %s: File and View, %ld pixels high, above the client area\n", when,
           bar.rcBar.bottom - bar.rcBar.top);
    return true;
}

bool Windowed(WindowContext* c, FrameScene* scene, int first, const Display& display, CImageFilterMgr* filters,
              const char* out, const char* name, const char* state) {
    if (!ClientIsWorkSize(c, state)) return false;
    RunFrames(scene, first, std::string("View / Windowed ") + state + ": desktop " + Describe(display.mode));
    if (!MenuBarShown(c, state)) return false;
    return TakeScreenshot(c, PlaceOf(GetWindowHandle(c)).window, display.mode.bits, filters, out, name);
}

bool Run(WindowContext* c, FrameScene* scene, CImageFilterMgr* filters, const char* out) {
    HWND w = GetWindowHandle(c);
    const Display before = CurrentDisplay();
    PrintDisplay("before:", before);
    const WindowPlace windowed = PlaceOf(w);
    printf("Frame window at %s with a menu bar, its %dx%d client area showing the work surface\n",
           Describe(windowed.window).c_str(), c->workWidth, c->workHeight);
    if (!Windowed(c, scene, 0, before, filters, out, "fullscreen_before.png", "first")) return false;

    if (ChooseMenuCommand(c, kMenuFullScreen) != 1) return false;
    const Display during = CurrentDisplay();
    PrintDisplay("during:", during);
    if (!(during.mode == kWanted) || !(during.screenDC == kWanted)) {
        printf("full-screen demo: the display did not change to %s\n", Describe(kWanted).c_str());
        return false;
    }
    const WindowPlace full = PlaceOf(w);
    const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (!SameRect(full.window, screen) || (full.style & (WS_POPUP | WS_CAPTION | WS_THICKFRAME)) != WS_POPUP) {
        printf("full-screen demo: in full screen the window lies at %s with style %08lX\n",
               Describe(full.window).c_str(), full.style);
        return false;
    }
    printf("View / Full screen: the window covers the screen (%s) as a borderless popup\n",
           Describe(full.window).c_str());
    if (!ClientIsWorkSize(c, "in full screen")) return false;
    RunFrames(scene, kFramesPerState, "View / Full screen: display " + Describe(during.mode));
    if (!MenuBarShown(c, "in full screen")) return false;
    if (!TakeScreenshot(c, screen, during.mode.bits, filters, out, "fullscreen_on.png")) return false;

    if (ChooseMenuCommand(c, kMenuWindowed) != 1) return false;
    const Display after = CurrentDisplay();
    PrintDisplay("after:", after);
    const WindowPlace back = PlaceOf(w);
    if (!(after.mode == before.mode) || !(after.screenDC == before.screenDC)) {
        printf("full-screen demo: the display did not come back to %s\n", Describe(before.mode).c_str());
        return false;
    }
    if (!SameRect(back.window, windowed.window) || back.style != windowed.style) {
        printf("full-screen demo: the window came back at %s with style %08lX, not at %s with %08lX\n",
               Describe(back.window).c_str(), back.style, Describe(windowed.window).c_str(), windowed.style);
        return false;
    }
    printf("View / Windowed: the window is back at %s with its frame, caption and style\n",
           Describe(back.window).c_str());
    return Windowed(c, scene, 2 * kFramesPerState, after, filters, out, "fullscreen_after.png", "again");
}

}  // namespace

bool RunFullScreenDemo(SceneAssets* assets, CImageFilterMgr* filters, const char* out) {
    if (!OffersWantedMode()) return false;
    AppContext* app = CreateAppContext(GetModuleHandleA(nullptr), nullptr);
    if (!app) {
        printf("full-screen demo: no application record\n");
        return false;
    }
    SetDisplayFormat(app, ORV_CODE_32BIT);
    // In full screen the menu bar stays, so the work surface is the screen below it. It must not
    // be smaller: the library's window procedure keeps the window within the work surface and the
    // windowed frame, and would shrink the full-screen popup to that.
    const int workHeight = kWanted.height - GetSystemMetrics(SM_CYMENU);
    bool ok = false;
    if (WindowContext* c = OpenFrameWindow(app, 60, 30, kWanted.width, workHeight, kWanted)) {
        HWND w = GetWindowHandle(c);
        FrameScene scene;
        ok = BuildFrameScene(&scene, c, assets, 3 * kFramesPerState) && Run(c, &scene, filters, out);
        FreeFrameScene(&scene);
        // Whatever failed, the display goes back to the desktop's mode before the window goes.
        while (LeaveFullScreen()) {
        }
        ChooseMenuCommand(c, kMenuExit);
        if (FindWindowContext(w)) {
            printf("full-screen demo: File / Exit left the window's context behind\n");
            ok = false;
        }
    }
    DestroyAppContext(app);
    return ok;
}

}  // namespace demo
