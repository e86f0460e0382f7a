// The hidden window that holds the device's cooperative level when the program gives none:
// a small window just outside the visible desktop, which goes back there when the display
// changes, and the virtual-screen rectangle it is placed by.
#include "ds_sound_fixture_win32.h"

namespace {

using namespace ds_test;

TEST_F(DsWorld, TheHiddenWindowSitsAboveAndLeftOfTheVirtualScreen) {
    RECT screen = {};
    GetVirtualScreenRect(&screen);
    EXPECT_EQ(screen.left, GetSystemMetrics(SM_XVIRTUALSCREEN));
    EXPECT_EQ(screen.top, GetSystemMetrics(SM_YVIRTUALSCREEN));
    EXPECT_EQ(screen.right - screen.left, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    EXPECT_EQ(screen.bottom - screen.top, GetSystemMetrics(SM_CYVIRTUALSCREEN));

    CDSSoundAPI* api = DsManager()->dsApi;
    ASSERT_NE(api->window, nullptr) << "no hidden window (is the X server there? DISPLAY)";
    EXPECT_EQ(api->windowOwned, 1);
    EXPECT_EQ(DsManager()->window, api->window);
    char name[64] = {};
    GetClassNameA(api->window, name, sizeof name);
    EXPECT_STREQ(name, "SoundMgr_SoundClass");
    EXPECT_TRUE(GetWindowLongA(api->window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    RECT at = {};
    ASSERT_TRUE(GetWindowRect(api->window, &at));
    EXPECT_EQ(at.left, screen.left - 50);
    EXPECT_EQ(at.top, screen.top - 50);
    EXPECT_EQ(at.right - at.left, 10);
    EXPECT_EQ(at.bottom - at.top, 10);

    // Moved away, it comes back when the display changes, keeping its size.
    SetWindowPos(api->window, nullptr, 100, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageA(api->window, WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
    ASSERT_TRUE(GetWindowRect(api->window, &at));
    EXPECT_EQ(at.left, screen.left - 50);
    EXPECT_EQ(at.top, screen.top - 50);
    EXPECT_EQ(at.right - at.left, 10);

    // A second manager shares it; the window goes with the last manager.
    HWND window = api->window;
    CSoundManager* second = CreateSoundManager(nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->Activate(nullptr), 1);
    EXPECT_EQ(static_cast<CDSSoundManager*>(second)->window, window);
    second->Delete();
    EXPECT_TRUE(IsWindow(window));
    manager->Delete();
    manager = nullptr;
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(api->window, nullptr);
}

}  // namespace
