// The shared window procedure driven through real windows and their message loops: repainting
// from the work surface, the size limits, the cursor, the release of the context, MDI frames
// and children, and the dialog key hook in a real modal dialog.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "orvane.h"
#include "window/present_fixture_win32.h"

namespace {

using present::Hex;
using present::NoWindowMessage;
using present::Pattern;
using present::PumpMessages;

// One class per form of the procedure; no class background or cursor of their own, so what is
// painted and shown comes from the procedure.
const char* AnsiClass() {
    static const char* name = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.cbWndExtra = sizeof(void*);
        wc.lpszClassName = "OrvaneProcAnsi";
        RegisterClassA(&wc);
        return wc.lpszClassName;
    }();
    return name;
}

const wchar_t* WideClass() {
    static const wchar_t* name = [] {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = WindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.cbWndExtra = sizeof(void*);
        wc.lpszClassName = L"OrvaneProcWide";
        RegisterClassW(&wc);
        return wc.lpszClassName;
    }();
    return name;
}

int g_destroyed = 0;
uint32_t ORVANE_CDECL CountDestroy(Sprite*, int message, uint32_t) {
    if (message == SPRITE_MSG_DESTROY) ++g_destroyed;
    return 0;
}

class WindowProcTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        app = CreateAppContext(GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(app, nullptr);
        SetDisplayFormat(app, 8);
    }
    void TearDown() override {
        if (app) DestroyAppContext(app);
        PumpMessages();
    }
    bool Wide() const { return GetParam(); }

    // A kind-1 window of the procedure's class with a client and work area of width x height.
    WindowContext* Make(int width, int height, DWORD style = WS_POPUP | WS_VISIBLE, int flags = 0,
                        HWND parent = nullptr, int kind = WINDOW_KIND_SPRITES, uint32_t background = 0) {
        WindowParams p = {};
        p.size = offsetof(WindowParams, wrap);
        p.instance = GetModuleHandleA(nullptr);
        p.parent = parent;
        p.width = -width;
        p.height = -height;
        p.x = 30;
        p.y = 30;
        p.style = style;
        p.workWidth = -width;
        p.workHeight = -height;
        p.cursor = LoadCursor(nullptr, IDC_CROSS);
        p.kind = kind;
        p.background = background;
        p.windowFlags = flags;
        WindowContext* c;
        if (Wide()) {
            p.title = L"proc";
            p.className = WideClass();
            c = CreateWindowContextW(app, &p);
        } else {
            p.title = "proc";
            p.className = AnsiClass();
            c = CreateWindowContext(app, &p);
        }
        if (reinterpret_cast<uintptr_t>(c) <= 2) return nullptr;
        PumpMessages();
        return c;
    }

    AppContext* app = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Forms, WindowProcTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Utf16" : "Ansi"; });

// Erasing an invalidated part repaints exactly that part from the work surface; with the
// default-paint flag the procedure leaves it to the default handling, which paints nothing here.
TEST_P(WindowProcTest, InvalidatedAreasAreRepaintedFromTheWorkSurface) {
    constexpr int kW = 64, kH = 48;
    struct Case {
        int flags;
        RECT invalid;
        bool repainted;
    } cases[] = {
        {0, {10, 8, 30, 20}, true},
        {0, {0, 0, kW, kH}, true},
        {0, {50, 40, 90, 90}, true},  // reaches past the client area
        {WINDOW_FLAG_DEFAULT_PAINT, {10, 8, 30, 20}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("flags " + std::to_string(k.flags) + " rect " + std::to_string(k.invalid.left) + "," +
                     std::to_string(k.invalid.top));
        WindowContext* c = Make(kW, kH, WS_POPUP | WS_VISIBLE, k.flags);
        ASSERT_NE(c, nullptr) << NoWindowMessage();
        cSurfaceObject* work = present::MakeWorkSurface(kW, kH);
        present::FillPattern(work);
        cSurfaceObject* previous = nullptr;
        ASSERT_EQ(AttachWorkSurface(c, work, &previous), 1);
        PumpMessages();
        present::PaintWindow(c->window, present::kWindowBackground);
        InvalidateRect(c->window, &k.invalid, TRUE);
        UpdateWindow(c->window);
        present::Pixels shown = present::ReadWindow(c->window, kW, kH);
        int wrong = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool inside = k.repainted && present::Inside(k.invalid, x, y);
                const OrvColour want = inside ? Pattern(x, y) : present::kWindowBackground;
                if (shown(x, y) != want && wrong++ < 3) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << Hex(shown(x, y)) << ", want " << Hex(want);
                }
            }
        EXPECT_EQ(wrong, 0);
        DestroyWindowContext(c);
    }
}

// Without a work surface, erasing fills with the window's background brush; a window of kind 1
// keeps a palette index there instead, and nothing is filled.
TEST_P(WindowProcTest, WithoutAWorkSurfaceTheBackgroundBrushErases) {
    constexpr int kW = 40, kH = 30;
    struct Case {
        int kind;
        uint32_t background;
        OrvColour shown;
    } cases[] = {
        {0, 1, ORV_RGB(255, 255, 255)},  // 1: the white stock brush
        {WINDOW_KIND_SPRITES, ORV_RGB(255, 255, 255), present::kWindowBackground},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("kind " + std::to_string(k.kind));
        WindowContext* c = Make(kW, kH, WS_POPUP | WS_VISIBLE, 0, nullptr, k.kind, k.background);
        ASSERT_NE(c, nullptr) << NoWindowMessage();
        present::PaintWindow(c->window, present::kWindowBackground);
        InvalidateRect(c->window, nullptr, TRUE);
        UpdateWindow(c->window);
        present::Pixels shown = present::ReadWindow(c->window, kW, kH);
        EXPECT_EQ(shown(0, 0), k.shown) << Hex(shown(0, 0));
        EXPECT_EQ(shown(kW - 1, kH - 1), k.shown) << Hex(shown(kW - 1, kH - 1));
        DestroyWindowContext(c);
    }
}

TEST_P(WindowProcTest, EraseOnAMinimisedWindowPaintsNothingAndSaysDone) {
    WindowContext* c = Make(40, 30, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_NE(c, nullptr) << NoWindowMessage();
    ShowWindow(c->window, SW_MINIMIZE);
    PumpMessages();
    ASSERT_TRUE(IsIconic(c->window));
    HDC dc = GetDC(c->window);
    EXPECT_EQ(SendMessageA(c->window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    ReleaseDC(c->window, dc);
}

// The window cannot be made larger than its work surface plus the frame: resizable windows
// through WM_GETMINMAXINFO, others by the correction on WM_SIZE; stretching windows may grow.
TEST_P(WindowProcTest, WindowsDoNotGrowBeyondTheirWorkSurface) {
    // Wider than the smallest width a resizable window may have.
    constexpr int kW = 200, kH = 150;
    struct Case {
        const char* name;
        DWORD style;
        int flags;
        bool limited;
    } cases[] = {
        {"resizable", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, true},
        {"popup", WS_POPUP | WS_BORDER | WS_VISIBLE, 0, true},
        {"stretching popup", WS_POPUP | WS_BORDER | WS_VISIBLE, WINDOW_FLAG_STRETCH, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WindowContext* c = Make(kW, kH, k.style, k.flags);
        ASSERT_NE(c, nullptr) << NoWindowMessage();
        MINMAXINFO info = {};
        info.ptMaxSize = {5000, 5000};
        info.ptMaxTrackSize = {5000, 5000};
        SendMessageA(c->window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(info.ptMaxSize.x, c->frameWidth + kW);
        EXPECT_EQ(info.ptMaxSize.y, c->frameHeight + kH);
        EXPECT_EQ(info.ptMaxTrackSize.x, c->frameWidth + kW);
        EXPECT_EQ(info.ptMaxTrackSize.y, c->frameHeight + kH);

        SetWindowPos(c->window, nullptr, 0, 0, 400, 360, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        PumpMessages();
        RECT client;
        GetClientRect(c->window, &client);
        if (k.limited) {
            EXPECT_EQ(client.right, kW);
            EXPECT_EQ(client.bottom, kH);
        } else {
            EXPECT_EQ(client.right, 400 - c->frameWidth);
            EXPECT_EQ(client.bottom, 360 - c->frameHeight);
        }
        EXPECT_EQ(c->windowFlags & WINDOW_FLAG_SIZING, 0) << "no correction is left in progress";
        // Shrinking is always allowed.
        SetWindowPos(c->window, nullptr, 0, 0, c->frameWidth + 160, c->frameHeight + 120,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        GetClientRect(c->window, &client);
        EXPECT_EQ(client.right, 160);
        EXPECT_EQ(client.bottom, 120);
        DestroyWindowContext(c);
    }
}

// Over the client area the window's cursor is shown instead of the class's, on WM_SETCURSOR and
// on every mouse move; over the frame the default handling decides.
TEST_P(WindowProcTest, TheWindowsCursorIsShownOverTheClientArea) {
    WindowContext* c = Make(40, 30);
    ASSERT_NE(c, nullptr) << NoWindowMessage();
    HCURSOR cross = LoadCursor(nullptr, IDC_CROSS), arrow = LoadCursor(nullptr, IDC_ARROW);
    ASSERT_EQ(c->cursor, cross);

    SetCursor(arrow);
    EXPECT_EQ(
        SendMessageA(c->window, WM_SETCURSOR, reinterpret_cast<WPARAM>(c->window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
        TRUE);
    EXPECT_EQ(GetCursor(), cross);

    SetCursor(arrow);
    EXPECT_EQ(SendMessageA(c->window, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)), 0);
    EXPECT_EQ(GetCursor(), cross);

    // The same through the window's message loop.
    SetCursor(arrow);
    PostMessageA(c->window, WM_MOUSEMOVE, 0, MAKELPARAM(6, 6));
    PumpMessages();
    EXPECT_EQ(GetCursor(), cross);

    // Over the frame the window's cursor is not forced.
    SetCursor(arrow);
    SendMessageA(c->window, WM_SETCURSOR, reinterpret_cast<WPARAM>(c->window), MAKELPARAM(HTCAPTION, WM_MOUSEMOVE));
    EXPECT_NE(GetCursor(), cross);

    // A cursor set afterwards is the one shown from then on.
    HCURSOR beam = LoadCursor(nullptr, IDC_IBEAM);
    SetWindowCursor(c, beam);
    SetCursor(arrow);
    SendMessageA(c->window, WM_SETCURSOR, reinterpret_cast<WPARAM>(c->window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), beam);
}

// Destroying the window, by the caller or through DestroyWindowContext, releases its context
// once: its sprites hear of their end once, and the application's other window stays.
TEST_P(WindowProcTest, DestructionReleasesTheContextOnce) {
    for (bool throughLibrary : {false, true}) {
        SCOPED_TRACE(throughLibrary ? "DestroyWindowContext" : "DestroyWindow");
        WindowContext* other = Make(20, 20);
        WindowContext* c = Make(40, 30);
        ASSERT_NE(c, nullptr) << NoWindowMessage();
        ASSERT_NE(other, nullptr);
        g_destroyed = 0;
        ASSERT_NE(CreateOwnerDrawnSprite(c, 0, 0, 10, 10, 0, 0, 0, 0, 0, CountDestroy), nullptr);
        HWND window = c->window;
        if (throughLibrary) {
            DestroyWindowContext(c);
        } else {
            DestroyWindow(window);
        }
        PumpMessages();
        EXPECT_EQ(g_destroyed, 1);
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(FindWindowContext(window), nullptr);
        EXPECT_EQ(app->WindowList().ListFind(c), 0);
        EXPECT_EQ(FindWindowContext(other->window), other);
        DestroyWindowContext(other);
    }
}

// A window of the procedure's class made without CreateWindowContext has no context, whatever
// its creation block holds; it is handled by the default procedure.
TEST_P(WindowProcTest, AForeignCreationBlockGivesNoContext) {
    WindowContext* pending = Make(20, 20);  // a registered context, to tempt a wrong match
    ASSERT_NE(pending, nullptr) << NoWindowMessage();
    struct Block {
        MDICREATESTRUCTA layout;
        char tail[64];
    } foreign = {};
    foreign.layout.lParam = reinterpret_cast<LPARAM>(pending);  // registered, but has its window
    Block junk = {};
    junk.layout.lParam = 0x12345678;
    for (void* block : {static_cast<void*>(nullptr), static_cast<void*>(&foreign), static_cast<void*>(&junk)}) {
        HWND w = Wide() ? CreateWindowExW(0, WideClass(), L"x", WS_POPUP, 0, 0, 30, 30, nullptr, nullptr,
                                          GetModuleHandleW(nullptr), block)
                        : CreateWindowExA(0, AnsiClass(), "x", WS_POPUP, 0, 0, 30, 30, nullptr, nullptr,
                                          GetModuleHandleA(nullptr), block);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(FindWindowContext(w), nullptr);
        EXPECT_EQ(pending->window != w, true);
        DestroyWindow(w);
    }
    EXPECT_EQ(FindWindowContext(pending->window), pending);
}

// A frame makes its MDI client as it is created; MDI children are made in that client and go
// with WM_MDIDESTROY; a child of the client without a context still gets the MDI child handling.
TEST_P(WindowProcTest, FramesHaveAnMdiClientForTheirChildren) {
    WindowContext* frame = Make(400, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE, WINDOW_FLAG_MDI_FRAME);
    ASSERT_NE(frame, nullptr) << NoWindowMessage();
    HWND client = GetMDIClient(frame);
    ASSERT_NE(client, nullptr);
    char name[32] = "";
    GetClassNameA(client, name, sizeof name);
    EXPECT_STRCASEEQ(name, "mdiclient");
    EXPECT_EQ(GetParent(client), frame->window);
    EXPECT_EQ(GetDlgCtrlID(client), 1);
    const LONG clientStyle = GetWindowLongA(client, GWL_STYLE);
    EXPECT_EQ(clientStyle & (WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN);

    WindowContext* child = Make(100, 80, WS_CHILD | WS_VISIBLE | WS_CAPTION, WINDOW_FLAG_MDI_CHILD, frame->window);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetParent(child->window), client);
    EXPECT_EQ(FindWindowContext(child->window), child);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)), child->window);
    EXPECT_EQ(GetDlgCtrlID(child->window), 50) << "the first MDI child id";

    // Children without a context, made by the client directly.
    HWND loose[2];
    for (HWND& w : loose) {
        MDICREATESTRUCTA create = {AnsiClass(), "loose", GetModuleHandleA(nullptr), 0, 0, 80, 60, 0, 0};
        if (Wide()) {
            MDICREATESTRUCTW wide = {WideClass(), L"loose", GetModuleHandleW(nullptr), 0, 0, 80, 60, 0, 0};
            w = reinterpret_cast<HWND>(SendMessageW(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&wide)));
        } else {
            w = reinterpret_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
        }
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(FindWindowContext(w), nullptr);
    }
    // Only the MDI child handling activates a child in its client on WM_CHILDACTIVATE.
    ASSERT_EQ(reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)), loose[1]);
    SendMessageA(loose[0], WM_CHILDACTIVATE, 0, 0);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)), loose[0]);

    g_destroyed = 0;
    ASSERT_NE(CreateOwnerDrawnSprite(child, 0, 0, 10, 10, 0, 0, 0, 0, 0, CountDestroy), nullptr);
    HWND made = child->window;
    DestroyWindowContext(child);
    PumpMessages();
    EXPECT_FALSE(IsWindow(made));
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(FindWindowContext(made), nullptr);
    EXPECT_TRUE(IsWindow(client));
    for (HWND w : loose) SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(w), 0);
    EXPECT_FALSE(IsWindow(loose[0]));
}

// ---- the dialog key hook, in a real modal dialog

struct DialogRun {
    int keyDownsSeen = 0;
};

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* run = reinterpret_cast<DialogRun*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            // Queued, so that they come through the dialog's own message loop.
            PostMessageA(dialog, WM_KEYDOWN, VK_F7, 0x00410001);
            PostMessageA(dialog, WM_KEYUP, VK_F7, static_cast<LPARAM>(0xC0410001u));
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            return TRUE;
        case WM_KEYDOWN:
            if (run) ++run->keyDownsSeen;
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
    }
}

// A dialog template without controls, so that the keys go to the dialog window itself.
struct alignas(4) DialogTemplate {
    DLGTEMPLATE header;
    WORD menu, windowClass, title;
};

struct Forwarded {
    int count = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

Forwarded RunDialog(HWND owner, DialogRun* run) {
    DialogTemplate t = {};
    t.header.style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME;
    t.header.cx = 100;
    t.header.cy = 50;
    DialogBoxIndirectParamA(GetModuleHandleA(nullptr), &t.header, owner, DialogProc, reinterpret_cast<LPARAM>(run));
    Forwarded f;
    MSG msg;
    while (PeekMessageA(&msg, owner, DIALOG_KEY_MESSAGE, DIALOG_KEY_MESSAGE, PM_REMOVE)) {
        ++f.count;
        f.wParam = msg.wParam;
        f.lParam = msg.lParam;
    }
    return f;
}

TEST(DialogKeyHook, KeyPressesInADialogGoToItsParentWhileInstalled) {
    HWND owner = present::MakeWindow(60, 40);
    ASSERT_NE(owner, nullptr) << NoWindowMessage();

    HHOOK first = InstallDialogKeyHook(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(InstallDialogKeyHook(0), first) << "later users get the first handle";
    EXPECT_EQ(RemoveDialogKeyHook(0), 1);  // one user left: still installed

    DialogRun hooked;
    Forwarded f = RunDialog(owner, &hooked);
    EXPECT_EQ(f.count, 1) << "the key press only, not its release";
    EXPECT_EQ(f.wParam, static_cast<WPARAM>(VK_F7));
    EXPECT_EQ(f.lParam, 0x00410001);
    EXPECT_EQ(hooked.keyDownsSeen, 0) << "the dialog does not see a forwarded key";

    EXPECT_EQ(RemoveDialogKeyHook(0), 1);
    EXPECT_EQ(RemoveDialogKeyHook(0), 0) << "no longer installed";

    DialogRun plain;
    f = RunDialog(owner, &plain);
    EXPECT_EQ(f.count, 0);
    EXPECT_EQ(plain.keyDownsSeen, 1) << "without the hook the dialog gets its key";
    DestroyWindow(owner);
}

TEST(DialogKeyHook, TheProcedureOnlyTakesKeyPressesOfDialogLoops) {
    HWND owner = present::MakeWindow(60, 40);
    ASSERT_NE(owner, nullptr) << NoWindowMessage();
    HWND inner = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, owner, nullptr, nullptr, nullptr);
    ASSERT_NE(inner, nullptr);
    struct Case {
        int code;
        UINT message;
        LRESULT result;
        int posted;
    } cases[] = {
        {MSGF_DIALOGBOX, WM_KEYDOWN, 1, 1},
        {MSGF_DIALOGBOX, WM_KEYUP, 0, 0},
        {MSGF_DIALOGBOX, WM_CHAR, 0, 0},
        {MSGF_MENU, WM_KEYDOWN, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("code " + std::to_string(k.code) + " message " + std::to_string(k.message));
        MSG m = {inner, k.message, 'A', 0x1E0001, 0, {0, 0}};
        EXPECT_EQ(DialogKeyHookProc(k.code, 0, reinterpret_cast<LPARAM>(&m)), k.result);
        int posted = 0;
        MSG got;
        while (PeekMessageA(&got, owner, DIALOG_KEY_MESSAGE, DIALOG_KEY_MESSAGE, PM_REMOVE)) {
            ++posted;
            EXPECT_EQ(got.wParam, static_cast<WPARAM>('A'));
            EXPECT_EQ(got.lParam, 0x1E0001);
        }
        EXPECT_EQ(posted, k.posted);
    }
    DestroyWindow(owner);
}

}  // namespace
