// Applications and their windows on real windows under Wine: creation records, look-ups,
// ownership on destruction, wrapped windows and the display format.
#include <gtest/gtest.h>
#include <windows.h>
#include <ddraw.h>

#include <malloc.h>

#include <thread>

#include "orvane.h"

namespace {

// Exercises application and window contexts against real Win32 windows. The fixture registers one
// window class and creates an application for each test; Params builds a creation record, Make
// turns it into a context of whatever application the member app points to, and the tests then
// compare the context's fields with what Windows reports for the same handle. Because Make and
// TearDown both go through app, a test that destroys or swaps it has to put a live application
// back before it ends. Messages are drained after creation and destruction so that window state is
// settled before it is checked.
const char* const kClass = "OrvaneAppContextTest";

// Returns as soon as the queue is empty, since PeekMessageA does not block as GetMessage would.
// The null window filter takes the messages of every window of the calling thread.
void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

class AppWindows : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kClass;
        // Reserves one pointer of extra bytes in each window. Tests read slot 0 with
        // GetWindowLongPtrA and expect the context's address there.
        wc.cbWndExtra = sizeof(void*);
        // The class outlives a single test, so later registrations under the same name fail and
        // the first one keeps serving; the result is therefore not checked.
        RegisterClassA(&wc);
        app = CreateAppContext(GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(app, nullptr);
    }
    void TearDown() override {
        // Destroys whatever app holds now, and with it the windows a test left open. Most tests
        // rely on this and do not destroy their own contexts.
        DestroyAppContext(app);
        Pump();
    }
    WindowParams Params(int kind, int width, int height, HWND parent = nullptr, DWORD style = WS_OVERLAPPEDWINDOW) {
        WindowParams p = {};
        // Declares a record that ends just before wrap, so the default is to create a new window.
        // WrappedWindowsOutliveTheirContexts raises the size to the whole struct to bring that
        // field into play.
        p.size = offsetof(WindowParams, wrap);
        p.instance = GetModuleHandleA(nullptr);
        p.parent = parent;
        p.width = width;
        p.height = height;
        p.style = style;
        p.title = "orvane";
        p.className = kClass;
        // Either sign given to Params ends up negative here: 200 becomes -200 and -320 stays -320.
        // A test that wants the positive meaning overwrites workWidth and workHeight afterwards.
        p.workWidth = width < 0 ? width : -width;  // negative: exactly this size
        p.workHeight = height < 0 ? height : -height;
        // The value 1 is a code, not a handle: SpriteWindowOfClientSize expects the context to
        // come out with the standard arrow cursor.
        p.cursor = reinterpret_cast<HCURSOR>(1);
        p.background = 1;
        p.kind = kind;
        return p;
    }
    // CreateWindowContext reports failure as the small values 1 and 2 in place of a pointer, so
    // only results above 2 may be dereferenced. Failures become null here for the caller to assert
    // on, because gtest's ASSERT macros cannot be used in a function that returns a value.
    WindowContext* Make(const WindowParams& p) {
        WindowContext* c = CreateWindowContext(app, &p);
        EXPECT_GT(reinterpret_cast<uintptr_t>(c), 2u) << "CreateWindowEx failed: is the X display running?";
        Pump();
        return reinterpret_cast<uintptr_t>(c) > 2 ? c : nullptr;
    }
    AppContext* app = nullptr;
};

TEST_F(AppWindows, NewApplicationRecord) {
    EXPECT_EQ(GetLibraryVersion(), 196888);
    EXPECT_EQ(app->modeWord, 3);
    EXPECT_EQ(app->masterVolume, 100);
    EXPECT_EQ(app->channelCount, 32);
    EXPECT_EQ(app->musicDevice, -1);
    // A sound played on a numbered channel the program never set is heard at full volume.
    for (int n = 1; n <= 32; ++n) {
        EXPECT_EQ(GetChannelVolume(app, n), 100) << "channel " << n;
        EXPECT_EQ(GetChannelPan(app, n), 0) << "channel " << n;
        EXPECT_EQ(GetChannelFrequency(app, n), 0) << "channel " << n;
    }
    ASSERT_NE(app->palette, nullptr);
    // The attribute starts as the palette's index for black, and the getter must agree with the
    // field. Without an application the getter answers 4.
    EXPECT_EQ(app->paletteAttribute, static_cast<uint32_t>(app->palette->blackIndex));
    EXPECT_EQ(GetAppPaletteAttribute(app), static_cast<int>(app->paletteAttribute));
    EXPECT_EQ(GetAppPaletteAttribute(nullptr), 4);
    ASSERT_NE(app->defaultSurface, nullptr);
    EXPECT_EQ(app->defaultSurface->depth, 8);
    for (int t = 0; t < 6; ++t) EXPECT_EQ(app->bankTables[t], nullptr);
}

TEST_F(AppWindows, DisplayFormatCodes) {
    struct Case {
        int mode, code, depth;
    } cases[] = {{5, 3, 8}, {4, 4, 24}, {6, 6, 15}, {7, 7, 16}, {8, 8, 32}, {1, 3, 8}, {0x23, 3, 8}, {0x28, 8, 32}};
    // Made before any format change, so that the loop can check that an existing window's modeWord
    // follows the application's.
    WindowContext* c = Make(Params(0, 200, 100));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        // Modes 4, 6, 7 and 8 come back as themselves, while 1 and 5 both give code 3. The last
        // two cases carry an extra 0x20 that must not survive: 0x28 gives code 8 and depth 32.
        EXPECT_EQ(SetDisplayFormat(app, k.mode), k.code);
        EXPECT_EQ(app->modeWord, k.code);
        EXPECT_EQ(app->defaultSurface->depth, k.depth);
        if (c) {
            EXPECT_EQ(c->modeWord, k.code);
        }
    }
    // Without display drivers beside the library the plain format stays.
    EXPECT_EQ(SetDisplayFormat(app, APP_MODE_DRIVER | 4), 4);
    EXPECT_EQ(SetDisplayFormat(app, APP_MODE_DRIVER | APP_MODE_DRIVER_CODE6 | 7), 7);
    // Mode 0 lets the library choose, and the result depends on the machine's screen, so each of
    // the five codes is accepted.
    int screen = SetDisplayFormat(app, 0);
    EXPECT_TRUE(screen == 3 || screen == 4 || screen == 6 || screen == 7 || screen == 8) << screen;
    EXPECT_EQ(SetDisplayFormat(nullptr, 4), 0);
}

TEST_F(AppWindows, SpriteWindowOfClientSize) {
    // Negative sizes ask for a client area of 320 by 200; the outer window is larger by the frame,
    // which is what frameWidth and frameHeight are checked against below.
    WindowContext* c = Make(Params(WINDOW_KIND_SPRITES, -320, -200));
    ASSERT_NE(c, nullptr);
    RECT client;
    GetClientRect(c->window, &client);
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 200);
    RECT outer;
    GetWindowRect(c->window, &outer);
    EXPECT_EQ(c->frameWidth, outer.right - outer.left - 320);
    EXPECT_EQ(c->frameHeight, outer.bottom - outer.top - 200);
    EXPECT_EQ(c->workWidth, 320);
    EXPECT_EQ(c->workHeight, 200);
    RECT work;
    EXPECT_EQ(GetWorkRect(c, &work), 1);
    EXPECT_EQ(work.right, 320);
    EXPECT_EQ(work.bottom, 200);
    EXPECT_EQ(c->app, app);
    EXPECT_NE(c->dirtyList, nullptr);
    EXPECT_NE(c->spritePool, nullptr);
    EXPECT_NE(c->dc, nullptr);
    EXPECT_EQ(GetWindowFlags(c) & WINDOW_FLAG_OWN_DC, WINDOW_FLAG_OWN_DC);
    EXPECT_EQ(c->backgroundColour, 0xFFFFFFu);
    EXPECT_EQ(c->penWidthMinusOne, 1);
    EXPECT_EQ(c->backgroundMode, 2);
    EXPECT_EQ(c->rasterOperation, 13);
    EXPECT_EQ(c->cursor, LoadCursor(nullptr, IDC_ARROW));
    // The link runs both ways: the window's extra bytes hold the context and the context holds the
    // handle.
    EXPECT_EQ(GetWindowLongPtrA(c->window, 0), reinterpret_cast<LONG_PTR>(c));
    EXPECT_EQ(GetWindowHandle(c), c->window);
    EXPECT_EQ(FindWindowContext(c->window), c);

    // The handle is copied first because c must not be read once the context has been destroyed.
    HWND window = c->window;
    DestroyWindowContext(c);
    Pump();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(FindWindowContext(window), nullptr);
}

// The background colour of a sprite window becomes an index only where the format has a palette.
TEST_F(AppWindows, SpriteWindowBackgroundByFormat) {
    const OrvColour colour = ORV_RGB(0x12, 0x80, 0xE0);
    for (int code : {3, 4, 6, 7, 8}) {
        SCOPED_TRACE(code);
        ASSERT_EQ(SetDisplayFormat(app, code), code);
        WindowParams p = Params(WINDOW_KIND_SPRITES, -64, -48);
        p.background = colour;
        WindowContext* c = Make(p);
        ASSERT_NE(c, nullptr);
        // Code 3 is the 8-bit format, where the wanted value is the palette's nearest index. For
        // the other codes the colour itself is expected, unconverted.
        const uint32_t want = code == 3 ? static_cast<uint32_t>(GetNearestPaletteIndex(app->palette, colour)) : colour;
        EXPECT_EQ(c->backgroundBrush, want);
        DestroyWindowContext(c);
        Pump();
    }
}

TEST_F(AppWindows, PlainWindowSizesAndWorkSizeMinusTheFrame) {
    WindowParams p = Params(0, 300, 200);
    // Positive work sizes count the frame in. With a frame 8 pixels wide, 300 would leave a work
    // width of 292.
    p.workWidth = 300;
    p.workHeight = 200;
    WindowContext* c = Make(p);
    ASSERT_NE(c, nullptr);
    RECT outer;
    GetWindowRect(c->window, &outer);
    EXPECT_EQ(outer.right - outer.left, 300);
    EXPECT_EQ(c->workWidth, 300 - c->frameWidth);
    EXPECT_EQ(c->workHeight, 200 - c->frameHeight);
    // A window of kind 0 gets no dirty list, unlike a sprite window, yet both have a sprite pool.
    EXPECT_EQ(c->dirtyList, nullptr);
    EXPECT_NE(c->spritePool, nullptr);
}

TEST_F(AppWindows, DestroyingAWindowTakesItsOwnedWindows) {
    WindowContext* frame = Make(Params(0, 300, 200));
    ASSERT_NE(frame, nullptr);
    WindowContext* child = Make(Params(0, 100, 50, frame->window, WS_CHILD | WS_VISIBLE));
    ASSERT_NE(child, nullptr);
    // The owner is recorded as a window handle, not as a context pointer.
    EXPECT_EQ(child->owner, frame->window);
    HWND childWindow = child->window;
    DestroyWindowContext(frame);
    Pump();
    EXPECT_FALSE(IsWindow(childWindow));
    EXPECT_EQ(FindWindowContext(childWindow), nullptr);
    // A head of 0 means that no window record is in use, so the child's record went along with the
    // frame's.
    EXPECT_EQ(app->WindowList().usedHead, 0);
}

TEST_F(AppWindows, WrappedWindowsOutliveTheirContexts) {
    HWND own = CreateWindowExA(0, kClass, "own", WS_OVERLAPPEDWINDOW, 0, 0, 240, 160, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(own, nullptr);
    WindowContext* c = AttachWindowContext(app, own);
    ASSERT_GT(reinterpret_cast<uintptr_t>(c), 2u);
    EXPECT_EQ(c->window, own);
    EXPECT_EQ(c->windowFlags & WINDOW_FLAG_WRAPPED_KIND3, WINDOW_FLAG_WRAPPED_KIND3);
    // The window was created with an outer size of 240 by 160, and the wrapping context takes that
    // whole size, with no frame subtracted.
    EXPECT_EQ(c->workWidth, 240);
    EXPECT_EQ(c->workHeight, 160);
    EXPECT_EQ(c->dc, nullptr);
    EXPECT_EQ(c->backgroundBrush, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(GetStockObject(BLACK_BRUSH))));
    DestroyWindowContext(c);
    EXPECT_TRUE(IsWindow(own));
    EXPECT_EQ(FindWindowContext(own), nullptr);

    // A full-size record names the window to wrap in its last field.
    WindowParams p = Params(0, 10, 10, nullptr);
    p.size = sizeof(WindowParams);
    p.wrap = own;
    // Wraps the same window a second time, which is possible because the first context is gone and
    // the look-up above no longer finds it.
    c = CreateWindowContext(app, &p);
    ASSERT_GT(reinterpret_cast<uintptr_t>(c), 2u);
    EXPECT_EQ(c->windowFlags & (WINDOW_FLAG_WRAPPED | WINDOW_FLAG_OWN_DC), WINDOW_FLAG_WRAPPED);
    DestroyAppContext(app);  // destroys the context, not the window
    // TearDown needs an application to destroy, so a new one replaces the one just destroyed.
    app = CreateAppContext(GetModuleHandleA(nullptr), nullptr);
    EXPECT_TRUE(IsWindow(own));
    // The test created this window itself, and no context destroys a wrapped window, so it is
    // closed here.
    DestroyWindow(own);
}

TEST_F(AppWindows, CreationFailureCodes) {
    WindowParams p = Params(0, 100, 100);
    // Code 1 stands for a missing application; code 2, below, for a window that could not be made.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(CreateWindowContext(nullptr, &p)), 1u);
    p.className = "NoSuchOrvaneClass";
    EXPECT_EQ(reinterpret_cast<uintptr_t>(CreateWindowContext(app, &p)), 2u);
    // A failed creation must not leave its record in the application's list.
    EXPECT_EQ(app->WindowList().usedHead, 0);
    // The record is rebuilt to restore the valid class name, so that the MDI flag alone causes the
    // next failure.
    p = Params(0, 100, 100);
    p.windowFlags = WINDOW_FLAG_MDI_CHILD;  // an MDI child needs a frame with a client
    EXPECT_EQ(reinterpret_cast<uintptr_t>(CreateWindowContext(app, &p)), 2u);
}

TEST_F(AppWindows, DestroyingTheApplicationDestroysItsWindows) {
    HWND windows[3];
    for (HWND& w : windows) {
        WindowContext* c = Make(Params(WINDOW_KIND_SPRITES, -64, -48));
        ASSERT_NE(c, nullptr);
        w = c->window;
    }
    DestroyAppContext(app);
    app = nullptr;
    Pump();
    for (HWND w : windows) {
        EXPECT_FALSE(IsWindow(w));
        EXPECT_EQ(FindWindowContext(w), nullptr);
    }
    app = CreateAppContext(GetModuleHandleA(nullptr), nullptr);
}

TEST_F(AppWindows, LookUpsBelongToTheCreatingThread) {
    WindowContext* c = Make(Params(0, 100, 100));
    ASSERT_NE(c, nullptr);
    // Starts as c rather than null, so that a null afterwards proves the other thread's look-up
    // ran and found nothing. The join makes the read below free of a race.
    WindowContext* seen = c;
    std::thread other([&] { seen = FindWindowContext(c->window); });
    other.join();
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(FindWindowContext(c->window), c);
}

TEST_F(AppWindows, WindowOptions) {
    WindowContext* c = Make(Params(0, 100, 100));
    ASSERT_NE(c, nullptr);
    // Application flags are set through any of its windows and land in the application itself.
    // Setting returns 1, getting returns the value.
    EXPECT_EQ(SetWindowOption(c, WINDOW_OPTION_SET_APP_FLAGS, 0x120, 0), 1);
    EXPECT_EQ(app->flags, 0x120);
    EXPECT_EQ(SetWindowOption(c, WINDOW_OPTION_GET_APP_FLAGS, 0, 0), 0x120);
    app->flags = 0;
    EXPECT_EQ(SetWindowOption(c, WINDOW_OPTION_SET_DISPLAY_FLAGS, DISPLAY_FLAG_SUSPENDED, 0), 1);
    EXPECT_EQ(SetWindowOption(c, WINDOW_OPTION_GET_DISPLAY_FLAGS, 0, 0), DISPLAY_FLAG_SUSPENDED);
    // An unknown option is answered with 1, just like a successful set, so that result does not
    // prove an option exists. A null window gives 0.
    EXPECT_EQ(SetWindowOption(c, 77, 0, 0), 1);
    EXPECT_EQ(SetWindowOption(nullptr, WINDOW_OPTION_GET_APP_FLAGS, 0, 0), 0);
    EXPECT_EQ(SetWindowFlags(c, 0x1234), 0x1234);
    EXPECT_EQ(GetWindowFlags(c), 0x1234);
    SetWindowFlags(c, 0x1000);
    EXPECT_EQ(GetMDIClient(c), nullptr);
}

// Asking to wait for the vertical blank makes the application's object for it once; a display
// driver waits by itself, so no object is made for it.
TEST_F(AppWindows, VerticalBlankWaitMakesItsObjectOnce) {
    WindowContext* c = Make(Params(0, 100, 100));
    ASSERT_NE(c, nullptr);
    // A new application has no such object; it appears only when a window first asks to wait.
    ASSERT_EQ(app->directDraw, nullptr);
    EXPECT_EQ(SetWindowOption(c, WINDOW_OPTION_SET_DISPLAY_FLAGS, DISPLAY_FLAG_VBLANK | DISPLAY_FLAG_SUSPENDED, 0), 1);
    ASSERT_NE(app->directDraw, nullptr) << "no DirectDraw on this system";
    EXPECT_EQ(SetWindowOption(c, WINDOW_OPTION_GET_DISPLAY_FLAGS, 0, 0), DISPLAY_FLAG_VBLANK | DISPLAY_FLAG_SUSPENDED);
    void* made = app->directDraw;
    WindowContext* second = Make(Params(0, 50, 50));
    ASSERT_NE(second, nullptr);
    SetWindowOption(second, WINDOW_OPTION_SET_DISPLAY_FLAGS, DISPLAY_FLAG_VBLANK, 0);
    EXPECT_EQ(app->directDraw, made);
    // The object is the fourth DirectDraw interface, as presentation will use it.
    IUnknown* fourth = nullptr;
    EXPECT_EQ(static_cast<IUnknown*>(made)->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&fourth)), S_OK);
    // QueryInterface returns the very same pointer only if the stored one already is that
    // interface. The successful call adds a reference, which is released next.
    EXPECT_EQ(fourth, made);
    if (fourth) fourth->Release();

    AppContext* driven = CreateAppContext(GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(driven, nullptr);
    // The flag is set directly because SetDisplayFormat drops it when no driver is found, as
    // DisplayFormatCodes shows.
    driven->modeWord |= APP_MODE_DRIVER;
    AppContext* keep = app;
    // Make creates windows in app, so the member is swapped for one call. It is restored before
    // the assertion, so that a failure still leaves TearDown the fixture's own application.
    app = driven;
    WindowContext* drawn = Make(Params(0, 50, 50));
    app = keep;
    ASSERT_NE(drawn, nullptr);
    SetWindowOption(drawn, WINDOW_OPTION_SET_DISPLAY_FLAGS, DISPLAY_FLAG_VBLANK, 0);
    EXPECT_EQ(SetWindowOption(drawn, WINDOW_OPTION_GET_DISPLAY_FLAGS, 0, 0), DISPLAY_FLAG_VBLANK);
    EXPECT_EQ(driven->directDraw, nullptr);
    DestroyAppContext(driven);  // releases what it made, with its window
}

// MDI children must hand their messages to DefMDIChildProcA instead of DefWindowProcA, hence a
// class apart from the fixture's.
LRESULT CALLBACK MdiChildProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    return DefMDIChildProcA(window, message, w, l);
}

// An MDI child is made by the client window of its parent's frame context and destroyed
// through that client.
TEST_F(AppWindows, MdiChildrenLiveInTheirFramesClient) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = MdiChildProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "OrvaneMdiChildTest";
    wc.cbWndExtra = sizeof(void*);
    RegisterClassA(&wc);

    WindowParams framed = Params(0, 400, 300);
    framed.windowFlags = WINDOW_FLAG_MDI_FRAME;
    WindowContext* frame = Make(framed);
    ASSERT_NE(frame, nullptr);
    WindowParams child = Params(0, 100, 80, frame->window, WS_CHILD | WS_VISIBLE | WS_CAPTION);
    child.className = wc.lpszClassName;
    child.windowFlags = WINDOW_FLAG_MDI_CHILD;
    // Without a client in the frame there is nowhere to put the child.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(CreateWindowContext(app, &child)), 2u);

    // The frame's window procedure makes its client; here the test stands in for it.
    CLIENTCREATESTRUCT clientCreate = {nullptr, 1000};
    HWND client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 400, 300,
                                  frame->window, nullptr, GetModuleHandleA(nullptr), &clientCreate);
    ASSERT_NE(client, nullptr);
    // Creating a child reads the client from the frame's context: the same record that returned 2
    // above succeeds once this field is set.
    frame->mdiClient = client;

    WindowContext* c = Make(child);
    ASSERT_NE(c, nullptr);
    // Windows sees the client as the parent, while the context's owner stays the frame, as the
    // next checks tell apart.
    EXPECT_EQ(GetParent(c->window), client);
    EXPECT_EQ(GetMDIClient(c), client);
    EXPECT_EQ(c->owner, frame->window);
    EXPECT_EQ(GetWindowFlags(c) & (WINDOW_FLAG_MDI_CHILD | WINDOW_FLAG_OWN_DC), WINDOW_FLAG_MDI_CHILD | WINDOW_FLAG_OWN_DC);
    EXPECT_EQ(GetWindowLongPtrA(c->window, 0), reinterpret_cast<LONG_PTR>(c));
    EXPECT_EQ(FindWindowContext(c->window), c);
    EXPECT_NE(c->dc, nullptr);

    HWND made = c->window;
    DestroyWindowContext(c);
    Pump();
    EXPECT_FALSE(IsWindow(made));
    EXPECT_EQ(FindWindowContext(made), nullptr);
    EXPECT_TRUE(IsWindow(client));
}

}  // namespace

namespace {

// Blocks in use on the C runtime's heap, which the library and this program share.
long UsedHeapBlocks() {
    // A zeroed entry makes _heapwalk start at the first block, and each call moves it on. The loop
    // ends at any status but _HEAPOK, so a heap that cannot be walked counts as 0, which the test
    // checks for.
    _HEAPINFO entry = {};
    long used = 0;
    while (_heapwalk(&entry) == _HEAPOK) used += entry._useflag == _USEDENTRY;
    return used;
}

TEST_F(AppWindows, DestroyingAnApplicationWithWindowsLeavesNoBlocks) {
    auto cycle = [&] {
        AppContext* other = CreateAppContext(GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(other, nullptr);
        AppContext* keep = app;
        app = other;
        // The contexts are dropped on purpose: destroying the application alone has to free both
        // kinds of window and the image added below.
        for (int kind : {WINDOW_KIND_SPRITES, 0}) Make(Params(kind, -64, -48));
        AddImage(other, 8, 8, 0, 0, 0, 0, 0, 0, nullptr, nullptr);
        app = keep;
        DestroyAppContext(other);
        Pump();
    };
    cycle();  // first uses allocate what stays for the process (palette caches, list storage)
    const long before = UsedHeapBlocks();
    ASSERT_GT(before, 0) << "the heap cannot be walked here";
    // Repeating makes a steady loss plain: one block lost per cycle would leave the count 3 above
    // before.
    for (int i = 0; i < 3; ++i) cycle();
    EXPECT_EQ(UsedHeapBlocks(), before);
}

}  // namespace
