// Presentation into real windows: what reaches the window's device context is read back and
// compared with the work surface, pixel by pixel.
#include "present_fixture_win32.h"

#include <mmsystem.h>

namespace {

using namespace present;

// Every client pixel: the work surface's inside the areas, the window's own colour outside.
void ExpectShown(const Pixels& shown, const Pixels& work, const std::vector<RECT>& areas) {
    // Counts every wrong pixel but prints only the first five, so a wholly wrong window does not
    // flood the log; the count check at the end still fails for the rest.
    int wrong = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            bool copied = false;
            // Inside leaves out the right and bottom edges, so {3, 4, 20, 11} covers columns 3 to
            // 19 and rows 4 to 10. Overlapping areas do no harm, since a pixel only has to lie in
            // one of them.
            for (const RECT& r : areas) copied = copied || Inside(r, x, y);
            // The size checks must come before work(x, y), which indexes its vector unchecked: an
            // area may reach past a work surface smaller than the client. Pattern pixels have
            // green of at least 0x80 and the background has green 0, so copied and untouched
            // pixels cannot be confused.
            OrvColour want = copied && x < work.width && y < work.height ? work(x, y) : kWindowBackground;
            if (shown(x, y) != want && ++wrong <= 5)
                ADD_FAILURE() << "client pixel " << x << "," << y << " is " << Hex(shown(x, y)) << ", expected "
                              << Hex(want) << (copied ? " (copied)" : " (not copied)");
        }
    EXPECT_EQ(wrong, 0);
}

class Presentation : public PresentTest {};

// The window is painted once and not cleared between steps, so each step checks two things: the
// new areas arrive, and nothing beyond the areas marked so far is touched.
TEST_F(Presentation, CopiesOnlyTheDirtyAreasAndEmptiesTheList) {
    cSurfaceObject* work = Attach(window, kWidth, kHeight);
    FillPattern(work);
    const Pixels pattern = ReadSurface(work);
    // Painted straight through GDI, past the library, so that the dirty list stays empty and the
    // first step, with nothing marked, must leave the whole window in this colour.
    PaintWindow(window->window, kWindowBackground);

    struct Step {
        const char* what;
        std::vector<RECT> marked;
    };
    // The third step's areas are clipped by the client: {80, 60, 200, 300} shows as 16 by 12
    // pixels in the bottom right corner and {-10, -10, 5, 2} as 5 by 2 in the top left.
    const std::vector<Step> steps = {
        {"nothing marked", {}},
        {"two separate areas", {{3, 4, 20, 11}, {50, 30, 61, 70}}},
        {"reaching past the client area", {{80, 60, 200, 300}, {-10, -10, 5, 2}}},
        {"one pixel, then reversed edges", {{40, 40, 41, 41}, {70, 20, 66, 10}}},
    };
    std::vector<RECT> shownSoFar;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        for (const RECT& r : s.marked) AddDirtyRect(window, &r);
        // The expected areas are put in order here because Inside finds no pixel in a reversed
        // rectangle. {70, 20, 66, 10} becomes {66, 10, 70, 20}, so presentation is expected to
        // show those 4 by 10 pixels.
        for (const RECT& r : s.marked)
            shownSoFar.push_back({std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                                  std::max(r.top, r.bottom)});
        PresentWindow(window);
        EXPECT_EQ(GetDirtyList(window)->count, 0);
        ExpectShown(ReadWindow(window->window, kWidth, kHeight), pattern, shownSoFar);
    }
    EXPECT_EQ(window->dc, GetContextDC(window)) << "the window keeps its own context";
}

TEST_F(Presentation, SuspendedPresentationLeavesListAndWindowAlone) {
    cSurfaceObject* work = Attach(window, kWidth, kHeight);
    FillPattern(work);
    PaintWindow(window->window, kWindowBackground);
    EXPECT_EQ(EnablePresentation(window, 0), window);
    EXPECT_EQ(window->displayFlags & DISPLAY_FLAG_SUSPENDED, DISPLAY_FLAG_SUSPENDED);
    AddDirtyRectCoords(window, 0, 0, 30, 30);
    PresentWindow(window);
    // The area marked during suspension has to stay in the list, because the second half of the
    // test presents it without marking it again.
    ASSERT_EQ(GetDirtyList(window)->count, 1);
    ExpectShown(ReadWindow(window->window, kWidth, kHeight), ReadSurface(work), {});

    // Any non-zero value should resume presentation, hence 7 rather than 1. Resuming alone is not
    // expected to copy; the PresentWindow below does that.
    EXPECT_EQ(EnablePresentation(window, 7), window);
    EXPECT_EQ(window->displayFlags & DISPLAY_FLAG_SUSPENDED, 0);
    PresentWindow(window);
    EXPECT_EQ(GetDirtyList(window)->count, 0);
    ExpectShown(ReadWindow(window->window, kWidth, kHeight), ReadSurface(work), {{0, 0, 30, 30}});
    EXPECT_EQ(EnablePresentation(nullptr, 1), nullptr);
}

TEST_F(Presentation, StretchingShowsTheWholeSurfaceEveryTime) {
    // A work surface of half the client size, stretched twice over in each direction.
    cSurfaceObject* work = Attach(window, kWidth / 2, kHeight / 2);
    FillPattern(work);
    const Pixels pattern = ReadSurface(work);
    SetWindowFlags(window, GetWindowFlags(window) | WINDOW_FLAG_STRETCH);
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        PaintWindow(window->window, kWindowBackground);
        if (frame == 0) AddDirtyRectCoords(window, 1, 1, 2, 2);  // marked or not, all is shown
        PresentWindow(window);
        // Stretching does not empty the list: it leaves one rectangle covering the whole work
        // surface, 48 by 36, in place of whatever was marked. The second frame therefore starts
        // with that rectangle and no new mark.
        const DirtyList* list = GetDirtyList(window);
        ASSERT_EQ(list->count, 1);
        EXPECT_EQ(list->rects[0].right, kWidth / 2);
        EXPECT_EQ(list->rects[0].bottom, kHeight / 2);
        const Pixels shown = ReadWindow(window->window, kWidth, kHeight);
        int wrong = 0;
        // Each surface pixel fills a 2 by 2 block of the client, so client pixel 95,71 must equal
        // surface pixel 47,35. Doubling needs no blending, and the comparison is exact.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (shown(x, y) != pattern(x / 2, y / 2) && ++wrong <= 5)
                    ADD_FAILURE() << x << "," << y << ": " << Hex(shown(x, y)) << " not " << Hex(pattern(x / 2, y / 2));
        EXPECT_EQ(wrong, 0);
    }

    // Without the flag, the smaller surface shows at its place only where it is dirty.
    SetWindowFlags(window, GetWindowFlags(window) & ~WINDOW_FLAG_STRETCH);
    PaintWindow(window->window, kWindowBackground);
    // Nothing is marked here: the full-surface rectangle left by the last stretched frame is what
    // gets copied, now at its own size. The rest of the client keeps the background.
    PresentWindow(window);
    EXPECT_EQ(GetDirtyList(window)->count, 0);
    ExpectShown(ReadWindow(window->window, kWidth, kHeight), pattern, {{0, 0, kWidth / 2, kHeight / 2}});
}

// The flag matters only when the sizes differ. With equal sizes the list is used and emptied as
// usual, and just the marked 20 by 10 pixels appear.
TEST_F(Presentation, EqualSizesCopyDirtyAreasEvenWhenStretchingIsOn) {
    cSurfaceObject* work = Attach(window, kWidth, kHeight);
    FillPattern(work);
    SetWindowFlags(window, GetWindowFlags(window) | WINDOW_FLAG_STRETCH);
    PaintWindow(window->window, kWindowBackground);
    AddDirtyRectCoords(window, 10, 10, 30, 20);
    PresentWindow(window);
    EXPECT_EQ(GetDirtyList(window)->count, 0);
    ExpectShown(ReadWindow(window->window, kWidth, kHeight), ReadSurface(work), {{10, 10, 30, 20}});
}

// A window the library did not create keeps no device context: each presentation takes the
// window's context and gives it back.
TEST_F(Presentation, WrappedWindowsWithoutAContextOfTheirOwn) {
    HWND own = MakeWindow(kWidth, kHeight);
    ASSERT_NE(own, nullptr) << NoWindowMessage();
    WindowParams p = {};
    // The size must reach past the wrap field for the window handle to count; the fixture's own
    // windows stop the size just before that field.
    p.size = sizeof(WindowParams);
    p.workWidth = -kWidth;
    p.workHeight = -kHeight;
    p.kind = WINDOW_KIND_SPRITES;
    p.wrap = own;
    WindowContext* wrapped = CreateWindowContext(app, &p);
    ASSERT_GT(reinterpret_cast<uintptr_t>(wrapped), 2u);
    ASSERT_EQ(wrapped->dc, nullptr);
    ASSERT_EQ(wrapped->windowFlags & WINDOW_FLAG_OWN_DC, 0);
    cSurfaceObject* work = Attach(wrapped, kWidth, kHeight);
    FillPattern(work);
    PaintWindow(own, kWindowBackground);
    AddDirtyRectCoords(wrapped, 5, 6, 40, 33);
    PresentWindow(wrapped);
    EXPECT_EQ(wrapped->dc, nullptr) << "the context taken for the copy is not kept";
    EXPECT_EQ(GetDirtyList(wrapped)->count, 0);
    ExpectShown(ReadWindow(own, kWidth, kHeight), ReadSurface(work), {{5, 6, 40, 33}});
    // Many presentations in a row: a context that were not given back would run out.
    for (int i = 0; i < 300; ++i) {
        // Marks one pixel of the top row at a time. 300 rounds over 96 columns cross the row three
        // times and a little more, so the whole row is expected afterwards, besides the area
        // copied earlier.
        AddDirtyRectCoords(wrapped, i % kWidth, 0, i % kWidth + 1, 1);
        PresentWindow(wrapped);
    }
    ExpectShown(ReadWindow(own, kWidth, kHeight), ReadSurface(work), {{5, 6, 40, 33}, {0, 0, kWidth, 1}});
    // The context goes first, while its window still exists; the window is then destroyed
    // separately by the test that made it.
    DestroyWindowContext(wrapped);
    EXPECT_TRUE(IsWindow(own)) << "a wrapped window stays the caller's";
    DestroyWindow(own);
}

TEST_F(Presentation, AttachedWindowsKeepNoListAndShowWhenStretched) {
    HWND own = MakeWindow(kWidth, kHeight, WS_POPUP | WS_BORDER);
    ASSERT_NE(own, nullptr) << NoWindowMessage();
    WindowContext* attached = AttachWindowContext(app, own);
    ASSERT_GT(reinterpret_cast<uintptr_t>(attached), 2u);
    ASSERT_EQ(attached->dc, nullptr);
    ASSERT_EQ(GetDirtyList(attached), nullptr);
    // Its work size is the window's outer size, so the client area is smaller than the work.
    cSurfaceObject* work = Attach(attached, kWidth * 2, kHeight * 2);
    FillPattern(work);
    const Pixels pattern = ReadSurface(work);

    PaintWindow(own, kWindowBackground);
    // Marking everything has no effect on a context without a list, so the presentation that
    // follows has nothing to copy and the background stays.
    AddDirtyRect(attached, nullptr);
    PresentWindow(attached);
    ExpectShown(ReadWindow(own, kWidth, kHeight), pattern, {});  // no list: nothing is copied

    // Stretching takes the whole surface and needs no list, so the same context now shows its
    // contents.
    SetWindowFlags(attached, GetWindowFlags(attached) | WINDOW_FLAG_STRETCH);
    PresentWindow(attached);
    EXPECT_EQ(attached->dc, nullptr);
    const Pixels shown = ReadWindow(own, kWidth, kHeight);
    // Halved in each direction: the reduction resamples, so compare with the colours nearby.
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            OrvColour c = shown(x, y);
            bool matches = false;
            // Client pixel 10,5 stands for surface pixels 20,10 to 21,11. It passes if all three
            // channels are within 1 of the same one of those four, which allows either picking a
            // pixel or averaging neighbours with rounding.
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    OrvColour p = pattern(2 * x + dx, 2 * y + dy);
                    matches = matches || (abs(int(c & 0xFF) - int(p & 0xFF)) <= 1 &&
                                          abs(int((c >> 8) & 0xFF) - int((p >> 8) & 0xFF)) <= 1 &&
                                          abs(int(c >> 16) - int(p >> 16)) <= 1);
                }
            if (!matches && ++wrong <= 5) ADD_FAILURE() << x << "," << y << ": " << Hex(c);
        }
    EXPECT_EQ(wrong, 0);
    DestroyWindowContext(attached);
    EXPECT_TRUE(IsWindow(own));
    DestroyWindow(own);
}

TEST_F(Presentation, WaitingForTheBlankStillPresentsAndStoresTheTime) {
    cSurfaceObject* work = Attach(window, kWidth, kHeight);
    FillPattern(work);
    PaintWindow(window->window, kWindowBackground);
    SetWindowOption(window, WINDOW_OPTION_SET_DISPLAY_FLAGS, DISPLAY_FLAG_VBLANK, 0);
    ASSERT_NE(window->displayFlags & DISPLAY_FLAG_VBLANK, 0) << "no DirectDraw object for the vertical blank";
    ASSERT_NE(app->directDraw, nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        // Each frame marks the next ten rows, 0 to 9, 10 to 19 and 20 to 29, so a frame that was
        // skipped would leave a gap in the 30 rows checked at the end.
        AddDirtyRectCoords(window, 0, frame * 10, kWidth, frame * 10 + 10);
        const DWORD before = timeGetTime();
        PresentWindow(window);
        EXPECT_GE(window->lastPresent - before, 0u);
        // The difference is unsigned: a stored time older than the one taken just before the call
        // wraps to a huge number and fails this limit, while a wrap of the millisecond timer
        // itself does no harm.
        EXPECT_LE(window->lastPresent - before, 1000u) << "the presentation time is stored";
    }
    ExpectShown(ReadWindow(window->window, kWidth, kHeight), ReadSurface(work), {{0, 0, kWidth, 30}});
}

TEST_F(Presentation, CopyingTheWholeSurfaceToTheScreen) {
    // The screen is shared with the other tests' windows: stay clear of where they open.
    SetWindowPos(window->window, HWND_TOPMOST, 900, 680, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    // Lets the window handle the move before anything is drawn or its screen position is asked
    // for.
    PumpMessages();
    cSurfaceObject* work = Attach(window, kWidth, kHeight);
    FillPattern(work);
    const Pixels pattern = ReadSurface(work);
    // A small mark that the whole-surface copy must neither be limited by nor remove.
    AddDirtyRectCoords(window, 0, 0, 4, 4);
    CopyWorkToScreen(window);
    EXPECT_EQ(GetDirtyList(window)->count, 1) << "the list is left alone";
    POINT at = {0, 0};
    ClientToScreen(window->window, &at);
    GdiFlush();
    HDC screen = GetDC(nullptr);
    int wrong = 0;
    // Samples 11 rows by 20 columns, 220 GetPixel calls instead of 6912. The steps still spread
    // over the whole client, far beyond the marked 4 by 4 corner.
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 5) {
            COLORREF c = GetPixel(screen, at.x + x, at.y + y);
            // GetPixel gives CLR_INVALID for a point it cannot read. Masked, that is white, which
            // no pattern pixel is because its blue stays below 0x80, so an unreadable point counts
            // as wrong.
            if ((c & 0xFFFFFF) != pattern(x, y) && ++wrong <= 5)
                ADD_FAILURE() << x << "," << y << ": " << Hex(c) << " not " << Hex(pattern(x, y));
        }
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(wrong, 0);
}

TEST_F(Presentation, NothingHappensWithoutAWindowOrAWorkSurface) {
    PresentWindow(nullptr);
    CopyWorkToScreen(nullptr);
    AddDirtyRectCoords(window, 0, 0, 5, 5);
    PresentWindow(window);  // no work surface yet
    CopyWorkToScreen(window);
    // The mark must survive both calls: without a surface nothing was shown, so the area is still
    // waiting to be presented.
    EXPECT_EQ(GetDirtyList(window)->count, 1);
    cSurfaceObject* empty = cSurfaceObject::NewSurface();
    window->workSurface = empty;  // a surface without pixels answers through the error surface
    window->workImplementation = cSurfaceObject::GetImplementation(empty);
    PresentWindow(window);
    EXPECT_EQ(GetDirtyList(window)->count, 1);
    // Both fields were set by hand, without AttachWorkSurface, so both are cleared by hand before
    // the surface is deleted. Otherwise TearDown would destroy a context still pointing at freed
    // memory.
    window->workSurface = nullptr;
    window->workImplementation = nullptr;
    cSurfaceObject::DeleteSurface(empty);
}

}  // namespace
