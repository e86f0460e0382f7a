// Device contexts of surfaces with their clip applied, icons and cursors made from surfaces,
// and copies between device contexts through a DIB, all on real GDI.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "dib/dib_support.h"

namespace {

using dibtest::MemoryPrototype;

// The pointer starts as null, so if the call leaves it untouched the caller gets null. The
// surfaces below that need a device context take their prototype from here, because a surface made
// from MemoryPrototype gives a null GetDC, as the end of the next test checks.
cSurfaceObject* SectionPrototype(int depth) {
    cSurfaceObject* p = nullptr;
    cSurfaceObject::GetSurfacePrototype(&p, depth, 3, 0);
    return p;
}

TEST(SurfaceContexts, ClipAppliesTheSurfaceClipInLogicalCoordinatesAndRestores) {
    cSurfaceObject s;
    ASSERT_TRUE(s.Create(20, 10, SectionPrototype(24)));
    s.SetOrigin(100, 50);
    // The clip is given as position and size in the surface's logical coordinates. With the origin
    // at (100, 50), 104 - 100 = 4 and 52 - 50 = 2 give the first pixel, and adding 6 and 3 gives
    // the exclusive end (10, 5).
    s.SetClipRect(104, 52, 6, 3);  // pixels (4, 2) to (10, 5)
    HDC dc = s.GetDC();
    ASSERT_NE(dc, nullptr);
    // The right edge of 118 is two columns short of the surface's 120, which lets the checks after
    // the restore tell this clip from no clip at all.
    IntersectClipRect(dc, 100, 50, 118, 60);  // an earlier clip of the caller's, kept across
    HRGN previous = s.ClipDeviceContext(dc);
    ASSERT_NE(previous, nullptr);
    // The fill covers the whole surface, so the surface's clip alone decides which pixels turn
    // white.
    PatBlt(dc, 100, 50, 20, 10, WHITENESS);
    cSurfaceObject::RestoreDeviceClip(dc, previous);
    // This would paint pixels (18, 9) and (19, 9). The loop below expects them to be black, which
    // holds only if the restore brought back the limit at 118.
    PatBlt(dc, 118, 59, 2, 1, WHITENESS);  // outside the caller's clip: not painted
    RECT box;
    GetClipBox(dc, &box);
    // A leftover surface clip would give 110 here, and a lost caller's clip would give 120.
    EXPECT_EQ(box.right, 118) << "the earlier clip is back";
    s.ReleaseDC(dc);
    s.ResetClipRect();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            // The same rectangle in pixel coordinates, with exclusive ends. Pixels outside it are
            // expected to be 0, so the test also relies on a new section surface starting out
            // black.
            const bool inside = x >= 4 && x < 10 && y >= 2 && y < 5;
            EXPECT_EQ(s.GetPixelFast(x, y) & 0xFFFFFF, inside ? 0xFFFFFFu : 0u) << x << "," << y;
        }

    // Without an earlier clip there is nothing to give back.
    dc = s.GetDC();
    HRGN none = s.ClipDeviceContext(dc);
    EXPECT_EQ(none, nullptr);
    // Null is a valid argument here: it takes the surface's clip away and leaves the context with
    // one plain rectangle, hence SIMPLEREGION.
    EXPECT_EQ(cSurfaceObject::RestoreDeviceClip(dc, none), SIMPLEREGION);
    s.ReleaseDC(dc);
    cSurfaceObject memory;
    ASSERT_TRUE(memory.Create(4, 4, MemoryPrototype(24)));
    EXPECT_EQ(memory.GetDC(), nullptr) << "memory surfaces lend no context";
}

// Draws the icon onto a grey DIB section and reads the result.
std::vector<OrvColour> DrawnIcon(HICON icon, int w, int h) {
    // The result holds w * h colours row by row from the top, so callers find pixel (x, y) at y *
    // w + x.
    cSurfaceObject canvas;
    canvas.Create(w, h, SectionPrototype(24));
    HDC dc = canvas.GetDC();
    PatBlt(dc, 0, 0, w, h, BLACKNESS);
    // Grey 90 is a colour that the test images do not contain, so a pixel of this value means the
    // icon was transparent there.
    HBRUSH grey = CreateSolidBrush(RGB(90, 90, 90));
    RECT all = {0, 0, w, h};
    FillRect(dc, &all, grey);
    // FillRect takes the brush as an argument and never leaves it selected in the context, so it
    // can be deleted at once.
    DeleteObject(grey);
    DrawIconEx(dc, 0, 0, icon, w, h, 0, nullptr, DI_NORMAL);
    canvas.ReleaseDC(dc);
    std::vector<OrvColour> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.push_back(canvas.GetPixelFast(x, y) & 0xFFFFFF);
    return out;
}

TEST(Icons, TransparentColourBecomesTheMaskAndTheImageIsCentred) {
    const OrvColour key = ORV_RGB(255, 0, 255);
    cSurfaceObject s;
    ASSERT_TRUE(s.Create(8, 6, MemoryPrototype(24)));
    // Every third diagonal gets the key colour: (3, 0) is transparent, while (4, 1) gives 5 % 3 =
    // 2 and becomes (40, 200, 30). The green of 200 keeps the other pixels from matching the key
    // by accident.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) s.SetPixel(x, y, (x + y) % 3 == 0 ? key : ORV_RGB(10 * x, 200, 30 * y));
    // Mask rows are padded to 16 bits. Width 16 fills one word, 2 bytes, while 24 needs (24 + 15)
    // / 16 = 2 words, 4 bytes, so the second width covers the padding.
    for (int width : {16, 24}) {
        SCOPED_TRACE(width);
        const int height = 10;
        HICON icon = s.CreateIcon(width, height, key, nullptr);
        ASSERT_NE(icon, nullptr);
        ICONINFO info = {};
        // GetIconInfo hands out copies of both bitmaps which the caller owns, so they are deleted
        // separately from the icon.
        ASSERT_TRUE(GetIconInfo(icon, &info));
        EXPECT_TRUE(info.fIcon);
        BITMAP mask = {};
        GetObject(info.hbmMask, sizeof mask, &mask);
        EXPECT_EQ(mask.bmWidth, width);
        EXPECT_EQ(mask.bmWidthBytes, (width + 15) / 16 * 2);
        DeleteObject(info.hbmMask);
        DeleteObject(info.hbmColor);

        std::vector<OrvColour> drawn = DrawnIcon(icon, width, height);
        // The 8 x 6 image is centred without scaling. At 16 x 10 it starts at (4, 2), at 24 x 10
        // at (8, 2).
        const int ox = (width - 8) / 2, oy = (height - 6) / 2;
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int sx = x - ox, sy = y - oy;
                const bool onImage = sx >= 0 && sx < 8 && sy >= 0 && sy < 6;
                OrvColour want = ORV_RGB(90, 90, 90);  // the background shows through the mask
                if (onImage && (sx + sy) % 3 != 0) want = ORV_RGB(10 * sx, 200, 30 * sy);
                // The counter is raised only for a mismatch, and the first four are reported in
                // detail. The total is checked after the loop.
                if (drawn[y * width + x] != want && wrong++ < 4)
                    ADD_FAILURE() << x << "," << y << std::hex << " " << drawn[y * width + x] << " against " << want;
            }
        EXPECT_EQ(wrong, 0);
        DestroyIcon(icon);
    }
}

TEST(Icons, CursorsCarryTheHotSpotAndZeroMeansTheSystemSize) {
    cSurfaceObject s;
    ASSERT_TRUE(s.Create(4, 4, MemoryPrototype(24)));
    POINT hot = {3, 2};
    // Passing a hot spot is what turns the result into a cursor. The icons in the other tests pass
    // null and report fIcon as true.
    HICON cursor = s.CreateIcon(16, 16, ORV_RGB(0, 0, 0), &hot);
    ASSERT_NE(cursor, nullptr);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 3u);
    EXPECT_EQ(info.yHotspot, 2u);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    DestroyCursor(cursor);

    HICON icon = s.CreateIcon(0, 0, 0, nullptr);
    ASSERT_NE(icon, nullptr);
    // The bitmaps from the first query were deleted above, so info can be filled again without
    // leaking them.
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP mask = {};
    GetObject(info.hbmMask, sizeof mask, &mask);
    EXPECT_EQ(mask.bmWidth, GetSystemMetrics(SM_CXICON));
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    DestroyIcon(icon);
    // Zero selects the system size, but a negative size is refused with null.
    EXPECT_EQ(s.CreateIcon(-4, 16, 0, nullptr), nullptr);
}

TEST(Icons, LargerSurfacesAreScaledIntoTheIconKeepingTheirProportions) {
    // The tighter side fills the icon and the other is scaled and centred. For 64 x 32 the height
    // is 16 * 32 / 64 = 8, which leaves (16 - 8) / 2 = 4 rows above. For 20 x 16 it is 12.8, cut
    // to 12, with 2 rows above.
    struct Case {
        int sw, sh;        // surface
        int x, y, fw, fh;  // where it lands in a 16 x 16 icon
    } cases[] = {
        {64, 32, 0, 4, 16, 8},   // the width limits
        {32, 64, 4, 0, 8, 16},   // the height limits
        {20, 16, 0, 2, 16, 12},  // 16 x (16 * 16 / 20, truncated)
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.sw << " x " << k.sh);
        cSurfaceObject s;
        ASSERT_TRUE(s.Create(k.sw, k.sh, MemoryPrototype(24)));
        // A single colour makes the result independent of how pixels are picked or blended while
        // scaling, so the test measures position and size alone.
        for (int y = 0; y < k.sh; ++y)
            for (int x = 0; x < k.sw; ++x) s.SetPixel(x, y, ORV_RGB(0, 0, 200));
        // White does not occur in the image, so no image pixel becomes transparent.
        HICON icon = s.CreateIcon(16, 16, ORV_RGB(255, 255, 255), nullptr);
        ASSERT_NE(icon, nullptr);
        std::vector<OrvColour> drawn = DrawnIcon(icon, 16, 16);
        int wrong = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool onImage = x >= k.x && x < k.x + k.fw && y >= k.y && y < k.y + k.fh;
                const OrvColour want = onImage ? ORV_RGB(0, 0, 200) : ORV_RGB(90, 90, 90);
                if (drawn[y * 16 + x] != want && wrong++ < 4)
                    ADD_FAILURE() << x << "," << y << std::hex << " " << drawn[y * 16 + x] << " against " << want;
            }
        EXPECT_EQ(wrong, 0);
        DestroyIcon(icon);
    }
}

TEST(DeviceContextCopies, CopyAtSizeStretchedAndKeepingTheAspect) {
    cSurfaceObject from, to;
    ASSERT_TRUE(from.Create(10, 5, SectionPrototype(32)));
    ASSERT_TRUE(to.Create(60, 40, SectionPrototype(32)));
    dibtest::DrawPattern(from);
    HDC src = from.GetDC(), dst = to.GetDC();
    // The arguments run source position, target position, source size, target size, then the two
    // switches. A successful copy returns a value above 0.
    ASSERT_GT(cSurfaceObject::CopyDeviceContext(src, dst, 0, 0, 0, 0, 10, 5, 10, 5, 0, 0), 0);
    // Keeping the aspect, 10 x 5 into at most 40 x 30 becomes 40 x 20.
    ASSERT_GT(cSurfaceObject::CopyDeviceContext(src, dst, 0, 0, 15, 12, 10, 5, 40, 30, 1, 1), 0);
    // An empty source, and the negative height on the next line, return 0. The pixel checks below
    // would also show if either call had drawn over the first copy.
    EXPECT_EQ(cSurfaceObject::CopyDeviceContext(src, dst, 0, 0, 0, 0, 0, 5, 10, 5, 0, 1), 0) << "no block";
    EXPECT_EQ(cSurfaceObject::CopyDeviceContext(src, dst, 0, 0, 0, 0, 10, -1, 10, 5, 0, 0), 0);
    from.ReleaseDC(src);
    to.ReleaseDC(dst);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x) {
            const OrvColour want = dibtest::PatternColour(from, x, y);
            EXPECT_EQ(to.GetPixelFast(x, y) & 0xFFFFFF, want) << x << "," << y;
            // Each source pixel becomes a 4 x 4 block, since 40 / 10 and 20 / 5 are both 4, and
            // the sample lies inside that block. Source pixel (3, 2) is read at (15 + 12 + 1, 12 +
            // 8 + 2) = (28, 22).
            EXPECT_EQ(to.GetPixelFast(15 + 4 * x + 1, 12 + 4 * y + 2) & 0xFFFFFF, want) << "scaled " << x << "," << y;
        }
    // Row 32 is the first one below the scaled copy, and column 35 lies within its width.
    // Stretching to the full 30 rows would have painted this pixel.
    EXPECT_EQ(to.GetPixelFast(15 + 20, 12 + 20) & 0xFFFFFF, 0u) << "the kept aspect ends at row 20";
}

}  // namespace
