// The extended shapes: painted with fill objects off-screen and composed through Blit, onto
// memory and DIB-section surfaces at every depth.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "drawing_test_util.h"
#include "orvane/fills.h"

namespace {

using namespace drawing_test;
using Points = std::set<std::pair<int, int>>;

// Collects the coordinates of the pixels that differ from the background, so two shapes can be
// compared by area whatever their colours. The index is split by the width: at width 37, k = 40 is
// pixel (3, 1). A pixel painted in the background colour does not count as drawn.
Points Drawn(cSurfaceObject& s, OrvColour background) {
    Points out;
    const std::vector<OrvColour> p = Pixels(s);
    for (size_t k = 0; k < p.size(); ++k)
        if (p[k] != (background & 0xFFFFFF))
            out.insert({static_cast<int>(k % s.GetWidth()), static_cast<int>(k / s.GetWidth())});
    return out;
}

// A surface already filled with its background. The order in the constructor matters: at depth 8
// the colours are entries of the surface's own palette, so they can be read only after Create.
struct Canvas {
    cSurfaceObject s;
    Colours col;
    Canvas(int depth, int type, int width = 37, int height = 21) {
        s.Create(width, height, Prototype(depth, type));
        col = ColoursOf(s);
        s.FillColour(col.background);
    }
};

constexpr int kTargets[] = {0, 2};  // memory surfaces need no context of their own

TEST(ExtendedShapes, FlatRectanglesWithoutBorderAreFills) {
    for (int type : kTargets) {
        for (int depth : kDepths) {
            SCOPED_TRACE(DepthName(depth) + " type " + std::to_string(type));
            Canvas a(depth, type), b(depth, type);
            a.s.SetOrigin(3, 3);
            a.s.SetClipRect(5, 4, 30, 14);
            CFillFlat flat(a.col.ink);
            // The corners come in reverse order and are sorted to logical (6, 0)-(40, 12). Less
            // the origin (3, 3) that is pixels (3, -3)-(37, 9). The clip starts at logical (5, 4)
            // with size 30 by 14, so it covers pixels (2, 1)-(32, 15), and the overlap is what the
            // plain fill paints on the second canvas.
            a.s.FillRectEx(40, 0, 6, 12, &flat, 0, 0, 0, 0);
            b.s.FillRect(3, 1, 29, 8, b.col.ink);  // the clipped box in pixels: (3, 1)-(32, 9)
            EXPECT_EQ(Picture(a.s, {a.col.background, a.col.ink}), Picture(b.s, {b.col.background, b.col.ink}));
        }
    }
}

TEST(ExtendedShapes, PlainAndExtendedFormsCoverTheSamePixels) {
    for (int depth : kDepths) {
        SCOPED_TRACE(DepthName(depth));
        // This colour is only a start value; it is replaced by the canvas's ink, which at depth 8
        // has to be an entry of the palette.
        CFillFlat flat(0x0000F8);
        // Ellipses and polygons without a border: the null pen in both forms.
        Canvas a(depth, 2), b(depth, 2);
        flat.colour = a.col.ink;
        // Both canvases get the same origin, so logical (x, y) lands on pixel (x + 4, y - 2) in
        // each. The ellipse's reversed corners thus mean the pixel box (2, 2)-(34, 18).
        a.s.SetOrigin(-4, 2);
        b.s.SetOrigin(-4, 2);
        EXPECT_TRUE(a.s.DrawEllipseEx(30, 20, -2, 4, &flat, 0, nullptr, 0, 0, 0, 0, 1));
        EXPECT_TRUE(b.s.DrawEllipse(30, 20, -2, 4, b.col.ink, 0, 0, 1));
        EXPECT_EQ(Drawn(a.s, a.col.background), Drawn(b.s, b.col.background));
        // The star's edges cross each other, so both forms must also agree on which inner parts
        // are filled. Its lower tips fall on pixel row 22, below the surface's 21 rows. Nothing is
        // cleared between shapes, so each comparison takes in all that was drawn before it.
        const POINT star[5] = {{12, 4}, {20, 24}, {0, 10}, {26, 10}, {4, 24}};
        a.s.FillPolygonEx(star, 5, &flat, 0, 0, 0, 0);
        EXPECT_TRUE(b.s.DrawPolygon(star, 5, b.col.ink, 0, 0, 1));
        EXPECT_EQ(Drawn(a.s, a.col.background), Drawn(b.s, b.col.background));
        // Lines of one pixel and of a pen width.
        EXPECT_TRUE(a.s.DrawLineEx(-3, 3, 31, 16, 1, &flat, 0, 0, 0, 0));
        EXPECT_TRUE(b.s.DrawLine(-3, 3, 31, 16, 1, b.col.ink));
        EXPECT_TRUE(a.s.DrawLineEx(20, 0, 0, 21, 3, &flat, 0, 0, 0, 0));
        EXPECT_TRUE(b.s.DrawLine(20, 0, 0, 21, 3, b.col.ink));
        EXPECT_EQ(Drawn(a.s, a.col.background), Drawn(b.s, b.col.background));
        // The comparisons above look only at positions. This one looks at colour: a '?' would be a
        // pixel that is neither background nor ink.
        EXPECT_EQ(Picture(a.s, {a.col.background, a.col.ink}).find('?'), std::string::npos) << "only the fill colour";
    }
}

TEST(ExtendedShapes, BordersAndInteriorsTakeTheirOwnFills) {
    for (int type : kTargets) {
        for (int depth : kDepths) {
            SCOPED_TRACE(DepthName(depth) + " type " + std::to_string(type));
            Canvas c(depth, type);
            CFillFlat inside(c.col.ink), edge(c.col.other);
            // The box (4, 3)-(30, 17) leaves out its right and bottom edges. A border of 3 lies
            // wholly inside it, on columns 4 to 6 and 27 to 29 and rows 3 to 5 and 14 to 16, so
            // the interior starts at pixel (7, 6).
            EXPECT_TRUE(c.s.DrawRectEx(4, 3, 30, 17, &inside, 3, &edge, 0, 0, 0, 0, 1));
            auto at = [&](int x, int y) { return c.s.GetPixelFast(x, y); };
            EXPECT_EQ(at(17, 10), c.col.ink & 0xFFFFFF) << "interior";
            // GDI's wide pens round the outer corners off; the edges between are the border's.
            EXPECT_EQ(at(8, 3), c.col.other & 0xFFFFFF) << "the top edge";
            EXPECT_EQ(at(29, 12), c.col.other & 0xFFFFFF) << "the right edge";
            EXPECT_EQ(at(17, 5), c.col.other & 0xFFFFFF) << "within 3 pixels of the top";
            EXPECT_EQ(at(17, 6), c.col.ink & 0xFFFFFF) << "just inside the top border";
            EXPECT_EQ(at(7, 10), c.col.ink & 0xFFFFFF) << "just inside the left border";
            const Points drawn = Drawn(c.s, c.col.background);
            for (const auto& p : drawn) EXPECT_TRUE(p.first >= 4 && p.first < 30 && p.second >= 3 && p.second < 17);
            // The full box has 26 * 14 = 364 pixels. Four may be missing, which leaves room for
            // one rounded-off pixel at each corner.
            EXPECT_GE(drawn.size(), 26u * 14u - 4u) << Picture(c.s, {c.col.background, c.col.ink, c.col.other});

            Canvas e(depth, type);
            EXPECT_TRUE(e.s.DrawEllipseEx(4, 3, 30, 17, &inside, 2, &edge, 0, 0, 0, 0, 1));
            EXPECT_EQ(e.s.GetPixelFast(17, 10), e.col.ink & 0xFFFFFF);
            EXPECT_EQ(e.s.GetPixelFast(17, 3), e.col.other & 0xFFFFFF) << "top of the border";
            EXPECT_EQ(e.s.GetPixelFast(4, 3), e.col.background & 0xFFFFFF) << "corner of the box";
            e.s.DrawEllipseOutlineEx(4, 3, 30, 17, 0, &edge, 0, 0, 0, 0);
            // An outline of width 0 must paint nothing. The rectangle would cover (0, 0) if it
            // were drawn with a default width of one pixel.
            e.s.DrawRectOutlineEx(0, 0, 37, 21, 0, &edge, 0, 0, 0, 0);
            EXPECT_EQ(e.s.GetPixelFast(0, 0), e.col.background & 0xFFFFFF) << "outlines of no width";
            e.s.DrawRectOutlineEx(0, 0, 37, 21, 1, &edge, 0, 0, 0, 0);
            EXPECT_EQ(e.s.GetPixelFast(0, 0), e.col.other & 0xFFFFFF);
            // An outline leaves its inside alone, so the pixel next to the corner keeps the
            // background.
            EXPECT_EQ(e.s.GetPixelFast(1, 1), e.col.background & 0xFFFFFF);
        }
    }
}

TEST(ExtendedShapes, InkEffectsApplyToTheComposedShape) {
    // Depth 8 is left out because the expected colour is computed on channel values, and a palette
    // need not hold the result.
    for (int depth : {15, 16, 24, 32}) {
        SCOPED_TRACE(DepthName(depth));
        Canvas c(depth, 0, 8, 4);
        c.s.FillColour(0x808080);
        CFillFlat flat(0xF80088);
        c.s.FillRectEx(2, 1, 6, 3, &flat, 0, 0, INK_XOR, 0);
        // The XOR gives 0x788008. The low three bits of each channel are clear, so each of these
        // depths can show it exactly and all expect the same picture.
        const OrvColour mask = depth == 15 ? 0xF8F8F8 : depth == 16 ? 0xF8FCF8 : 0xFFFFFF;
        EXPECT_EQ(Picture(c.s, {0x808080, (0x808080 ^ 0xF80088) & mask}), "........\n..AAAA..\n..AAAA..\n........\n");
        const POINT tri[3] = {{0, 0}, {8, 0}, {0, 4}};
        // With this ink the value 128 leaves the target as it is. The call still reports success,
        // but the picture must equal the one before it.
        const PolygonExArgs half = {tri, 3, &flat, 0, nullptr, 0, 0, INK_SEMITRANSPARENT, 128, 1};
        EXPECT_TRUE(c.s.DrawPolygonEx(&half));
        EXPECT_EQ(Picture(c.s, {0x808080, (0x808080 ^ 0xF80088) & mask}), "........\n..AAAA..\n..AAAA..\n........\n")
            << "fully transparent";
    }
}

TEST(ExtendedShapes, MosaicsStayAnchoredToTheShapesCorner) {
    for (int depth : kDepths) {
        SCOPED_TRACE(DepthName(depth));
        Canvas c(depth, 0);
        cSurfaceObject tile;
        // The six tile pixels all differ, so a shift by one column or row shows up. At depth 8
        // they are entries 20 to 25 of the canvas's palette; otherwise the channels are multiples
        // of 8, which the 15 and 16-bit formats keep.
        tile.Create(3, 2, Prototype(depth));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                tile.SetPixel(x, y,
                              depth == 8 ? c.s.GetPaletteColour(20 + x + 3 * y) : ORV_RGB(64 * x + 8, 96 * y + 8, 40));
        CFillMosaic mosaic(&tile, 1, 1);
        // Left of the clip rectangle by 4 pixels: the pattern still starts at the shape's corner.
        c.s.SetClipRect(10, 0, 27, 21);
        // With the left part clipped off, the pattern is counted from the corner (6, 2) and the
        // fill's own offset takes no part. Pixel (10, 2) therefore shows tile column (10 - 6) % 3
        // = 1 and row 0.
        c.s.FillRectEx(6, 2, 20, 9, &mosaic, 0, 0, 0, 0);
        // The same fill object is used again below, so drawing must leave its fields as the caller
        // set them.
        EXPECT_EQ(mosaic.offsetX, 1) << "the offset comes back";
        EXPECT_EQ(mosaic.offsetY, 1);
        int wrong = 0;
        for (int y = 2; y < 9; ++y)
            for (int x = 10; x < 20; ++x)
                wrong += c.s.GetPixelFast(x, y) != tile.GetPixelFast((x - 6) % 3, (y - 2) % 2);
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(c.s.GetPixelFast(9, 3), c.col.background & 0xFFFFFF);
        // Unclipped, the fill's own offset applies.
        Canvas u(depth, 0);
        // Here the offset (1, 1) is added: pixel (6, 2) shows tile column (6 - 6 + 1) % 3 = 1 and
        // row (2 - 2 + 1) % 2 = 1.
        u.s.FillRectEx(6, 2, 20, 9, &mosaic, 0, 0, 0, 0);
        wrong = 0;
        for (int y = 2; y < 9; ++y)
            for (int x = 6; x < 20; ++x) wrong += u.s.GetPixelFast(x, y) != tile.GetPixelFast((x - 5) % 3, (y - 1) % 2);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(ExtendedShapes, GradientsNeverComposeAsTransparentBlack) {
    Canvas c(32, 0, 2, 300);
    CFillDir gradient(1, 0x000020, 1, 0, 0);
    // Black has to be set after construction, since the constructor would store it as red 8.
    gradient.colour1 = 0;
    c.s.FillRectEx(0, 0, 2, 300, &gradient, 0, 0, 0, 0);
    EXPECT_EQ(c.s.GetPixelFast(0, 0), 0x000008u) << "black becomes red 8";
    // Red runs from 0 to 32 over 300 rows. Row 299 gives 32 * 299 / 300 = 31.9, cut to 31, and row
    // 150 gives 16. Only values that come out black are replaced, so the rest of the ramp is not
    // shifted.
    EXPECT_EQ(c.s.GetPixelFast(1, 299), 0x00001Fu);
    EXPECT_EQ(c.s.GetPixelFast(0, 150), 0x000010u);
}

TEST(ExtendedShapes, DegenerateShapes) {
    Canvas c(24, 0, 10, 6);
    CFillFlat flat(c.col.ink);
    EXPECT_FALSE(c.s.DrawRectEx(3, 2, 3, 5, &flat, 0, nullptr, 0, 0, 0, 0, 1)) << "zero width";
    EXPECT_FALSE(c.s.DrawEllipseEx(20, 20, 30, 30, &flat, 1, &flat, 0, 0, 0, 0, 1)) << "outside the clip";
    EXPECT_TRUE(c.s.DrawRectEx(0, 0, 5, 5, nullptr, 2, nullptr, 0, 0, 0, 0, 1)) << "nothing to paint";
    const POINT one[1] = {{4, 3}};
    // A valid pointer with a count of zero is refused, just like a null argument block.
    const PolygonExArgs none = {one, 0, &flat, 1, &flat, 0, 0, 0, 0, 1};
    EXPECT_FALSE(c.s.DrawPolygonEx(&none));
    EXPECT_FALSE(c.s.DrawPolygonEx(nullptr));
    // One point is enough for a polygon: its border of width 1 marks that single pixel.
    const PolygonExArgs point = {one, 1, &flat, 1, &flat, 0, 0, 0, 0, 1};
    EXPECT_TRUE(c.s.DrawPolygonEx(&point));
    EXPECT_TRUE(c.s.DrawLineEx(4, 3, 4, 3, 1, &flat, 0, 0, 0, 0)) << "a single point";
    // The canvas was never cleared, so this also shows that the earlier calls left no mark
    // elsewhere.
    EXPECT_EQ(Drawn(c.s, c.col.background), (Points{{4, 3}}));
    EXPECT_TRUE(c.s.DrawLineEx(0, 0, 9, 5, 1, nullptr, 0, 0, 0, 0)) << "no fill";
    // A surface on which Create was never called refuses shapes and lines instead of reporting
    // success.
    cSurfaceObject empty;
    EXPECT_FALSE(empty.DrawRectEx(0, 0, 5, 5, &flat, 1, &flat, 0, 0, 0, 0, 1));
    EXPECT_FALSE(empty.DrawLineEx(0, 0, 5, 5, 1, &flat, 0, 0, 0, 0));
}

}  // namespace
