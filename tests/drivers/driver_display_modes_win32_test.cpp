// Full screen through a display driver's work surface, and the window procedure handing the
// painting of a driver-drawn window to the driver: the stand-in driver, loaded as ortkd3d9.dll,
// logs what it is asked for (S switch, R way back, P presentation).
#include <windows.h>

#include <vector>

#include "driver_scenario.h"
#include "orvane/window.h"

namespace {

using namespace scenario;

const char kNoX[] = "no X server (DISPLAY unset or unreachable)";

// The buffer starts as an empty string, so an unset variable reads as empty.
std::string Environment(const char* name) {
    char value[256] = "";
    GetEnvironmentVariableA(name, value, sizeof value);
    return value;
}

// The driver's log lives in the process environment, which the test and the loaded DLL share.
// Letters are appended in call order, so "SR" is a switch followed by the way back.
std::string Calls() { return Environment("StandIn.ortkd3d9.dll.calls"); }
void ForgetCalls() { SetEnvironmentVariableA("StandIn.ortkd3d9.dll.calls", ""); }

// Each test starts with a visible window whose work surface belongs to the driver, and with an
// empty call log.
class DriverDisplayModes : public ::testing::Test {
protected:
    void SetUp() override {
        RequireDriverFiles(false, true);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.cbWndExtra = sizeof(void*);
        wc.lpszClassName = "OrvaneDriverModes";
        RegisterClassA(&wc);
        app = CreateAppContext(wc.hInstance, nullptr);
        ASSERT_NE(app, nullptr);
        const int mode = SetDisplayFormat(app, APP_MODE_DRIVER | 8);
        ASSERT_EQ(mode & APP_MODE_DRIVER, APP_MODE_DRIVER) << "the driver did not load";
        WindowParams p = {};
        // The size states how much of the structure is filled in: everything before the member
        // wrap.
        p.size = offsetof(WindowParams, wrap);
        p.instance = wc.hInstance;
        p.width = -64;
        p.height = -48;
        p.style = WS_POPUP | WS_VISIBLE;
        p.className = wc.lpszClassName;
        p.title = "driver";
        p.workWidth = -64;
        p.workHeight = -48;
        window = CreateWindowContext(app, &p);
        // Results up to 2 count as failures here, so a check for null alone would let some of them
        // pass as a window.
        ASSERT_GT(reinterpret_cast<uintptr_t>(window), 2u) << kNoX << ": no window could be made";
        Lookup l = Find(32, 4, 5);
        ASSERT_NE(l.prototype, nullptr);
        cSurfaceObject* s = cSurfaceObject::NewSurface();
        s->Create(64, 48, l.prototype);
        ASSERT_EQ(s->implementation->GetType(), 9);
        // The window gives back the surface it had before, and the caller has to delete it. The
        // new one is then reached through window->workSurface.
        cSurfaceObject* previous = nullptr;
        ASSERT_EQ(AttachWorkSurface(window, s, &previous), 1);
        if (previous) cSurfaceObject::DeleteSurface(previous);
        // Messages left over from creating the window are handled before the log is cleared; a
        // late paint would otherwise add a P to a test's calls.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        ForgetCalls();
    }
    void TearDown() override {
        // The environment outlives the test, so a refusal left set would also make the next test's
        // switch fail.
        SetEnvironmentVariableA("StandIn.refuse.mode", nullptr);
        // Goes on until nothing is full-screen any more, while the application context still
        // exists.
        while (LeaveFullScreen()) {
        }
        if (app) DestroyAppContext(app);
    }
    AppContext* app = nullptr;
    WindowContext* window = nullptr;
};

TEST_F(DriverDisplayModes, FullScreenIsTheDriversSwitch) {
    // Success is reported as the colour depth of the mode, and 0 means that no switch was made.
    EXPECT_EQ(EnterFullScreen(window, 640, 480, 16), 16);
    EXPECT_EQ(Calls(), "S");
    EXPECT_EQ(Environment("StandIn.ortkd3d9.dll.mode"), "640x480x16");
    EXPECT_EQ(EnterFullScreen(window, 800, 600, 32), 0) << "already full-screen";
    EXPECT_EQ(Calls(), "S");
    EXPECT_EQ(LeaveFullScreen(), 1) << "a driver's way back is taken at its word";
    EXPECT_EQ(Calls(), "SR");
    EXPECT_EQ(LeaveFullScreen(), 0);
    EXPECT_EQ(Calls(), "SR");

    // A refused switch leaves the log at "SR", and so does the LeaveFullScreen after it: with no
    // window full-screen, the driver is not called.
    SetEnvironmentVariableA("StandIn.refuse.mode", "1");
    EXPECT_EQ(EnterFullScreen(window, 640, 480, 16), 0);
    EXPECT_EQ(LeaveFullScreen(), 0) << "the refused window is not full-screen";
    EXPECT_EQ(Calls(), "SR");
}

TEST_F(DriverDisplayModes, DestroyingTheFullScreenWindowSwitchesBack) {
    ASSERT_EQ(EnterFullScreen(window, 640, 480, 32), 32);
    // Destroying the window has to do the driver's way back itself and also clear the full-screen
    // state, so the later LeaveFullScreen finds nothing to undo.
    DestroyWindowContext(window);
    window = nullptr;
    EXPECT_EQ(Calls(), "SR");
    EXPECT_EQ(LeaveFullScreen(), 0);
}

struct Modes {
    std::vector<DisplayMode> seen;
    bool stop = false;
};

// Copies the mode, as the pointer need not stay valid after the call. Returning 0 ends the
// listing, and the mode just shown is already recorded by then, so a stopped listing has one
// entry.
int ORVANE_CDECL Collect(DisplayMode* mode, void* user) {
    auto* m = static_cast<Modes*>(user);
    m->seen.push_back(*mode);
    return m->stop ? 0 : 1;
}

TEST_F(DriverDisplayModes, TheDriverListsItsModes) {
    Modes all;
    window->workSurface->EnumDisplayModes(Collect, &all);
    ASSERT_EQ(all.seen.size(), 2u);
    EXPECT_EQ(all.seen[1].width, 800);
    EXPECT_EQ(all.seen[1].height, 600);
    EXPECT_EQ(all.seen[1].bitsPerPixel, 16);
    Modes first;
    first.stop = true;
    window->workSurface->EnumDisplayModes(Collect, &first);
    EXPECT_EQ(first.seen.size(), 1u);
}

// A window drawn through the driver is painted by the driver's presentation, and its
// background is never erased.
TEST_F(DriverDisplayModes, PaintingADriverWindowPresentsTheFrame) {
    InvalidateRect(window->window, nullptr, TRUE);
    // UpdateWindow sends the paint message directly instead of queueing it, so the log can be read
    // on the next line.
    UpdateWindow(window->window);
    EXPECT_EQ(Calls(), "P");
    HDC dc = GetDC(window->window);
    // A 0 answer to WM_ERASEBKGND says that the background was not erased. The message is sent by
    // hand to see that answer, and it must not cause a second presentation.
    EXPECT_EQ(SendMessageA(window->window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 0);
    ReleaseDC(window->window, dc);
    EXPECT_EQ(Calls(), "P");
}

}  // namespace
