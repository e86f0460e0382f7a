// The window-level drawing calls: what each one changes in the work surface is compared with
// what it marks in the dirty list, so that every touched pixel reaches the next presentation.
#include "present_fixture_win32.h"

#include <functional>

namespace {

using namespace present;

// Draws through the window-level calls and checks the dirty list against the pixels that really
// changed. A DrawCase holds the setup, the call and the expected marks; Check snapshots the work
// surface before and after the call and compares the two results, once with merging and once with
// containment of dirty rectangles. The later tests cover the clip, the pen and background state,
// and calls made without a work surface. Coordinates given to the calls are logical, while marks
// and snapshots are in surface pixels, so a surface origin shifts one against the other.
constexpr OrvColour kGrey = ORV_RGB(200, 200, 200);

// A bounding box with exclusive right and bottom edges. It starts inverted, so the first Add sets
// all four edges: adding (3, 4) gives (3,4,4,5).
struct Box {
    int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    bool Empty() const { return right <= left; }
    void Add(int x, int y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
    }
    std::string Show() const {
        return Empty() ? "(empty)"
                       : "(" + std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + "," +
                             std::to_string(bottom) + ")";
    }
};

// One drawing call with its expectations. The flags are separate because a call may mark more than
// it changes: text marks its whole layout rectangle, for example, so tight is false there while
// the marks are still checked.
struct DrawCase {
    const char* what;
    std::function<void(WindowContext*, cSurfaceObject*)> prepare;  // pen, origin, clip ...
    std::function<void(WindowContext*)> draw;
    bool draws;         // some pixel must change
    bool tight;         // the marked area is exactly the box of the changed pixels
    RECT expectMarked;  // the bounding box of the marks (pixels); left > right: not checked
    bool marks = true;  // false: the call leaves marking to the caller
};

class WindowDrawing : public PresentTest {
protected:
    // Runs one case in one dirty-list mode. Unmarked changed pixels are failures, while marking
    // too much is caught just by tight or expectMarked.
    void Check(const DrawCase& c, bool containment) {
        SCOPED_TRACE(std::string(c.what) + (containment ? ", containment" : ", merging"));
        // The cases share one window, so the pen, the raster operation and the containment flag
        // are set again here; otherwise the XOR mode of the focus rectangle case would carry over
        // into the cases after it.
        window->penWidthMinusOne = 1;
        window->rasterOperation = R2_COPYPEN;
        SetPen(window, 0, PS_SOLID, 1);
        SetWindowFlags(window, containment ? GetWindowFlags(window) | WINDOW_FLAG_CONTAIN_DIRTY
                                           : GetWindowFlags(window) & ~WINDOW_FLAG_CONTAIN_DIRTY);
        cSurfaceObject* work = Attach(window, kWidth, kHeight);
        work->FillColour(kGrey);
        if (c.prepare) c.prepare(window, work);
        // Setup may draw or mark as well, so the list is cleared and the first snapshot taken
        // after it. What is found later then comes from the draw call alone.
        ClearDirtyRects(window);
        const Pixels before = ReadSurface(work);
        c.draw(window);
        // GDI may hold drawing calls in a batch; without the flush the snapshot could miss pixels
        // that are still queued.
        GdiFlush();
        const Pixels after = ReadSurface(work);

        const DirtyList* list = GetDirtyList(window);
        Box marked, changed;
        for (int i = 0; i < list->count; ++i) {
            const RECT& r = list->rects[i];
            marked.Add(r.left, r.top);
            // The right and bottom of a RECT are exclusive, so the last marked pixel is one less;
            // Add puts the one back.
            marked.Add(r.right - 1, r.bottom - 1);
        }
        int unmarked = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (before(x, y) == after(x, y)) continue;
                changed.Add(x, y);
                bool inside = false;
                for (int i = 0; i < list->count; ++i) inside = inside || Inside(list->rects[i], x, y);
                // The increment comes before the test of c.marks, so unmarked pixels are counted
                // in full while at most five are reported one by one.
                if (!inside && ++unmarked <= 5 && c.marks)
                    ADD_FAILURE() << "pixel " << x << "," << y << " changed, not marked";
            }
        if (c.marks) {
            EXPECT_EQ(unmarked, 0) << "changed " << changed.Show() << ", marked " << marked.Show();
        } else {
            EXPECT_EQ(list->count, 0);
        }
        EXPECT_EQ(!changed.Empty(), c.draws) << "changed " << changed.Show();
        // Comparing the shown text also covers a call that does nothing: both boxes then read
        // "(empty)".
        if (c.tight) {
            EXPECT_EQ(marked.Show(), changed.Show());
        }
        // Three meanings share this RECT: left above right skips the check, left equal to right
        // expects no marks at all, and left below right gives the exact box.
        if (c.expectMarked.left <= c.expectMarked.right) {
            Box want;
            if (c.expectMarked.right > c.expectMarked.left) {
                want.Add(c.expectMarked.left, c.expectMarked.top);
                want.Add(c.expectMarked.right - 1, c.expectMarked.bottom - 1);
            }
            EXPECT_EQ(marked.Show(), want.Show());
        }
    }
};

// Left 1 above right 0 is the form that Check skips; the test that changed pixels are marked still
// runs.
RECT Unchecked() { return {1, 0, 0, 0}; }

TEST_F(WindowDrawing, EachCallMarksWhatItTouched) {
    static const char kText[] = "Marked";
    static const OrvChar16 kWide[] = {'W', 'i', 'd', 'e', 0};
    // DrawPolyline is given the number of segments, not points, so 3 needs four points. The
    // triangle repeats its first point to close itself; the zigzag's points span x 5 to 50 and y
    // 40 to 62, which gives marks of (5,40)-(51,63).
    const POINT triangle[] = {{10, 10}, {60, 20}, {30, 50}, {10, 10}};
    const POINT zigzag[] = {{5, 60}, {20, 40}, {35, 62}, {50, 45}};
    // The origin is subtracted from logical coordinates. The inclusive fill (10,12)-(30,20) lands
    // on pixels 2 to 22 across and 8 to 16 down, so its marks are (2,8)-(23,17).
    auto origin = [](WindowContext*, cSurfaceObject* s) { s->SetOrigin(8, 4); };
    auto pen = [](int width, int style = PS_SOLID) {
        return [=](WindowContext* w, cSurfaceObject*) { SetPen(w, ORV_RGB(10, 20, 200), style, width); };
    };
    HBRUSH brush = CreateSolidBrush(RGB(0, 90, 0));
    // FillWindowRect includes its right and bottom edges, so 10 to 30 is marked as 10 to 31,
    // whereas FillWindowRectBrush takes exclusive edges and 5 to 25 stays as it is. Marks are not
    // cut to the surface or the clip: a fill to (300, 200) is marked to (301, 201).
    const std::vector<DrawCase> cases = {
        {"fill, inclusive edges",
         nullptr,
         [](WindowContext* w) { FillWindowRect(w, 10, 12, 30, 20, 0x0000FF); },
         true,
         true,
         {10, 12, 31, 21}},
        {"fill through the surface origin",
         origin,
         [](WindowContext* w) { FillWindowRect(w, 10, 12, 30, 20, 0x0000FF); },
         true,
         true,
         {2, 8, 23, 17}},
        {"fill one pixel",
         nullptr,
         [](WindowContext* w) { FillWindowRect(w, 0, 0, 0, 0, 0x0000FF); },
         true,
         true,
         {0, 0, 1, 1}},
        {"fill past the surface",
         nullptr,
         [](WindowContext* w) { FillWindowRect(w, 80, 60, 300, 200, 0x00FF00); },
         true,
         false,
         {80, 60, 301, 201}},
        {"brush fill",
         nullptr,
         [&](WindowContext* w) { FillWindowRectBrush(w, 5, 5, 25, 15, brush); },
         true,
         true,
         {5, 5, 25, 15}},
        {"brush fill through the surface origin",
         origin,
         [&](WindowContext* w) { FillWindowRectBrush(w, 12, 5, 25, 15, brush); },
         true,
         true,
         {4, 1, 17, 11}},
        {"outline, one-pixel pen",
         pen(1),
         [](WindowContext* w) {
             RECT r = {10, 10, 40, 30};
             EXPECT_EQ(DrawWindowRect(w, &r), 1);
         },
         true,
         true,
         {10, 10, 40, 30}},
        {"outline, pen of width 0",
         pen(0),
         [](WindowContext* w) {
             // A pen of width 0 draws one pixel wide in GDI, so the marks must equal those of the
             // width 1 case.
             RECT r = {10, 10, 40, 30};
             DrawWindowRect(w, &r);
         },
         true,
         true,
         {10, 10, 40, 30}},
        {"outline before any pen",
         [](WindowContext* w, cSurfaceObject*) {
             // Check has just made a pen, so it is deleted before the field is cleared; the
             // outline must still appear with no pen in the window.
             DeleteObject(w->pen);
             w->pen = nullptr;
             w->penWidthMinusOne = 1;
         },
         [](WindowContext* w) {
             RECT r = {10, 10, 40, 30};
             DrawWindowRect(w, &r);
         },
         true,
         true,
         {10, 10, 40, 30}},
        {"outline, wide pen", pen(5),
         [](WindowContext* w) {
             // A wide pen reaches beyond the rectangle's edges, so the exact marks are left open
             // and the case rests on the changed pixels being covered.
             RECT r = {20, 20, 60, 50};
             DrawWindowRect(w, &r);
         },
         true, false, Unchecked()},
        {"outline, dashed pen",
         pen(1, PS_DASH),
         [](WindowContext* w) {
             // The gaps between dashes do not upset the tight check, because it compares bounding
             // boxes: some changed pixel on each of the four sides is enough.
             RECT r = {3, 3, 70, 50};
             DrawWindowRect(w, &r);
         },
         true,
         true,
         {3, 3, 70, 50}},
        {"outline through the surface origin",
         origin,
         [](WindowContext* w) {
             RECT r = {10, 10, 40, 30};
             DrawWindowRect(w, &r);
         },
         true,
         true,
         {2, 6, 32, 26}},
        {"focus rectangle",
         [](WindowContext* w, cSurfaceObject*) {
             // XOR with colour 0 would leave the pixels as they are, yet this case expects a
             // change, so the combination cannot be drawn as an ordinary outline.
             SetPen(w, 0, PS_SOLID, 1);
             w->rasterOperation = R2_XORPEN;
         },
         [](WindowContext* w) {
             RECT r = {10, 10, 40, 30};
             DrawWindowRect(w, &r);
         },
         true,
         false,
         {10, 10, 40, 30}},
        {"outline, inclusive int16 edges",
         pen(1),
         [](WindowContext* w) {
             // The edges are inclusive here, so 39 and 29 describe the same outline as the RECT
             // {10, 10, 40, 30}.
             const int16_t r[4] = {10, 10, 39, 29};
             EXPECT_EQ(DrawWindowRectInclusive(w, r), 1);
         },
         true,
         true,
         {10, 10, 40, 30}},
        {"closed polyline",
         pen(1),
         [&](WindowContext* w) { DrawPolyline(w, triangle, 3); },
         true,
         true,
         {10, 10, 61, 51}},
        {"open polyline", pen(1), [&](WindowContext* w) { DrawPolyline(w, zigzag, 3); }, true, false, {5, 40, 51, 63}},
        {"wide polyline", pen(6), [&](WindowContext* w) { DrawPolyline(w, zigzag, 3); }, true, false, Unchecked()},
        {"polyline through the surface origin",
         [&](WindowContext* w, cSurfaceObject* s) {
             // With the origin at (8, 4) the triangle's points, x 10 to 60 and y 10 to 50, become
             // 2 to 52 and 6 to 46; the exclusive edges make that (2,6)-(53,47).
             SetPen(w, 0, PS_SOLID, 1);
             s->SetOrigin(8, 4);
         },
         [&](WindowContext* w) { DrawPolyline(w, triangle, 3); },
         true,
         true,
         {2, 6, 53, 47}},
        {"polyline of no segment",
         pen(1),
         [&](WindowContext* w) { DrawPolyline(w, triangle, 0); },
         false,
         true,
         {0, 0, 0, 0}},
        {"text",
         pen(1),
         [](WindowContext* w) {
             RECT r = {4, 4, 90, 30};
             EXPECT_GT(DrawWindowText(w, nullptr, &r, kText, -1, DT_LEFT | DT_TOP), 0);
         },
         true,
         false,
         {4, 4, 90, 30}},
        {"UTF-16 text",
         pen(1),
         [](WindowContext* w) {
             RECT r = {20, 30, 80, 60};
             EXPECT_GT(DrawWindowTextW(w, nullptr, &r, kWide, 4, DT_CENTER), 0);
         },
         true,
         false,
         {20, 30, 80, 60}},
        {"text through the surface origin",
         [](WindowContext* w, cSurfaceObject* s) {
             SetPen(w, 0, PS_SOLID, 1);
             s->SetOrigin(8, 4);
         },
         [](WindowContext* w) {
             // Subtracting the origin (8, 4) from this rectangle gives the expected marks
             // (4,4)-(82,26).
             RECT r = {12, 8, 90, 30};
             DrawWindowText(w, nullptr, &r, kText, -1, 0);
         },
         true,
         false,
         {4, 4, 82, 26}},
        {"measuring text",
         pen(1),
         [](WindowContext* w) {
             // The rectangle is just 36 wide and 1 high, so the text has to wrap and the bottom
             // edge has to move down. Measuring must leave both the pixels and the dirty list
             // untouched.
             RECT r = {4, 4, 40, 5};
             const int height =
                 DrawWindowText(w, nullptr, &r, "several words to break", -1, WINDOW_TEXT_MEASURE | DT_CENTER);
             EXPECT_GT(height, 0);
             EXPECT_EQ(r.right, 40) << "the right edge is kept";
             EXPECT_GT(r.bottom, 5 + height / 2) << "the text is broken into lines";
         },
         false,
         true,
         {0, 0, 0, 0}},
        {"block move marks nothing",
         [](WindowContext*, cSurfaceObject* s) { FillPattern(s); },
         [](WindowContext* w) { EXPECT_EQ(MoveWorkRect(w, 0, 0, 20, 20, 30, 30), 1); },
         true,
         false,
         {0, 0, 0, 0},
         false},
        {"fill within the work clip",
         [](WindowContext* w, cSurfaceObject*) { SetWorkClip(w, 20, 10, 50, 40); },
         [](WindowContext* w) { FillWindowRect(w, 0, 0, kWidth - 1, kHeight - 1, 0xFF0000); },
         true,
         false,
         {0, 0, kWidth, kHeight}},
        {"brush fill within the work clip",
         [](WindowContext* w, cSurfaceObject*) { SetWorkClip(w, 20, 10, 50, 40); },
         [&](WindowContext* w) { FillWindowRectBrush(w, 0, 0, kWidth, kHeight, brush); },
         true,
         false,
         {0, 0, kWidth, kHeight}},
    };
    for (bool containment : {false, true})
        for (const DrawCase& c : cases) Check(c, containment);
    // The brush cases hold this handle by reference and run in the loop above, so it can be
    // deleted no earlier.
    DeleteObject(brush);
}

TEST_F(WindowDrawing, TheWorkClipIsWhereDrawingLands) {
    cSurfaceObject* work = Attach(window, kWidth, kHeight);
    work->FillColour(kGrey);
    work->SetOrigin(5, 5);
    SetWorkClip(window, 25, 15, 55, 45);  // logical: pixels (20, 10)-(50, 40)
    int x = -1, y = -1, w = -1, h = -1;
    // The clip comes back as a position and a size: 55 - 25 and 45 - 15 give 30 by 30, not the far
    // corner (50, 40).
    work->implementation->GetClipRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 30);
    // INT32_MIN less the origin of 5 does not fit in 32 bits, so the conversion must not wrap
    // round; the result is the full surface.
    SetWorkClip(window, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    work->implementation->GetClipRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // Left lies beyond right here, and the clip must become empty with a size of 0 by 0, not a
    // negative one.
    SetWorkClip(window, 500, 500, 400, 400);
    work->implementation->GetClipRect(&x, &y, &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST_F(WindowDrawing, PenColoursAndModes) {
    SetPen(window, ORV_RGB(1, 2, 3), PS_SOLID, 4);
    EXPECT_EQ(window->penColour, ORV_RGB(1, 2, 3));
    EXPECT_EQ(window->penWidthMinusOne, 3);
    // Kept across the next SetPen so the old handle can be tested; GetObjectType returns 0 for a
    // handle that is no longer valid.
    HPEN first = window->pen;
    ASSERT_NE(first, nullptr);
    SetPen(window, ORV_RGB(9, 9, 9), PS_DOT, 0);
    // Width 0 is stored as 0, the same as width 1 would be, and does not become -1.
    EXPECT_EQ(window->penWidthMinusOne, 0);
    EXPECT_NE(window->pen, first);
    EXPECT_EQ(GetObjectType(first), 0u) << "the replaced pen is deleted";
    LOGPEN made = {};
    ASSERT_EQ(GetObjectA(window->pen, sizeof made, &made), int(sizeof made));
    EXPECT_EQ(made.lopnStyle, UINT(PS_DOT));
    EXPECT_EQ(made.lopnColor, ORV_RGB(9, 9, 9));

    // True-colour formats have no palette index; format 3 has one.
    EXPECT_EQ(window->penIndex, 0xFFFF);
    SetBackColour(window, ORV_RGB(255, 255, 255));
    EXPECT_EQ(window->backgroundColour, ORV_RGB(255, 255, 255));
    EXPECT_EQ(window->backgroundIndex, 0xFFFF);
    // The format has to change before the colour is set again, since the index expected next is
    // the one for format 3.
    SetDisplayFormat(app, 3);
    SetBackColour(window, ORV_RGB(255, 255, 255));
    EXPECT_EQ(window->backgroundIndex, FindNearestColourIndex(app, 3, ORV_RGB(255, 255, 255)));
    // A colour built from a palette index keeps that number, 17, with no search for the nearest
    // entry.
    SetPen(window, ORV_PALETTE_INDEX(17), PS_SOLID, 1);
    EXPECT_EQ(window->penIndex, 17);

    SetBackMode(window, TRANSPARENT);
    EXPECT_EQ(window->backgroundMode, TRANSPARENT);
    SetPen(nullptr, 0, 0, 1);
    SetBackColour(nullptr, 0);
    SetBackMode(nullptr, 1);
}

TEST_F(WindowDrawing, TheWorkContextAndCallsWithoutAWorkSurface) {
    RECT r = {0, 0, 10, 10};
    EXPECT_EQ(DrawWindowRect(window, &r), 0) << "no work surface yet";
    EXPECT_EQ(DrawWindowText(window, nullptr, &r, "x", 1, 0), 0);
    EXPECT_EQ(GetWorkDC(window), nullptr);
    EXPECT_EQ(MoveWorkRect(window, 0, 0, 1, 1, 2, 2), 0);
    FillWindowRect(window, 0, 0, 5, 5, 0);
    EXPECT_EQ(GetDirtyList(window)->count, 0);

    cSurfaceObject* work = Attach(window, kWidth, kHeight);
    work->FillColour(kGrey);
    HDC dc = GetWorkDC(window);
    ASSERT_NE(dc, nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
    // FillRect leaves out the right and bottom edges, so pixels 1 to 3 are filled and the pixel
    // read below at (2, 2) lies inside.
    RECT box = {1, 1, 4, 4};
    FillRect(dc, &box, brush);
    DeleteObject(brush);
    ReleaseWorkDC(window, dc);
    GdiFlush();
    OrvColour c = 0;
    work->GetPixel(2, 2, &c);
    // The mask leaves the top byte out of the comparison, so the three colour channels alone must
    // be black.
    EXPECT_EQ(c & 0xFFFFFF, 0u);
    EXPECT_EQ(GetDirtyList(window)->count, 0) << "drawing on the lent context is the caller's to mark";
    EXPECT_EQ(DrawWindowRect(window, nullptr), 0);
    DrawPolyline(window, nullptr, 3);
    NotifyWorkSurfaceDriver(window);  // the library's own surfaces ignore it
    NotifyWorkSurfaceDriver(nullptr);
}

}  // namespace
