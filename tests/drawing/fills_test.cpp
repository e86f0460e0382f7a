// Rectangle fills, byte fills, colour replacement and block moves at every depth, through the
// exported interface.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "drawing_test_util.h"
#include "orvane/dib.h"

namespace {

using namespace drawing_test;

// A 12 x 8 surface whose clip rectangle is pixels (2, 1) to (10, 6), with its origin at (3, -2),
// so that logical (5, -1) is pixel (2, 1).
struct Clipped {
    // The constructor below sets the origin before the clip rectangle, which it gives in logical
    // coordinates as a corner and a size. Logical x 5 less origin 3 is pixel 2, and y -1 less -2
    // is pixel 1; the size 8 by 5 then ends the rectangle at 10 and 6, both exclusive.
    cSurfaceObject s;
    explicit Clipped(int depth) {
        s.Create(12, 8, Prototype(depth));
        s.SetOrigin(3, -2);
        s.SetClipRect(5, -1, 8, 5);
    }
};

struct FillCase {
    const char* what;
    int x, y, width, height;  // logical
};

// Logical clip (5, -1)-(13, 4).
constexpr FillCase kFillCases[] = {
    {"inside", 6, 0, 3, 2},
    {"across the left edge", 1, 0, 6, 2},
    {"across the top edge", 6, -9, 2, 10},
    {"across the right edge", 10, 1, 9, 1},
    {"across the bottom edge", 7, 2, 1, 40},
    {"over every edge", -100, -100, 300, 300},
    {"a width that overflows any sum", 8, 0, INT_MAX, 1},
    {"from the far left with the widest width", INT_MIN, 1, INT_MAX, 1},
    {"left of the clip", -20, 0, 25, 3},
    {"zero width", 6, 0, 0, 3},
    {"negative height", 6, 3, 2, -2},
    {"right of the clip", 13, 0, 5, 5},
};

// Each rectangle is drawn on a fresh surface and compared with a result computed by the test
// itself, covering both the return value and every pixel. Pixels outside the clip rectangle are
// part of the comparison, so a fill that spills over fails as surely as one that falls short.
TEST(Fills, FillRectClipsAtEveryEdgeAtEveryDepth) {
    for (int depth : kDepths) {
        for (const FillCase& k : kFillCases) {
            SCOPED_TRACE(DepthName(depth) + ", " + k.what);
            Clipped c(depth);
            const Colours col = ColoursOf(c.s);
            // FillColour is itself limited by the clip rectangle, so the clip is lifted while the
            // background goes down. Without this the margin would keep its initial contents and
            // the comparison of the whole surface would mean nothing.
            c.s.implementation->ResetClipRect();
            c.s.FillColour(col.background);
            c.s.SetClipRect(5, -1, 8, 5);
            // The visible part, worked out in pixels with 64-bit sums.
            const int64_t l = std::max<int64_t>(int64_t{k.x} - 3, 2),
                          r = std::min<int64_t>(int64_t{k.x} - 3 + k.width, 10);
            // Both ends are half-open. For "across the top edge", y -9 with height 10 spans pixels
            // -7 to 3, which leaves rows 1 and 2. The negative height gives t = 5 and b = 3, an
            // inverted span that counts as nothing visible.
            const int64_t t = std::max<int64_t>(int64_t{k.y} + 2, 1),
                          b = std::min<int64_t>(int64_t{k.y} + 2 + k.height, 6);
            // Two cases only touch the clip. "Left of the clip" ends at -23 + 25 = 2, where the
            // clip begins, and "right of the clip" starts at 13 - 3 = 10, where it ends. The
            // strict comparisons make both empty, and an empty intersection must return 0.
            const bool visible = l < r && t < b;
            EXPECT_EQ(c.s.FillRect(k.x, k.y, k.width, k.height, col.ink), visible ? 1 : 0);
            EXPECT_EQ(Picture(c.s, {col.background, col.ink}),
                      Expected(12, 8, [&](int x, int y) { return x >= l && x < r && y >= t && y < b ? 'A' : '.'; }));
        }
    }
}

TEST(Fills, NegativeCornerFillsTheClippedQuarter) {
    cSurfaceObject s;
    s.Create(100, 100, Prototype(24));
    s.FillColour(0);
    EXPECT_TRUE(s.FillRect(-5, -5, 10, 10, 0x123456));
    // A picture row is 100 characters and a newline, so 101 * 6 characters are the first six rows.
    // Rows 0 to 4 hold the visible 5 by 5 quarter, and row 5 shows that the fill stops there.
    EXPECT_EQ(Picture(s, {0, 0x123456}).substr(0, 101 * 6),
              Expected(100, 6, [](int x, int y) { return x < 5 && y < 5 ? 'A' : '.'; }).substr(0, 101 * 6));
}

TEST(Fills, WholeSurfaceFillsAndComponents) {
    for (int depth : kDepths) {
        SCOPED_TRACE(DepthName(depth));
        cSurfaceObject s;
        s.Create(9, 3, Prototype(depth));
        const Colours col = ColoursOf(s);
        s.FillColour(0);
        s.SetClipRect(2, 1, 3, 1);
        EXPECT_TRUE(s.FillColour(col.ink)) << "within the clip rectangle";
        EXPECT_EQ(Picture(s, {0, col.ink}),
                  Expected(9, 3, [](int x, int y) { return x >= 2 && x < 5 && y == 1 ? 'A' : '.'; }));
        // The component fill that follows is expected to colour all 27 pixels, which it could not
        // do with the three-pixel clip still set.
        s.ResetClipRect();
        EXPECT_TRUE(s.FillRGB(ORV_RED(col.other), ORV_GREEN(col.other), ORV_BLUE(col.other)));
        EXPECT_EQ(Picture(s, {col.other}), Expected(9, 3, [](int, int) { return '.'; }));
        // The rectangle starts on the last pixel of the 9 by 3 surface and runs past both edges,
        // so (8, 2) is the one pixel it can reach.
        EXPECT_TRUE(s.FillRectRGB(8, 2, 5, 5, ORV_RED(col.ink), ORV_GREEN(col.ink), ORV_BLUE(col.ink)));
        OrvColour got = 0;
        s.GetPixel(8, 2, &got);
        EXPECT_EQ(got & 0xFFFFFF, col.ink);
    }
    // This surface is never created, so it has no pixels, and each kind of fill must report
    // failure.
    cSurfaceObject empty;
    EXPECT_FALSE(empty.FillColour(0xFFFFFF));
    EXPECT_FALSE(empty.FillRect(0, 0, 5, 5, 0xFFFFFF));
    EXPECT_FALSE(empty.FillIndex(3));
}

TEST(Fills, PaletteIndexColoursNameTheirEntry) {
    cSurfaceObject s;
    s.Create(4, 1, Prototype(8));
    EXPECT_TRUE(s.FillRect(0, 0, 2, 1, ORV_PALETTE_INDEX(77)));
    EXPECT_EQ(s.GetPixelIndexFast(1, 0), 77);
    // Here the entry is named by its colour value instead of its index, and the fill has to find
    // its way back to entry 123.
    EXPECT_TRUE(s.FillRect(2, 0, 2, 1, s.GetPaletteColour(123)));
    EXPECT_EQ(s.GetPixelIndexFast(3, 0), 123);
    // The new colour comes first and the colour to be replaced second: entry 77 becomes 9, while
    // the pixels of entry 123 stay as they were.
    EXPECT_TRUE(s.ReplaceColour(ORV_PALETTE_INDEX(9), ORV_PALETTE_INDEX(77)));
    EXPECT_EQ(s.GetPixelIndexFast(0, 0), 9);
    EXPECT_EQ(s.GetPixelIndexFast(3, 0), 123);
}

TEST(Fills, ByteFillsFillBytesNotPixels) {
    for (int depth : kDepths) {
        SCOPED_TRACE(DepthName(depth));
        cSurfaceObject s;
        s.Create(6, 3, Prototype(depth));
        // Depth 15 rounds up to 2 bytes per pixel. Rows are reached through the row step and not
        // through 6 * bytes, because a row may occupy more memory than its pixels need.
        const int step = s.GetRowStep(), bytes = (depth + 7) / 8;
        uint8_t* row0 = s.Lock();
        // The value 0x11 marks bytes that no fill has touched, so the loop at the end can tell
        // them from both fill values.
        for (int y = 0; y < 3; ++y) memset(row0 + y * step, 0x11, static_cast<size_t>(6 * bytes));
        // Only the low byte of the index is stored, so 0x122 writes 0x22. At 32 bits a row has 24
        // bytes of pixels, and bytes 6 to 23 keep 0x11.
        EXPECT_TRUE(s.FillIndex(0x122)) << "6 bytes of each row, whatever the depth";
        s.SetClipRect(1, 0, 4, 2);
        // Columns -3 to 3 meet the clip's 1 to 5 in 1 to 3, and rows 1 to 10 meet 0 to 2 in row 1
        // alone.
        EXPECT_TRUE(s.FillRectIndex(-3, 1, 6, 9, 0x1AB)) << "clipped in pixels like any fill";
        EXPECT_FALSE(s.FillRectIndex(0, 2, 6, 1, 0xCD)) << "below the clip rectangle";
        for (int y = 0; y < 3; ++y) {
            for (int i = 0; i < 6 * bytes; ++i) {
                // Row 1 bytes 1 to 2: the clipped pixel span 1..3 taken as a byte span.
                const uint8_t want = y == 1 && i >= 1 && i < 3 ? 0xAB : i < 6 ? 0x22 : 0x11;
                EXPECT_EQ(row0[y * step + i], want) << "row " << y << " byte " << i;
            }
        }
        // The lock is held until here because row0 is read right up to the end of the check.
        s.Unlock(nullptr);
    }
}

TEST(Fills, ReplaceColourCoversTheWholeSurfaceWhateverTheClip) {
    for (int depth : kDepths) {
        SCOPED_TRACE(DepthName(depth));
        cSurfaceObject s;
        s.Create(37, 5, Prototype(depth));
        const Colours col = ColoursOf(s);
        s.FillColour(col.background);
        s.FillRect(3, 1, 30, 3, col.ink);
        // This is the last pixel of the last row, apart from the block, so a replacement that
        // stops short of the row or surface end is noticed. The width of 37 also leaves a
        // remainder for any loop that takes several pixels at a time.
        s.SetPixel(36, 4, col.ink);
        s.SetClipRect(10, 2, 1, 1);
        EXPECT_TRUE(s.ReplaceColour(col.other, col.ink));
        s.ResetClipRect();
        EXPECT_EQ(Picture(s, {col.background, col.other}), Expected(37, 5, [](int x, int y) {
                      return (x >= 3 && x < 33 && y >= 1 && y < 4) || (x == 36 && y == 4) ? 'A' : '.';
                  }));
    }
    cSurfaceObject empty;
    EXPECT_FALSE(empty.ReplaceColour(1, 2));
}

TEST(Fills, ReplaceColourAtSixteenBitsComparesStoredValues) {
    cSurfaceObject s;
    s.Create(3, 1, Prototype(16));
    s.SetPixel(0, 0, 0xF8FCF8);
    // Red is the low byte, so this pixel is one 5-bit red step below white (30 instead of 31). It
    // must survive the replacement, which shows that the comparison is exact once both colours are
    // packed.
    s.SetPixel(1, 0, 0xF8FCF0);
    s.SetPixel(2, 0, 0x000000);
    EXPECT_TRUE(s.ReplaceColour(0x0000F8, 0xFFFFFF)) << "white packs to the value of 0xF8FCF8";
    EXPECT_EQ(Pixels(s), (std::vector<OrvColour>{0x0000F8, 0xF8FCF0, 0x000000}));
}

// A pattern in which every pixel differs from its neighbours.
void Paint(cSurfaceObject& s) {
    // Components rise in steps of 8 so that neighbours still differ when only five bits are
    // stored. Red repeats after 32 columns, so green takes in x >> 5: in row 0, column 0 is (0, 0,
    // 0) and column 32 is (0, 8, 0). At 8 bits the indices stay within 1 to 250.
    for (int y = 0; y < s.GetHeight(); ++y)
        for (int x = 0; x < s.GetWidth(); ++x)
            s.GetDepth() == 8 ? s.SetPixelIndex(x, y, 1 + (x + 9 * y) % 250)
                              : s.SetPixel(x, y, ORV_RGB((8 * x) & 255, (8 * y + 8 * (x >> 5)) & 255, (8 * (x + y)) & 255));
}

TEST(Fills, MoveRectWithOverlapEqualsACopyThroughATemporary) {
    // A small block, and rows long enough for the widest row movers to overlap within a row.
    struct Block {
        // Both blocks stay on their surface for every shift of up to 2. The first spans columns 2
        // to 7 of 9 and rows 2 to 6 of 8, so a shift of 2 just reaches the edges.
        int surfaceW, surfaceH, sx, sy, w, h;
    } blocks[] = {{9, 8, 2, 2, 5, 4}, {77, 6, 3, 2, 61, 2}};
    for (const Block& b : blocks) {
        for (int depth : kDepths) {
            for (int dy = -2; dy <= 2; ++dy) {
                // The sign of the shift decides which copy order works. With dy = 0 and dx = 1, a
                // plain copy from left to right would read pixels it had already overwritten; with
                // dy = 1 the same happens to rows taken from the top.
                for (int dx = -2; dx <= 2; ++dx) {
                    SCOPED_TRACE(DepthName(depth) + " by " + std::to_string(dx) + "," + std::to_string(dy) + " of " +
                                 std::to_string(b.w));
                    cSurfaceObject s;
                    s.Create(b.surfaceW, b.surfaceH, Prototype(depth));
                    Paint(s);
                    const std::vector<OrvColour> before = Pixels(s);
                    // The loops below read from before and write to reference, so no source pixel
                    // is ever an already moved one.
                    std::vector<OrvColour> reference = before;
                    for (int y = 0; y < b.h; ++y)
                        for (int x = 0; x < b.w; ++x)
                            reference[(b.sy + dy + y) * b.surfaceW + b.sx + dx + x] =
                                before[(b.sy + y) * b.surfaceW + b.sx + x];
                    // Pixel coordinates, and the surface bounds rather than the clip rectangle.
                    s.SetOrigin(50, 50);
                    s.SetClipRect(50, 50, 1, 1);
                    EXPECT_TRUE(s.MoveRect(b.sx + dx, b.sy + dy, b.sx, b.sy, b.w, b.h));
                    s.ResetClipRect();
                    EXPECT_EQ(Pixels(s), reference);
                }
            }
        }
    }
}

TEST(Fills, MoveRectRefusesBlocksOutsideTheSurface) {
    struct Case {
        const char* what;
        // Here dx and dy are the destination corner, not a shift as in the test above.
        int dx, dy, sx, sy, w, h;
    } cases[] = {
        {"negative width", 4, 0, 5, 0, -3, 2},
        {"negative height", 0, 4, 0, 5, 2, -3},
        {"zero width", 0, 0, 1, 1, 0, 2},
        {"source past the right", 0, 0, 5, 0, 5, 1},
        {"destination past the bottom", 0, 4, 0, 0, 1, 5},
        {"negative source", 0, 0, -1, 0, 2, 2},
        {"negative destination", 0, -1, 0, 0, 2, 2},
        {"a width whose sum overflows", 1, 0, 1, 0, INT_MAX, 1},
        {"a height whose sum overflows", 0, 1, 0, 1, 1, INT_MAX},
    };
    cSurfaceObject s;
    s.Create(9, 8, Prototype(32));
    Paint(s);
    const std::vector<OrvColour> before = Pixels(s);
    // The negative width starts at x 5 and ends at 2, inside the surface, so comparing the ends
    // with the bounds is not enough to refuse it. Likewise 1 + INT_MAX does not fit in an int, so
    // the bounds have to be checked without forming that sum.
    for (const Case& k : cases) {
        EXPECT_FALSE(s.MoveRect(k.dx, k.dy, k.sx, k.sy, k.w, k.h)) << k.what;
        EXPECT_EQ(Pixels(s), before) << k.what;
    }
    EXPECT_TRUE(s.MoveRect(4, 4, 0, 0, 5, 4)) << "exactly up to the far corner";
    cSurfaceObject empty;
    EXPECT_FALSE(empty.MoveRect(0, 0, 0, 0, 0, 0));
}

// A 32-bit pixel's fourth byte is no part of its value: pixels of the transparent colour are
// not content whatever it holds. Bitmaps with opaque fourth bytes load with them kept.
TEST(ContentBounds, FourthBytesOfThirtyTwoBitPixelsAreIgnored) {
    std::vector<uint8_t> dib(40 + 6 * 4 * 4, 0);
    // The negative height stores the rows from the top down. At 32 bits a row of 6 pixels is 24
    // bytes and needs no padding, which is why the buffer is 40 + 96 bytes.
    const BITMAPINFOHEADER h = {40, 6, -4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    memcpy(dib.data(), &h, 40);
    for (size_t i = 40 + 3; i < dib.size(); i += 4) dib[i] = 0xFF;
    cSurfaceObject s;
    ASSERT_TRUE(s.LoadDIB(reinterpret_cast<BITMAPINFOHEADER*>(dib.data()), nullptr, 0));
    ASSERT_EQ(s.GetDepth(), 32);
    ASSERT_FALSE(s.HasAlphaChannel());
    RECT box = {};
    ASSERT_TRUE(s.GetContentBounds(&box));
    // With no content the box comes back inverted: left and top are the last column and row, 5 and
    // 3, while right and bottom are 1. The call still succeeds, so a caller has to compare the
    // edges to recognise an empty result.
    EXPECT_EQ(std::vector<LONG>({box.left, box.top, box.right, box.bottom}), std::vector<LONG>({5, 3, 1, 1}))
        << "black everywhere: nothing shown";
    s.SetPixel(2, 1, 0x0000FF);
    s.SetPixel(4, 2, 0x00FF00);
    ASSERT_TRUE(s.GetContentBounds(&box));
    // Right and bottom are exclusive: the pixels (2, 1) and (4, 2) give 2 to 5 and 1 to 3.
    EXPECT_EQ(std::vector<LONG>({box.left, box.top, box.right, box.bottom}), std::vector<LONG>({2, 1, 5, 3}));
}

}  // namespace
