// Presentation hands a driver's work surface over to the driver: the stand-in driver, loaded as
// ortkd3d9.dll, logs the operations it is asked for.
#include <windows.h>

#include "driver_scenario.h"
#include "orvane/window.h"

namespace {

using namespace scenario;

const char kNoX[] = "no X server (DISPLAY unset or unreachable)";

// The log is one string in the process environment, with a letter added per operation, so a test
// can compare the order of operations as well as their number. The buffer starts empty, so an
// unset variable reads as "".
std::string Calls() {
    char value[256] = "";
    GetEnvironmentVariableA("StandIn.ortkd3d9.dll.calls", value, sizeof value);
    return value;
}

// Called after AttachDriverSurface, so that whatever the driver logged while the surface was made
// and attached stays out of the comparison.
void ForgetCalls() { SetEnvironmentVariableA("StandIn.ortkd3d9.dll.calls", ""); }

class DriverPresentation : public ::testing::Test {
protected:
    void SetUp() override {
        RequireDriverFiles(false, true);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "OrvaneDriverPresent";
        // Nothing here unregisters the class. A later test in the same process therefore fails to
        // register the name again, which does no harm because the first registration still stands.
        RegisterClassA(&wc);
        app = CreateAppContext(wc.hInstance, nullptr);
        ASSERT_NE(app, nullptr);
        WindowParams p = {};
        p.size = offsetof(WindowParams, wrap);
        p.instance = wc.hInstance;
        p.width = -64;
        p.height = -48;
        p.style = WS_POPUP | WS_VISIBLE;
        p.className = wc.lpszClassName;
        p.title = "driver";
        p.workWidth = -64;
        p.workHeight = -48;
        p.kind = WINDOW_KIND_SPRITES;
        window = CreateWindowContext(app, &p);
        // The values 0, 1 and 2 all count as failure, so a small non-null result is not mistaken
        // for a window pointer.
        ASSERT_GT(reinterpret_cast<uintptr_t>(window), 2u) << kNoX << ": no window could be made";
    }
    void TearDown() override {
        // TearDown also runs after a fatal failure in SetUp, when app may still be null.
        if (app) DestroyAppContext(app);
    }

    // A driver surface of a kind, attached as the work surface (type 9 + kind - 4).
    void AttachDriverSurface(int kind) {
        Lookup l = Find(32, kind, 5);
        ASSERT_NE(l.prototype, nullptr);
        cSurfaceObject* s = cSurfaceObject::NewSurface();
        s->Create(64, 48, l.prototype);
        // Confirms that the surface really belongs to the driver and is not a DIB section put in
        // its place: kind 6, for example, must give type 11. At 64x48 it is well above the tiny
        // sizes that get substituted.
        ASSERT_EQ(s->implementation->GetType(), 9 + kind - 4);
        cSurfaceObject* previous = nullptr;
        ASSERT_EQ(AttachWorkSurface(window, s, &previous), 1);
        // The window hands back the surface it held before, and deleting that one is up to the
        // caller. In a loop over kinds, each round thus disposes of the surface of the round
        // before.
        if (previous) cSurfaceObject::DeleteSurface(previous);
    }

    AppContext* app = nullptr;
    WindowContext* window = nullptr;
};

TEST_F(DriverPresentation, TheFrameSurfacePresentsItselfAndTheListEmpties) {
    AttachDriverSurface(4);
    ForgetCalls();
    AddDirtyRectCoords(window, 0, 0, 10, 10);
    PresentWindow(window);
    EXPECT_EQ(Calls(), "P");
    EXPECT_EQ(GetDirtyList(window)->count, 0);

    // Waiting for the blank is the driver's own operation, asked for first.
    window->displayFlags |= DISPLAY_FLAG_VBLANK;
    // The log is not cleared between the steps of this test, so each expected string extends the
    // last: "P" grows by "VP" to "PVP".
    AddDirtyRect(window, nullptr);
    PresentWindow(window);
    EXPECT_EQ(Calls(), "PVP");
    EXPECT_EQ(GetDirtyList(window)->count, 0);

    EnablePresentation(window, 0);
    AddDirtyRect(window, nullptr);
    PresentWindow(window);
    EXPECT_EQ(Calls(), "PVP") << "suspended";
    // The rectangle stays queued while presentation is suspended.
    EXPECT_EQ(GetDirtyList(window)->count, 1);
    EnablePresentation(window, 1);

    NotifyWorkSurfaceDriver(window);
    // Only "N" was added, so switching presentation back on did not by itself present the
    // rectangle still waiting in the list.
    EXPECT_EQ(Calls(), "PVPN");
}

TEST_F(DriverPresentation, OtherDriverKindsOnlyEmptyTheList) {
    for (int kind : {5, 6, 7}) {
        SCOPED_TRACE(kind);
        AttachDriverSurface(kind);
        ForgetCalls();
        window->displayFlags |= DISPLAY_FLAG_VBLANK;
        AddDirtyRectCoords(window, 0, 0, 10, 10);
        PresentWindow(window);
        // The blank flag is set here too, yet no "V" appears: these kinds are asked for neither
        // the wait nor the presentation.
        EXPECT_EQ(Calls(), "");
        EXPECT_EQ(GetDirtyList(window)->count, 0);
    }
}

TEST_F(DriverPresentation, AnApplicationDrawingThroughTheDriverMarksNothing) {
    const int mode = SetDisplayFormat(app, APP_MODE_DRIVER | 8);
    ASSERT_EQ(mode & APP_MODE_DRIVER, APP_MODE_DRIVER) << "the driver did not load";
    EXPECT_EQ(mode & APP_MODE_DRIVER_CODE6, 0) << "ortkd3d9.dll is the one beside the library";
    AttachDriverSurface(4);
    ForgetCalls();
    AddDirtyRectCoords(window, 0, 0, 10, 10);
    FillWindowRect(window, 0, 0, 5, 5, 0xFF);
    // Both the explicit mark and the fill leave the list empty, in contrast to the first test,
    // where the application was not in driver mode.
    EXPECT_EQ(GetDirtyList(window)->count, 0);
    PresentWindow(window);
    // An empty list does not hold the presentation back: the frame surface is still asked to
    // present itself.
    EXPECT_EQ(Calls(), "P");
}

}  // namespace
