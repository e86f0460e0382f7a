// Work and background surfaces, device contexts and the palettes of an application.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "orvane.h"

namespace {

// Gives each test a fresh application with one window and checks how surfaces, the device context
// and palettes are held and exchanged. The tests read AppContext and WindowContext fields as well
// as return values, since what matters is often which pointer is kept and how many references
// exist. Work surfaces stay the test's to delete after detaching, and a palette record made here
// carries a reference of the test's own. A fatal failure in SetUp skips the test body but still
// runs TearDown.
class WindowSurfaces : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "OrvaneWindowSurfaceTest";
        // The class is never unregistered, so later tests in the same process find it already
        // there; the result is therefore not checked.
        RegisterClassA(&wc);
        app = CreateAppContext(GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(app, nullptr);
        WindowParams p = {};
        p.size = offsetof(WindowParams, wrap);
        p.instance = wc.hInstance;
        p.width = -160;
        p.height = -120;
        p.style = WS_OVERLAPPEDWINDOW;
        p.title = "surfaces";
        p.className = wc.lpszClassName;
        p.workWidth = -160;
        p.workHeight = -120;
        p.cursor = reinterpret_cast<HCURSOR>(1);
        p.background = 1;
        window = CreateWindowContext(app, &p);
        // A null test would not do: 1 and 2 also count as having no window.
        ASSERT_GT(reinterpret_cast<uintptr_t>(window), 2u) << "no window: is the X display running?";
    }
    // Takes the window down with the application, and returns at once on the null left by a failed
    // creation.
    void TearDown() override { DestroyAppContext(app); }
    cSurfaceObject* Surface(int w, int h, int depth) {
        cSurfaceObject* prototype = nullptr;
        cSurfaceObject::GetSurfacePrototype(&prototype, depth, 0, 0);
        cSurfaceObject* s = cSurfaceObject::NewSurface();
        s->Create(w, h, prototype);
        return s;
    }
    AppContext* app = nullptr;
    WindowContext* window = nullptr;
};

TEST_F(WindowSurfaces, AttachReplacesAndDetachGivesBack) {
    cSurfaceObject* first = Surface(100, 80, 24);
    // The non-null start value lets the check below prove that a null was really written.
    cSurfaceObject* previous = reinterpret_cast<cSurfaceObject*>(1);
    ASSERT_EQ(AttachWorkSurface(window, first, &previous), 1);
    EXPECT_EQ(previous, nullptr);
    EXPECT_EQ(GetWindowSurface(window, 0), first);
    EXPECT_EQ(window->workWidth, 100);
    EXPECT_EQ(window->workHeight, 80);
    EXPECT_EQ(window->workAttached, -1);
    EXPECT_EQ(window->windowFlags & WINDOW_FLAG_WORK_SURFACE, WINDOW_FLAG_WORK_SURFACE);

    // A background of another size goes; one of the same size and depth stays.
    cSurfaceObject* background = Surface(100, 80, 24);
    // Set by hand as a pair: the surface pointer and the implementation pointer belonging to it.
    window->background = background;
    window->backgroundImplementation = cSurfaceObject::GetImplementation(background);
    cSurfaceObject* same = Surface(100, 80, 24);
    ASSERT_EQ(AttachWorkSurface(window, same, &previous), 1);
    EXPECT_EQ(previous, first);
    EXPECT_EQ(GetWindowSurface(window, 1), background);
    cSurfaceObject* other = Surface(50, 40, 24);
    ASSERT_EQ(AttachWorkSurface(window, other, &previous), 1);
    EXPECT_EQ(previous, same);
    EXPECT_EQ(GetWindowSurface(window, 1), nullptr);

    cSurfaceObject* empty = cSurfaceObject::NewSurface();
    EXPECT_EQ(AttachWorkSurface(window, empty, &previous), 0);  // no pixels

    DetachSurfaces(window);
    EXPECT_EQ(GetWindowSurface(window, 0), nullptr);
    EXPECT_EQ(window->windowFlags & WINDOW_FLAG_WORK_SURFACE, 0);
    EXPECT_EQ(window->workAttached, 0);
    // These outlive their attachment. The background is not listed because it was handed to the
    // window and went when the 50 by 40 surface came.
    for (cSurfaceObject* s : {first, same, other, empty}) cSurfaceObject::DeleteSurface(s);
}

TEST_F(WindowSurfaces, KeptContextIsNotReleased) {
    HDC kept = GetContextDC(window);
    EXPECT_EQ(kept, window->dc);
    EXPECT_NE(kept, nullptr);
    // The context handed out is the window's own, so releasing it reports 0 and leaves it in
    // place.
    EXPECT_EQ(ReleaseContextDC(window, kept), 0);
    EXPECT_EQ(window->dc, kept);
}

TEST_F(WindowSurfaces, FormatPalettes) {
    // Codes 4 and 8 have no colour table, so the count is 0 and the search gives -1 instead of an
    // index.
    EXPECT_EQ(FindNearestColourIndex(app, 4, 0x123456), -1);
    EXPECT_EQ(FindNearestColourIndex(app, 8, 0x123456), -1);
    const int index = FindNearestColourIndex(app, 3, 0x00FFFFFF);
    ASSERT_GE(index, 0);
    EXPECT_EQ(GetFormatPaletteColour(app, 3, index), 0x00FFFFFFu);
    // Squared distance decides: 3 * 240 * 240 = 172800 to black, 3 * 15 * 15 = 675 to white, so
    // entry 1 wins.
    EXPECT_EQ(FindNearestColourIndex(app, 1, 0x00F0F0F0), 1);
    // With no entries even index 0 is out of range, and the answer is 0, the same value as black.
    EXPECT_EQ(GetFormatPaletteColour(app, 4, 0), 0u);
    // A null buffer asks only for the count, which lets a caller size the buffer first.
    EXPECT_EQ(GetPaletteForFormat(nullptr, 3, app), 256);
    EXPECT_EQ(GetPaletteForFormat(nullptr, 2, app), 16);
    // Four bytes for version and count, then four for each of 256 entries.
    std::vector<uint8_t> buffer(4 + 4 * 256);
    auto* palette = reinterpret_cast<LOGPALETTE*>(buffer.data());
    ASSERT_EQ(GetPaletteForFormat(palette, 3, app), 256);
    EXPECT_EQ(palette->palPalEntry[index].peRed, 255);
    EXPECT_EQ(palette->palPalEntry[index].peFlags, 0);
}

TEST_F(WindowSurfaces, DibPalettesTakeOnlyTheColoursTheBitmapHas) {
    // A 4-bit bitmap with two colours used, its table ending right after them.
    std::vector<uint8_t> bytes(sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(bytes.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = 2;
    info->bmiHeader.biHeight = 2;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 4;
    // Below the 16 colours that 4 bits allow, so it is the limit; reading 16 would run past the
    // end of this buffer.
    info->bmiHeader.biClrUsed = 2;
    // RGBQUAD stores blue first: this colour has blue 1, green 2 and red 3.
    info->bmiColors[0] = {1, 2, 3, 0};
    info->bmiColors[1] = {4, 5, 6, 0};
    HPALETTE made = CreateDIBPalette(info);
    ASSERT_NE(made, nullptr);
    PALETTEENTRY entries[256];
    ASSERT_EQ(GetPaletteEntries(made, 0, 256, entries), 256u);
    // Table colour i lands in entry 10 + i, so the first ten entries stay built in and the two
    // colours fill 10 and 11.
    EXPECT_EQ(entries[10].peRed, 3);
    EXPECT_EQ(entries[10].peFlags, PC_NOCOLLAPSE);
    EXPECT_EQ(entries[11].peBlue, 4);
    PALETTEENTRY builtIn[256];
    HPALETTE plain = CreateDIBPalette(nullptr);
    GetPaletteEntries(plain, 0, 256, builtIn);
    EXPECT_EQ(entries[12].peRed, builtIn[12].peRed);  // the rest stays built in
    EXPECT_EQ(entries[12].peFlags, builtIn[12].peFlags);
    DeleteObject(made);
    DeleteObject(plain);
}

// A system palette becomes a full 256-entry application palette, shown in the windows; a handle
// that yields no palette leaves the current one in place.
TEST_F(WindowSurfaces, UsingASystemPalette) {
    LogPalette256 description = {};
    description.palVersion = 0x300;
    description.palNumEntries = 16;
    // Red is 16 * i, at most 240, so entry 5 is (80, 7, 9), the colour looked up below.
    for (int i = 0; i < 16; ++i) description.palPalEntry[i] = {static_cast<BYTE>(16 * i), 7, 9, 0};
    HPALETTE sixteen = CreatePalette(description.AsLogPalette());
    ASSERT_NE(sixteen, nullptr);
    ASSERT_EQ(UseSystemPalette(app, sixteen), 1);
    PaletteObject* taken = app->palette;
    EXPECT_EQ(GetPaletteForFormat(nullptr, 3, app), 256);
    EXPECT_EQ(GetFormatPaletteColour(app, 3, 5), ORV_RGB(80, 7, 9));
    EXPECT_EQ(window->selectedPalette, GetPaletteHandle(taken));
    // The same colours again share the record, and the application still holds one reference.
    const int references = taken->references;
    // The handle differs from the record's own, so the early return is not taken. The palette is
    // built again, yields the shared record with one more reference, and the old reference is
    // released.
    ASSERT_EQ(UseSystemPalette(app, sixteen), 1);
    EXPECT_EQ(app->palette, taken);
    EXPECT_EQ(taken->references, references);

    // A valid GDI handle of another kind: reading palette entries from it gives 0, so no record is
    // made.
    HBRUSH notAPalette = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_EQ(UseSystemPalette(app, reinterpret_cast<HPALETTE>(notAPalette)), 0);
    EXPECT_EQ(app->palette, taken);
    EXPECT_EQ(GetFormatPaletteColour(app, 3, 5), ORV_RGB(80, 7, 9));
    DeleteObject(notAPalette);
    DeleteObject(sixteen);
}

TEST_F(WindowSurfaces, ReplacingTheApplicationPalette) {
    LogPalette256 description = {};
    description.palVersion = 0x300;
    description.palNumEntries = 256;
    for (int i = 0; i < 256; ++i) description.palPalEntry[i] = {static_cast<BYTE>(i), 0, 0, 0};
    PaletteObject* record = CreatePaletteObject(description.AsLogPalette());
    ASSERT_NE(record, nullptr);
    // A second window showing a palette of its own keeps it.
    WindowParams p = {};
    p.size = offsetof(WindowParams, wrap);
    p.instance = GetModuleHandleA(nullptr);
    p.width = p.height = p.workWidth = p.workHeight = -40;
    p.style = WS_OVERLAPPEDWINDOW;
    p.className = "OrvaneWindowSurfaceTest";
    WindowContext* own = CreateWindowContext(app, &p);
    ASSERT_GT(reinterpret_cast<uintptr_t>(own), 2u);
    HPALETTE ownPalette = CreateDIBPalette(nullptr);
    // Both steps are needed: the application decides from selectedPalette alone whether a window
    // keeps its palette, while the context holds what is really selected.
    SelectPalette(own->dc, ownPalette, FALSE);
    own->selectedPalette = ownPalette;

    ASSERT_EQ(ReplaceAppPalette(app, nullptr, record), 1);
    EXPECT_EQ(app->palette, record);
    const int references = record->references;
    // A reference is added before the old one is released, so the count ends where it began and
    // cannot reach zero in between.
    ASSERT_EQ(ReplaceAppPalette(app, nullptr, record), 1);  // the one it has already
    EXPECT_EQ(record->references, references);
    // Red is the lowest byte of a colour, so entry 77 with red 77 and no green or blue reads as
    // 77.
    EXPECT_EQ(GetFormatPaletteColour(app, 3, 77), 77u);
    EXPECT_EQ(window->selectedPalette, GetPaletteHandle(record));
    EXPECT_EQ(GetCurrentObject(window->dc, OBJ_PAL), GetPaletteHandle(record));
    EXPECT_EQ(own->selectedPalette, ownPalette);
    EXPECT_EQ(GetCurrentObject(own->dc, OBJ_PAL), ownPalette);
    // The window goes first because its context still has ownPalette selected.
    DestroyWindowContext(own);
    DeleteObject(ownPalette);
    ReleasePalette(record);  // the application keeps its own reference
    EXPECT_EQ(GetFormatPaletteColour(app, 3, 78), 78u);
}

}  // namespace
