// Lines of a pen width, ellipses and polygons drawn by GDI on DIB-section surfaces at every depth,
// against the same GDI calls made by the test on a twin surface: the inset of the pen, the pen
// and brush chosen, the origin and the surface clip rectangle.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <vector>

#include "drawing_test_util.h"

namespace {

using namespace drawing_test;

constexpr int kTypes[] = {2, 3};  // DIB section with its own context, and with one on demand

// A surface and its twin on which the test draws the expected picture itself.
struct Twins {
    // Both surfaces start with the same size, depth, type and background, so any later difference
    // comes from the drawing alone. The colours are taken from s and serve for both.
    cSurfaceObject s, ref;
    Colours col;
    Twins(int depth, int type, int width = 37, int height = 21) {
        s.Create(width, height, Prototype(depth, type));
        ref.Create(width, height, Prototype(depth, type));
        col = ColoursOf(s);
        s.FillColour(col.background);
        ref.FillColour(col.background);
    }
    // Draws on the twin's context with a pen (width < 0: none) and a brush (or none), in pixels.
    void Reference(int penWidth, COLORREF pen, bool brush, COLORREF fill, const std::function<void(HDC)>& draw,
                   const RECT* clip = nullptr) {
        // The assertion after this line can only leave this function, which is why it returns
        // void; the calling test carries on after such a failure.
        HDC dc = ref.implementation->GetDC();
        ASSERT_NE(dc, nullptr);
        if (clip) IntersectClipRect(dc, clip->left, clip->top, clip->right, clip->bottom);
        // A width of 0 gives GDI's one-pixel pen, which is not the same as no pen, hence the
        // separate value of -1.
        HGDIOBJ p = penWidth < 0 ? GetStockObject(NULL_PEN) : CreatePen(PS_SOLID, penWidth, pen);
        HGDIOBJ b = brush ? CreateSolidBrush(fill) : GetStockObject(NULL_BRUSH);
        HGDIOBJ oldPen = SelectObject(dc, p), oldBrush = SelectObject(dc, b);
        draw(dc);
        // The old objects go back first because GDI does not delete a pen or brush properly while
        // it is selected into a context. Only objects created here are deleted; the stock ones are
        // left alone.
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        if (penWidth >= 0) DeleteObject(p);
        if (brush) DeleteObject(b);
        // A context can outlive this call, so a clip left in it would also limit the next
        // reference drawing.
        SelectClipRgn(dc, nullptr);
        // GDI may queue its drawing, and the pictures are read from the surface's pixels, so the
        // queue has to be emptied first.
        GdiFlush();
        ref.implementation->ReleaseDC(dc);
    }
    void ExpectSame() {
        EXPECT_EQ(Picture(s, {col.background, col.ink, col.other}), Picture(ref, {col.background, col.ink, col.other}));
    }
};

TEST(GdiShapes, EllipsesKeepTheirPenInsideTheBox) {
    struct Case {
        const char* what;
        int width;
        BOOL filled;
        int penWidth;  // of the reference, -1 for none
        // The full box is (3, 2)-(30, 18), and a pen is centred on its outline, so the outline
        // moves inwards by width / 2 at the left and top and by (width - 1) / 2 at the right and
        // bottom. Width 4 gives 2 and 1, hence (5, 4)-(29, 17); width 2 gives 1 and 0, hence (4,
        // 3)-(30, 18).
        RECT box;      // of the reference
    } cases[] = {
        {"filled with a border of 3", 3, 1, 3, {4, 3, 29, 17}},
        {"filled with a border of 4", 4, 1, 4, {5, 4, 29, 17}},
        {"filled without border", 0, 1, -1, {3, 2, 30, 18}},
        {"a border of 2 only", 2, 0, 2, {4, 3, 30, 18}},
        {"not filled and no width: the thinnest pen", 0, 0, 0, {3, 2, 30, 18}},
    };
    for (int type : kTypes) {
        for (int depth : kDepths) {
            for (const Case& k : cases) {
                SCOPED_TRACE(DepthName(depth) + " type " + std::to_string(type) + ", " + k.what);
                Twins t(depth, type);
                t.s.SetOrigin(5, -3);
                // The corners the wrong way round, in logical coordinates: pixels (3, 2)-(30, 18).
                EXPECT_TRUE(t.s.DrawEllipse(35, 15, 8, -1, t.col.other, k.width, t.col.ink, k.filled));
                t.Reference(k.penWidth, t.col.ink, k.filled, t.col.other,
                            [&](HDC dc) { Ellipse(dc, k.box.left, k.box.top, k.box.right, k.box.bottom); });
                t.ExpectSame();
                // Equal twins would also result if neither had been drawn on, so the centre is
                // checked against a known colour.
                EXPECT_EQ(t.s.GetPixelFast(16, 10), (k.filled ? t.col.other : t.col.background) & 0xFFFFFF);
                EXPECT_EQ(t.s.GetPixelFast(3, 2), t.col.background & 0xFFFFFF) << "the box's corner";
            }
        }
    }
}

TEST(GdiShapes, DrawingStaysInsideTheClipRectangleAndKeepsTheContextsClip) {
    for (int depth : kDepths) {
        SCOPED_TRACE(DepthName(depth));
        Twins t(depth, 2);
        // With the origin at zero the clip is pixels 6 to 26 by 4 to 13, which is 180 pixels. All
        // three shapes below reach beyond it.
        t.s.SetClipRect(6, 4, 20, 9);
        HDC dc = t.s.implementation->GetDC();
        // The region is larger than the surface clip, so it does not narrow the drawing.
        // SelectClipRgn takes a copy, which leaves this handle free for the comparison afterwards.
        HRGN own = CreateRectRgn(0, 0, 30, 20);
        SelectClipRgn(dc, own);
        EXPECT_TRUE(t.s.DrawEllipse(-10, -10, 50, 40, t.col.other, 2, t.col.ink, 1));
        EXPECT_TRUE(t.s.DrawLine(0, 0, 36, 20, 5, t.col.ink));
        const POINT triangle[3] = {{0, 20}, {18, -5}, {36, 20}};
        EXPECT_TRUE(t.s.DrawPolygon(triangle, 3, t.col.ink, 0, 0, 1));
        // GetClipRgn fills a region that already exists, so an empty one is made first. It returns
        // 1 when the context has a clip region and 0 when it has none, so the test below also
        // catches a region that was dropped.
        HRGN after = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(GetClipRgn(dc, after), 1);
        EXPECT_TRUE(EqualRgn(own, after)) << "the context's own clip region comes back";
        DeleteObject(own);
        DeleteObject(after);
        int changed = 0;
        const std::vector<OrvColour> p = Pixels(t.s);
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 37; ++x)
                if (p[y * 37 + x] != (t.col.background & 0xFFFFFF)) {
                    ++changed;
                    EXPECT_TRUE(x >= 6 && x < 26 && y >= 4 && y < 13) << x << "," << y;
                }
        // Without a lower bound the loop would pass when nothing was drawn at all. More than 100
        // of the 180 pixels inside the clip must have changed.
        EXPECT_GT(changed, 100);
    }
}

TEST(GdiShapes, PenLinesAndPolygonsMatchGdi) {
    for (int type : kTypes) {
        for (int depth : kDepths) {
            SCOPED_TRACE(DepthName(depth) + " type " + std::to_string(type));
            Twins t(depth, type);
            // Logical coordinates become pixels by adding 2 to x and taking 4 from y: the line
            // from (0, 6) to (30, 20) is (2, 2) to (32, 16) in the reference.
            t.s.SetOrigin(-2, 4);
            EXPECT_TRUE(t.s.DrawLine(0, 6, 30, 20, 3, t.col.ink));
            EXPECT_TRUE(t.s.DrawLine(5, 20, 25, 20, 0, t.col.other)) << "width 0: the thinnest pen";
            t.Reference(3, t.col.ink, false, 0, [](HDC dc) {
                MoveToEx(dc, 2, 2, nullptr);
                LineTo(dc, 32, 16);
            });
            t.Reference(0, t.col.other, false, 0, [](HDC dc) {
                MoveToEx(dc, 7, 16, nullptr);
                LineTo(dc, 27, 16);
            });
            t.ExpectSame();

            // A fresh pair keeps the polygon apart from the lines, so a failure points to one kind
            // of shape.
            Twins p(depth, type);
            p.s.SetOrigin(-2, 4);
            // The edges of this star cross each other, so whether its middle is filled depends on
            // the polygon fill mode, which has to be the same on both contexts.
            const POINT star[5] = {{12, 4}, {20, 24}, {0, 10}, {26, 10}, {4, 24}};
            EXPECT_TRUE(p.s.DrawPolygon(star, 5, p.col.other, 2, p.col.ink, 1));
            const POINT moved[5] = {{14, 0}, {22, 20}, {2, 6}, {28, 6}, {6, 20}};
            p.Reference(2, p.col.ink, true, p.col.other, [&](HDC dc) { Polygon(dc, moved, 5); });
            p.ExpectSame();
        }
    }
}

TEST(GdiShapes, DegenerateShapesDrawWhatGdiDrawsAndRefuseNothingToDraw) {
    Twins t(32, 2);
    const POINT two[2] = {{3, 3}, {20, 10}};
    EXPECT_TRUE(t.s.DrawPolygon(two, 2, t.col.other, 1, t.col.ink, 1)) << "two points";
    EXPECT_TRUE(t.s.DrawPolygon(two, 1, t.col.other, 1, t.col.ink, 1)) << "one point";
    t.Reference(1, t.col.ink, true, t.col.other, [&](HDC dc) {
        Polygon(dc, two, 2);
        Polygon(dc, two, 1);
    });
    // The test does not say what one or two points should look like; it only requires the same
    // pixels as GDI.
    t.ExpectSame();
    EXPECT_FALSE(t.s.DrawPolygon(two, 0, t.col.other, 1, t.col.ink, 1));
    EXPECT_FALSE(t.s.DrawPolygon(nullptr, 3, t.col.other, 1, t.col.ink, 1));
    EXPECT_TRUE(t.s.DrawEllipse(5, 5, 5, 9, t.col.other, 0, t.col.ink, 1)) << "zero width";
    // An outline of width 0 draws nothing, unlike DrawEllipse without filling, where 0 means the
    // thinnest pen. The comparison after these calls shows it, since the twin is left untouched.
    t.s.DrawEllipseOutline(0, 0, 36, 20, 0, t.col.ink);
    t.s.DrawPolygonOutline(two, 2, 0, t.col.ink);
    t.ExpectSame();
    // Width 1 needs no inset, as 1 / 2 and (1 - 1) / 2 are both 0, so the reference uses the same
    // box.
    t.s.DrawEllipseOutline(0, 0, 36, 20, 1, t.col.ink);
    t.Reference(1, t.col.ink, false, 0, [](HDC dc) { Ellipse(dc, 0, 0, 36, 20); });
    t.ExpectSame();
}

TEST(GdiShapes, SurfacesWithoutAContextRefuse) {
    cSurfaceObject memory;
    memory.Create(8, 8, Prototype(24, 0));
    const POINT three[3] = {{0, 0}, {5, 0}, {0, 5}};
    EXPECT_FALSE(memory.DrawEllipse(0, 0, 8, 8, 0xFF, 1, 0xFF00, 1));
    EXPECT_EQ(memory.status, SURFACE_ERR_NO_DC);
    // The status is cleared so that the next check cannot pass on the code left by the ellipse.
    memory.status = 0;
    EXPECT_FALSE(memory.DrawPolygon(three, 3, 0xFF, 1, 0xFF00, 1));
    EXPECT_EQ(memory.status, SURFACE_ERR_NO_DC);
    cSurfaceObject empty;
    EXPECT_FALSE(empty.DrawEllipse(0, 0, 8, 8, 0xFF, 1, 0xFF00, 1));
    EXPECT_EQ(empty.status, SURFACE_ERR_NO_DC);
}

TEST(GdiShapes, DeviceContextSurfacesHaveNoPixelFills) {
    cSurfaceObject screen;
    ASSERT_NE(screen.CreateFromDC(nullptr), nullptr);
    // A surface made from a device context offers no pixel memory, so operations that write pixels
    // directly return failure. MoveRect is the exception below.
    EXPECT_FALSE(screen.FillRect(0, 0, 4, 4, 0xFF));
    EXPECT_FALSE(screen.FillRectIndex(0, 0, 4, 4, 3));
    EXPECT_FALSE(screen.ReplaceColour(0xFF, 0));
    EXPECT_TRUE(screen.MoveRect(0, 0, 1, 1, 2, 2)) << "no pixels to lock: nothing moved, and still 1";
}

}  // namespace
