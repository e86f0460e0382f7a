// The window's cursor and the nestable wait cursor, moving and resizing in work-surface terms,
// and the menu bar and the stored frame height.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "orvane.h"
#include "window/present_fixture_win32.h"

namespace {

using present::NoWindowMessage;
using present::PumpMessages;

// Creates a real visible window for each test and checks its cursor, size, position and menu both
// in the WindowContext fields and through the Windows API. SetUp makes the application context and
// then the main window through Make, which a test can call again for a child. Messages are pumped
// after creation and after teardown, so queued ones are handled before the test goes on. The
// resize and move tests apply several calls in a row, so a later step starts from the geometry the
// earlier one left.
class WindowGeometry : public ::testing::Test {
protected:
    void SetUp() override {
        app = CreateAppContext(GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(app, nullptr);
        window = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr);
        ASSERT_NE(window, nullptr) << NoWindowMessage();
    }
    void TearDown() override {
        if (app) DestroyAppContext(app);
        PumpMessages();
    }
    WindowContext* Make(DWORD style, HWND parent) {
        WindowParams p = {};
        p.size = offsetof(WindowParams, wrap);
        p.instance = GetModuleHandleA(nullptr);
        p.parent = parent;
        // A negative size is a client size by its magnitude, so the client area starts at 200 by
        // 150 whatever the frame adds.
        p.width = -200;
        p.height = -150;
        p.x = 40;
        p.y = 30;
        p.style = style;
        p.title = "geometry";
        p.className = present::RegisterTestClass();
        p.workWidth = -200;
        p.workHeight = -150;
        p.cursor = LoadCursor(nullptr, IDC_CROSS);
        p.background = 1;
        WindowContext* c = CreateWindowContext(app, &p);
        // Results of 0, 1 and 2 are taken as failure codes, not pointers, so a plain null check
        // would let two of them through.
        if (reinterpret_cast<uintptr_t>(c) <= 2) return nullptr;
        PumpMessages();
        return c;
    }
    AppContext* app = nullptr;
    WindowContext* window = nullptr;
};

TEST_F(WindowGeometry, WaitCursorsNestAndSetWindowCursorEndsThem) {
    const HCURSOR cross = LoadCursor(nullptr, IDC_CROSS), wait = LoadCursor(nullptr, IDC_WAIT);
    const HCURSOR beam = LoadCursor(nullptr, IDC_IBEAM), arrow = LoadCursor(nullptr, IDC_ARROW);
    ASSERT_EQ(window->cursor, cross);

    // Two levels are opened, so the first EndWaitCursor just lowers the count to 1; the second
    // brings the cross back and clears savedCursor.
    BeginWaitCursor(window);
    BeginWaitCursor(window);
    EXPECT_EQ(window->cursor, wait);
    EXPECT_EQ(GetCursor(), wait);
    EXPECT_EQ(window->waitCursorCount, 2);
    EndWaitCursor(window);
    EXPECT_EQ(window->cursor, wait) << "one level is still open";
    EndWaitCursor(window);
    EXPECT_EQ(window->cursor, cross);
    EXPECT_EQ(GetCursor(), cross);
    EXPECT_EQ(window->savedCursor, nullptr);
    EndWaitCursor(window);  // nothing open: nothing changes
    EXPECT_EQ(window->cursor, cross);
    EXPECT_EQ(window->waitCursorCount, 0);

    // A cursor set while waiting ends the waiting; the saved cursor does not come back.
    BeginWaitCursor(window);
    // The previous cursor returned is the wait cursor being shown, not the cross saved underneath
    // it.
    EXPECT_EQ(SetWindowCursor(window, beam), wait);
    EXPECT_EQ(window->waitCursorCount, 0);
    EXPECT_EQ(GetCursor(), beam);
    EndWaitCursor(window);
    EXPECT_EQ(window->cursor, beam);
    EXPECT_EQ(SetWindowCursor(window, reinterpret_cast<HCURSOR>(1)), beam);
    EXPECT_EQ(window->cursor, arrow) << "1 is the standard arrow";

    EXPECT_EQ(SetWindowCursor(nullptr, beam), nullptr);
    BeginWaitCursor(nullptr);
    EndWaitCursor(nullptr);
}

RECT Outer(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    return r;
}

TEST_F(WindowGeometry, ResizingTakesOuterOrClientSizes) {
    const RECT start = Outer(window->window);
    struct Case {
        int width, height;
        int outerWidth, outerHeight;  // 0: the client size given by the magnitude
    } cases[] = {
        {-320, -200, 0, 0},
        {0x8000, -100, start.right - start.left, 0},
        {300, 0x8000, 300, 0},
        {260, 240, 260, 240},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.width) + " x " + std::to_string(k.height));
        // Measured again for each row because a kept dimension refers to the row before: the
        // second row must keep the outer width that a 320 pixel client produced.
        const RECT before = Outer(window->window);
        ResizeWindowContext(window, k.width, k.height);
        const RECT after = Outer(window->window);
        RECT client;
        GetClientRect(window->window, &client);
        EXPECT_EQ(after.left, before.left) << "not moved";
        EXPECT_EQ(after.top, before.top);
        // 0x8000 means keep this dimension. It is a positive number, so it has to be tested before
        // the sign decides between client and outer size.
        if (k.width == 0x8000) {
            EXPECT_EQ(after.right - after.left, before.right - before.left);
        } else if (k.width <= 0) {
            EXPECT_EQ(client.right, -k.width);
        } else {
            EXPECT_EQ(after.right - after.left, k.outerWidth);
        }
        if (k.height == 0x8000) {
            EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
        } else if (k.height <= 0) {
            EXPECT_EQ(client.bottom, -k.height);
        } else {
            EXPECT_EQ(after.bottom - after.top, k.outerHeight);
        }
    }
    ResizeWindowContext(nullptr, 10, 10);
}

TEST_F(WindowGeometry, MovingKeepsWhatIsNotGiven) {
    MoveWindowContext(window, 70, 60);
    RECT r = Outer(window->window);
    EXPECT_EQ(r.left, 70);
    EXPECT_EQ(r.top, 60);
    const int width = r.right - r.left;
    MoveWindowContext(window, WINDOW_KEEP, 90);
    r = Outer(window->window);
    EXPECT_EQ(r.left, 70);
    EXPECT_EQ(r.top, 90);
    MoveWindowContext(window, 110, WINDOW_KEEP);
    r = Outer(window->window);
    EXPECT_EQ(r.left, 110);
    EXPECT_EQ(r.top, 90);
    EXPECT_EQ(r.right - r.left, width) << "not resized";

    // A child window keeps its place in its parent when a coordinate is kept.
    WindowContext* child = Make(WS_CHILD | WS_VISIBLE, window->window);
    ASSERT_NE(child, nullptr);
    MoveWindowContext(child, 15, 12);
    // A child is placed in its parent's client coordinates. Keeping x must give 15 again; reusing
    // the child's screen position would shift it by where the parent stands.
    MoveWindowContext(child, WINDOW_KEEP, 20);
    POINT at = {0, 0};
    // The child has no border or caption, so its client origin is also its window corner and can
    // be compared with the position given.
    MapWindowPoints(child->window, window->window, &at, 1);
    EXPECT_EQ(at.x, 15);
    EXPECT_EQ(at.y, 20);
    MoveWindowContext(nullptr, 1, 1);
}

// The stored frame height follows the menu bar, so the window procedure's size limits stay right.
TEST_F(WindowGeometry, MenusKeepTheFrameHeightRight) {
    // The height of a single-line menu bar, which is what frameHeight must gain with the first
    // menu and lose again when the menu is removed.
    const int bar = GetSystemMetrics(SM_CYMENU);
    const int frame = window->frameHeight;
    HMENU menu = CreateMenu();
    AppendMenuA(menu, MF_STRING, 1, "File");
    EXPECT_EQ(SetWindowMenu(window, menu, 7), menu);
    EXPECT_EQ(GetMenu(window->window), menu);
    EXPECT_EQ(window->menu, menu);
    EXPECT_EQ(window->menuValue, 7);
    EXPECT_EQ(window->frameHeight, frame + bar);

    HMENU other = CreateMenu();
    AppendMenuA(other, MF_STRING, 2, "Edit");
    SetWindowMenu(window, other, 8);
    EXPECT_EQ(window->frameHeight, frame + bar) << "one bar replaces the other";

    EXPECT_EQ(SetWindowMenu(window, nullptr, 0), nullptr);
    EXPECT_EQ(GetMenu(window->window), nullptr);
    EXPECT_EQ(window->frameHeight, frame);
    // Windows destroys a menu along with its window only while it is attached; both were detached
    // above, so the test frees them itself.
    DestroyMenu(menu);
    DestroyMenu(other);
    EXPECT_EQ(SetWindowMenu(nullptr, menu, 0), nullptr);
}

}  // namespace
