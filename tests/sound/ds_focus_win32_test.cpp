// Focus and the device's cooperative level with real windows: the program's window holds the
// level and no hidden window is made; the hidden window, when there is one, never keeps the
// focus; sounds loaded for global focus keep playing while another window has it; and when the
// program destroys the window the level rests on, the level moves to its new window.
#include "ds_device_wrapper_win32.h"
#include "ds_sound_fixture_win32.h"

namespace {

using namespace ds_test;

void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// A visible top-level window standing for a program's own; null without an X server.
HWND MakeWindow(const char* title, int x) {
    static ATOM atom = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "OrvaneFocusTest";
        return RegisterClassA(&wc);
    }();
    if (!atom) return nullptr;
    HWND w = CreateWindowExA(0, "OrvaneFocusTest", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, 40, 200, 120, nullptr,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
    Pump();
    return w;
}

bool Focus(HWND w) {
    SetForegroundWindow(w);
    SetActiveWindow(w);
    Pump();
    return GetForegroundWindow() == w && GetActiveWindow() == w;
}

DWORD BufferFlags(CSound* s) {
    DSBCAPS caps = {};
    caps.dwSize = sizeof caps;
    IDirectSoundBuffer* b = static_cast<CDSSound*>(s)->buffer;
    return b && SUCCEEDED(b->GetCaps(&caps)) ? caps.dwFlags : 0;
}

class DsFocus : public DsWorld {
protected:
    void SetUp() override {
        DsWorld::SetUp();
        if (HasFatalFailure()) return;
        // Each case makes its managers on windows of its own.
        manager->Delete();
        manager = nullptr;
        ASSERT_NE(app = MakeWindow("the program", 40), nullptr) << "no window (is the X server there? DISPLAY)";
        ASSERT_NE(other = MakeWindow("another program", 300), nullptr);
        ASSERT_TRUE(Focus(app));
    }
    void TearDown() override {
        DsWorld::TearDown();
        for (HWND w : {app, other})
            if (w && IsWindow(w)) DestroyWindow(w);
    }

    HWND app = nullptr, other = nullptr;
};

TEST_F(DsFocus, TheProgramsWindowHoldsTheLevelAndNoHiddenWindowIsMade) {
    manager = CreateSoundManager(app);
    ASSERT_NE(manager, nullptr);
    CDSSoundAPI* api = DsManager()->dsApi;
    EXPECT_EQ(api->window, app);
    EXPECT_EQ(api->windowOwned, 0);
    ASSERT_EQ(manager->Activate(app), 1);
    EXPECT_EQ(DsManager()->window, app);
    EXPECT_EQ(api->levelWindow, app);
    EXPECT_EQ(FindWindowA("SoundMgr_SoundClass", nullptr), nullptr) << "a hidden window beside the program's";

    // A second manager given no window shares the program's.
    CSoundManager* second = CreateSoundManager(nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->Activate(nullptr), 1);
    EXPECT_EQ(static_cast<CDSSoundManager*>(second)->window, app);
    EXPECT_EQ(FindWindowA("SoundMgr_SoundClass", nullptr), nullptr);
    second->Delete();

    const WAVEFORMATEX f = Pcm(1, 16, 22050);
    CSound* s = Load(f, Sine(f, 700, 0.5, 0.4));
    ASSERT_NE(s, nullptr);
    size_t mark = Mark();
    ASSERT_EQ(s->Play(), 1);
    ASSERT_TRUE(WaitUntilDone(s));
    Heard h = Listen(mark);
    Print("on the program's window", h);
    EXPECT_NEAR(h.left.frequency, 700, 1.0);
    EXPECT_NEAR(h.Seconds(h.left), 0.4, 0.01);
    manager->Delete();
    manager = nullptr;
    EXPECT_TRUE(IsWindow(app)) << "the program's window is the program's to destroy";
    EXPECT_EQ(api->window, nullptr);
}

TEST_F(DsFocus, TheHiddenWindowPassesTheActivationOn) {
    manager = CreateSoundManager(nullptr);
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->Activate(nullptr), 1);
    HWND hidden = DsManager()->dsApi->window;
    ASSERT_NE(hidden, nullptr);
    ASSERT_NE(hidden, app);
    EXPECT_EQ(DsManager()->dsApi->windowOwned, 1);
    // Made visible, yet it takes the focus from nobody; activated, it hands the activation back
    // to the window that had it, wherever that is in the Z order (here another window lies
    // between: without a window manager activation raises nothing).
    EXPECT_EQ(GetForegroundWindow(), app);
    EXPECT_EQ(GetWindow(hidden, GW_HWNDNEXT), other);
    for (HWND had : {app, other}) {
        ASSERT_TRUE(Focus(had));
        SetActiveWindow(hidden);
        Pump();
        EXPECT_EQ(GetActiveWindow(), had);
        SetForegroundWindow(hidden);
        Pump();
        EXPECT_EQ(GetForegroundWindow(), had);
        EXPECT_EQ(GetActiveWindow(), had);
    }
}

// What each kind of sound does while another window has the focus: both are heard whole and
// gapless here. A device that follows the focus (Wine's does not) silences the sound without
// global focus meanwhile, so only the buffer flags tell the two apart in this test.
TEST_F(DsFocus, GlobalFocusSoundsPlayOnWhileAnotherWindowHasTheFocus) {
    manager = CreateSoundManager(app);
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->Activate(app), 1);
    const struct Case {
        int flags;
        DWORD bufferFlag;  // DSBCAPS_GLOBALFOCUS or 0
        double hz;
    } cases[] = {{SOUND_LOAD_GLOBAL_FOCUS, DSBCAPS_GLOBALFOCUS, 1000}, {0, 0, 500},
                 {SOUND_LOAD_GLOBAL_FOCUS | SOUND_LOAD_STREAM, DSBCAPS_GLOBALFOCUS, 800}};
    const WAVEFORMATEX f = Pcm(1, 16, 22050);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "load flags " << c.flags);
        ASSERT_TRUE(Focus(app));
        CSound* s = Load(f, Sine(f, c.hz, 0.5, 1.5), c.flags);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->globalFocus, c.bufferFlag ? 1 : 0);
        size_t mark = Mark();
        ASSERT_EQ(s->Play(), 1);
        EXPECT_EQ(BufferFlags(s) & DSBCAPS_GLOBALFOCUS, c.bufferFlag);
        EXPECT_TRUE(BufferFlags(s) & DSBCAPS_CTRLVOLUME);
        Sleep(50);
        // The focus goes to another program's window while the sound plays, and comes back.
        EXPECT_TRUE(Focus(other));
        Sleep(100);
        EXPECT_TRUE(s->IsPlaying() || s->HasEnded());
        EXPECT_TRUE(Focus(app));
        ASSERT_TRUE(WaitUntilDone(s));
        Heard h = Listen(mark);
        Print(c.bufferFlag ? "global focus, the focus away meanwhile" : "no global focus, the focus away meanwhile", h);
        if (c.bufferFlag) {
            EXPECT_NEAR(h.Seconds(h.left), 1.5, 0.01);
            EXPECT_NEAR(h.left.frequency, c.hz, 1.0);
            EXPECT_GT(orvtest::EnergyShareAt(h.samples, 2, 0, orvtest::kSinkRate, h.left.firstFrame, h.left.frames, c.hz),
                      0.99)
                << "the sound broke off while the focus was away";
        }
        s->Unload();
    }
}

TEST_F(DsFocus, TheLevelMovesOffAWindowTheProgramDestroyed) {
    // The program's first window; the test's own device records the levels set on it.
    manager = CreateSoundManager(app);
    ASSERT_NE(manager, nullptr);
    CDSSoundAPI* api = DsManager()->dsApi;
    ASSERT_EQ(api->device, nullptr);
    WrappedDevice* device = WrapDefaultDevice(app, {});
    ASSERT_NE(device, nullptr);
    api->device = device;
    api->levelWindow = app;
    ASSERT_EQ(manager->Activate(app), 1);
    EXPECT_EQ(device->levels.size(), 1u) << "a level on a live window stays where it is";

    // The program remakes its window (going full screen, say) and keeps its manager.
    HWND first = app;
    DestroyWindow(first);
    app = MakeWindow("the program, again", 60);
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(Focus(app));
    CSoundManager* again = CreateSoundManager(app);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(api->window, app) << "the API still names the destroyed window";
    ASSERT_EQ(again->Activate(app), 1);
    ASSERT_EQ(device->levels.size(), 2u);
    EXPECT_EQ(device->levels.back().window, app);
    EXPECT_EQ(device->levels.back().level, static_cast<DWORD>(DSSCL_PRIORITY));
    EXPECT_EQ(api->levelWindow, app);

    // A third manager given no window takes the program's new window, not the destroyed one.
    CSoundManager* third = CreateSoundManager(nullptr);
    ASSERT_NE(third, nullptr);
    ASSERT_EQ(third->Activate(nullptr), 1);
    EXPECT_EQ(static_cast<CDSSoundManager*>(third)->window, app);
    EXPECT_EQ(device->levels.size(), 2u);

    // And sound plays on through the new window's level.
    const WAVEFORMATEX f = Pcm(1, 16, 22050);
    std::vector<uint8_t> file = MakeTpcm(f, Sine(f, 600, 0.5, 0.4));
    MemoryStream stream(file);
    CSound* s = again->LoadSound(stream.get(), 0, 0);
    ASSERT_NE(s, nullptr);
    size_t mark = Mark();
    ASSERT_EQ(s->Play(), 1);
    ASSERT_TRUE(WaitUntilDone(s));
    Heard h = Listen(mark);
    Print("after the window was remade", h);
    EXPECT_NEAR(h.left.frequency, 600, 1.0);
    EXPECT_NEAR(h.Seconds(h.left), 0.4, 0.01);
    third->Delete();
    again->Delete();
}

}  // namespace
