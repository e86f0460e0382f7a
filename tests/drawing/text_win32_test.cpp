// Text on DIB-section surfaces with real GDI fonts: where pixels change (glyph shapes belong to
// the fonts, so the tests look at regions), the ink effects of composed text, UTF-16 text, and
// the refusals.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "drawing_test_util.h"

namespace {

using namespace drawing_test;

// The comparison loops index pixels as y * kW + x, so each page has exactly this size.
constexpr int kW = 120, kH = 40;

// Fonts that draw every pixel in the text colour, so that composed pixels are predictable.
HFONT SharpFont() {
    // A negative height asks GDI for the character height, not the cell height. Without
    // antialiasing there are no edge pixels of in-between colours, which the exact colour checks
    // for XOR and AND depend on.
    return CreateFontW(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, L"Arial");
}

// A filled surface together with a copy of its pixels, so that a test can tell where drawing
// changed something.
struct Page {
    cSurfaceObject s;
    OrvColour background;
    std::vector<OrvColour> before;
    Page(int depth, int type, OrvColour bg) {
        s.Create(kW, kH, Prototype(depth, type));
        background = bg;
        s.FillColour(bg);
        // Taken after the fill; otherwise the fill itself would count as a change.
        before = Pixels(s);
    }
    // Changed pixels: how many, and whether all lie inside the pixel rectangle.
    struct Change {
        int count = 0, outside = 0;
    };
    // The rectangle is in pixels, not logical coordinates, with right and bottom exclusive. Text
    // in the background colour would not be counted.
    Change Changed(const RECT& inside) {
        Change c;
        const std::vector<OrvColour> now = Pixels(s);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                if (now[y * kW + x] == before[y * kW + x]) continue;
                ++c.count;
                if (x < inside.left || x >= inside.right || y < inside.top || y >= inside.bottom) ++c.outside;
            }
        }
        return c;
    }
    bool Unchanged() { return Pixels(s) == before; }
};

// Owns the font handle. The tests declare it before their pages, so it is destroyed after them.
struct Font {
    HFONT font = SharpFont();
    ~Font() { DeleteObject(font); }
};

TEST(Text, PlainTextChangesPixelsInsideItsRectangleOnly) {
    Font f;
    for (int type : {2, 3}) {
        for (int depth : kDepths) {
            SCOPED_TRACE(DepthName(depth) + " type " + std::to_string(type));
            Page p(depth, type, 0xFFFFFF);
            p.s.SetOrigin(20, 10);  // text takes the context's (logical) coordinates
            RECT r = {30, 15, 110, 40};
            const int height = p.s.DrawTextA("Wide text", -1, &r, DT_LEFT | DT_TOP | DT_SINGLELINE, 0x0000FF, f.font, 0,
                                             0, 0, 0, 0, 0, 0);
            EXPECT_GT(height, 0);
            // The logical rectangle (30, 15)-(110, 40) less the origin (20, 10).
            const Page::Change c = p.Changed({10, 5, 90, 30});
            EXPECT_GT(c.count, 30);
            EXPECT_EQ(c.outside, 0);
            EXPECT_LT(c.count, 80 * 25) << "the background stays transparent";

            Page q(depth, type, 0xFFFFFF);
            const RECT clip = {40, 10, 70, 22};
            // The text starts at column 5, left of the clip rectangle, so its first letters must
            // be cut off.
            EXPECT_TRUE(q.s.TextOutA("WWWWWWWWWWWW", 12, 5, 8, TA_LEFT | TA_TOP, &clip, 0, f.font, 0, 0, 0, 0));
            const Page::Change d = q.Changed(clip);
            EXPECT_GT(d.count, 20);
            EXPECT_EQ(d.outside, 0) << "cut at the clip rectangle";
        }
    }
}

TEST(Text, TheSurfaceClipRectangleAppliesAndTheContextComesBackAsItWas) {
    Font f;
    Page p(32, 2, 0xFFFFFF);
    // Given as position and size, so the visible columns are 10 to 29.
    p.s.SetClipRect(10, 0, 20, 40);
    HDC dc = p.s.implementation->GetDC();
    // These settings differ from the defaults of a device context and from what the text calls ask
    // for, so a call that left its own values behind would show up below.
    SetTextAlign(dc, TA_BASELINE);
    SetTextColor(dc, 0x123456);
    SetBkMode(dc, OPAQUE);
    EXPECT_TRUE(p.s.TextOutA("WWWWWWWW", 8, 0, 20, TA_LEFT | TA_TOP, nullptr, 0, f.font, 0, 0, 0, 0));
    RECT r = {0, 20, 120, 40};
    EXPECT_GT(p.s.DrawTextA("WWWWWWWW", 8, &r, 0, 0, f.font, 0, 0, 0, 0, 0, 0, 0), 0);
    const Page::Change c = p.Changed({10, 0, 30, 40});
    EXPECT_GT(c.count, 20);
    EXPECT_EQ(c.outside, 0);
    EXPECT_EQ(GetTextAlign(dc), static_cast<UINT>(TA_BASELINE));
    EXPECT_EQ(GetTextColor(dc), 0x123456u);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    // GetClipRgn needs an existing region to copy into, and returns 0 when the context has no clip
    // region. The clip set for drawing must therefore be gone again.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(dc, region), 0) << "no clip region was there, none is left";
    DeleteObject(region);
}

TEST(Text, InkEffectsComposeTheTextOntoTheSurface) {
    Font f;
    for (int depth : {15, 16, 24, 32}) {
        SCOPED_TRACE(DepthName(depth));
        // The mask keeps the bits a depth can store: five per channel at 15 bits, six for green at
        // 16. The background fits all of them. Inverted it is 0xFF07FF, which reads back as
        // 0xF800F8 at 15 bits, 0xF804F8 at 16 and unchanged at 24 and 32.
        const OrvColour bg = 0x00F800, mask = depth == 15 ? 0xF8F8F8 : depth == 16 ? 0xF8FCF8 : 0xFFFFFF;
        Page p(depth, 2, bg);
        RECT r = {10, 5, 100, 35};
        EXPECT_GT(p.s.DrawTextA("Xor me", -1, &r, DT_SINGLELINE, 0xFFFFFF, f.font, 0, INK_XOR, 0, 0, 0, 0, 0), 0);
        Page::Change c = p.Changed(r);
        EXPECT_GT(c.count, 30);
        EXPECT_EQ(c.outside, 0);
        for (OrvColour x : Pixels(p.s)) EXPECT_TRUE(x == bg || x == ((bg ^ 0xFFFFFF) & mask)) << std::hex << x;

        // Black text with AND: the composition's background (colour 8 for DrawText, white for
        // TextOut) is transparent, so only glyph pixels turn black.
        Page a(depth, 2, 0xFFFFFF);
        EXPECT_GT(a.s.DrawTextA("And me", -1, &r, DT_SINGLELINE, 0, f.font, 0, INK_AND, 0, 0, 0, 0, 0), 0);
        const RECT clip = {10, 20, 110, 40};
        EXPECT_TRUE(a.s.TextOutA("And me", 6, 12, 22, 0, &clip, 0, f.font, 0, INK_AND, 0, 0));
        // The smallest rectangle around both the DrawText rectangle and the TextOut clip, since
        // both calls drew on this page.
        c = a.Changed({10, 5, 110, 40});
        EXPECT_GT(c.count, 60);
        EXPECT_EQ(c.outside, 0);
        for (OrvColour x : Pixels(a.s)) EXPECT_TRUE(x == (0xFFFFFF & mask) || x == 0) << std::hex << x;

        // Half transparency mixes text and surface.
        Page h(depth, 2, 0xFFFFFF);
        EXPECT_GT(h.s.DrawTextA("Half", -1, &r, DT_SINGLELINE, 0, f.font, 0, INK_SEMITRANSPARENT, 64, 0, 0, 0, 0), 0);
        // With coefficient 64 black text on white must come out as something in between; a pure
        // black pixel would mean that the text was drawn opaque.
        int mixed = 0, black = 0;
        for (OrvColour x : Pixels(h.s)) {
            mixed += x != (0xFFFFFF & mask) && x != 0;
            black += x == 0;
        }
        EXPECT_GT(mixed, 20);
        EXPECT_EQ(black, 0);
    }
}

// The result tells the two cases apart: invisible text returns 1 as a success, an unknown ink
// returns 0. Neither may touch a pixel, which one check after all five calls covers.
TEST(Text, FullyTransparentRequestsDrawNothingAndSucceed) {
    Font f;
    Page p(24, 2, 0xFFFFFF);
    RECT r = {0, 0, 120, 40};
    const RECT clip = r;
    EXPECT_EQ(p.s.DrawTextA("Gone", -1, &r, 0, 0, f.font, 0, EFFECT_ALPHAPARAM, 0x00FFFFFF, 0, 0, 0, 0), 1);
    EXPECT_EQ(p.s.DrawTextA("Gone", -1, &r, 0, 0, f.font, 0, INK_SEMITRANSPARENT, 128, 0, 0, 0, 0), 1);
    EXPECT_EQ(p.s.TextOutA("Gone", 4, 0, 0, 0, &clip, 0, f.font, 0, EFFECT_ALPHAPARAM, 0x00123456, 0), 1);
    EXPECT_EQ(p.s.TextOutA("Gone", 4, 0, 0, 0, &clip, 0, f.font, 0, 14, 0, 0), 0) << "no ink 14";
    EXPECT_EQ(p.s.DrawTextA("Gone", -1, &r, 0, 0, f.font, 0, 0xFFF, 0, 0, 0, 0, 0), 0);
    EXPECT_TRUE(p.Unchanged());
    // Opacity 255 composes with a coefficient of 0: the text is drawn.
    EXPECT_GT(p.s.DrawTextA("Here", -1, &r, 0, 0, f.font, 0, EFFECT_ALPHAPARAM, 0xFF000000, 0, 0, 0, 0), 0);
    EXPECT_FALSE(p.Unchanged());
}

TEST(Text, MeasuringDrawsNothingWhateverTheEffect) {
    Font f;
    Page p(32, 3, 0xFFFFFF);
    // One pixel in size, so the measured width can only come from the call.
    RECT r = {5, 5, 6, 6};
    const int height =
        p.s.DrawTextA("Measure me", -1, &r, DT_CALCRECT | DT_SINGLELINE, 0, f.font, 0, INK_XOR, 3, 0, 0, 0, 0);
    EXPECT_GT(height, 8);
    EXPECT_GT(r.right - r.left, 40) << "the rectangle is grown to the text";
    EXPECT_TRUE(p.Unchanged());
}

// Only the first two letters are used, as the count passed is 2.
TEST(Text, Utf16TextOutsideTheAnsiCodePageIsDrawn) {
    Font f;
    const wchar_t* letters = L"\u0416\u03A9\u05D0";  // Cyrillic Zhe, Greek Omega, Hebrew Alef
    BOOL lost = FALSE;
    char ansi[8];
    // Without the no-best-fit flag a similar-looking letter could be substituted and the loss
    // would go unreported.
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, letters, 2, ansi, sizeof ansi, nullptr, &lost);
    ASSERT_TRUE(lost) << "the letters must lie outside the ANSI code page";
    for (int depth : kDepths) {
        SCOPED_TRACE(DepthName(depth));
        // The second page shows what the text would look like if it had been narrowed to question
        // marks on the way.
        Page zhe(depth, 2, 0xFFFFFF), question(depth, 2, 0xFFFFFF);
        RECT r = {10, 5, 60, 35};
        EXPECT_GT(zhe.s.DrawTextW(letters, 2, &r, DT_SINGLELINE, 0, f.font, 0, 0, 0, 0, 0, 0, 0), 0);
        EXPECT_GT(question.s.DrawTextW(L"??", 2, &r, DT_SINGLELINE, 0, f.font, 0, 0, 0, 0, 0, 0, 0), 0);
        const Page::Change c = zhe.Changed(r);
        EXPECT_GT(c.count, 20);
        EXPECT_EQ(c.outside, 0);
        EXPECT_NE(Pixels(zhe.s), Pixels(question.s)) << "real glyphs, not replacement marks";
        // The composed path too, at a point.
        Page out(depth, 2, 0xFFFFFF);
        const RECT clip = {0, 0, 60, 40};
        EXPECT_TRUE(out.s.TextOutW(letters, 2, 4, 4, 0, &clip, 0, f.font, 0, INK_AND, 0, 0));
        EXPECT_EQ(out.Changed(clip).outside, 0);
        EXPECT_GT(out.Changed(clip).count, 20);
    }
}

// With the origin at (-5, -5) the text starts at pixel (0, 5), left of the clip. The clip would
// reach down to row 45, but the surface ends at 40, hence the bottom of the expected rectangle.
TEST(Text, ComposedTextWithoutAClipRectangleCoversTheSurfaceClip) {
    Font f;
    Page p(32, 2, 0xFFFFFF);
    p.s.SetOrigin(-5, -5);
    p.s.SetClipRect(0, 0, 60, 40);  // pixels 5..65
    EXPECT_TRUE(p.s.TextOutA("WWWWWWWWWWWWWW", 14, -5, 0, 0, nullptr, 0, f.font, 0, INK_AND, 0, 0));
    const Page::Change c = p.Changed({5, 5, 65, 40});
    EXPECT_GT(c.count, 40);
    EXPECT_EQ(c.outside, 0);
}

// Zero width, reversed corners and zero height all return 0, unlike invisible text, which returns
// 1.
TEST(Text, EmptyRectanglesAndSurfacesWithoutAContextDrawNothing) {
    Font f;
    Page p(24, 2, 0xFFFFFF);
    RECT empty = {30, 10, 30, 30}, reversed = {50, 30, 10, 5};
    const RECT flat = {30, 10, 90, 10};
    EXPECT_EQ(p.s.DrawTextA("None", -1, &empty, 0, 0, f.font, 0, INK_XOR, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(p.s.DrawTextA("None", -1, &reversed, 0, 0, f.font, 0, INK_XOR, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(p.s.TextOutA("None", 4, 30, 10, 0, &flat, 0, f.font, 0, INK_XOR, 0, 0), 0);
    EXPECT_TRUE(p.Unchanged());

    cSurfaceObject memory;
    // Type 0 has no device context, so the direct and the composed way both return 0. Unlike a
    // wide line on such a surface, text leaves the status alone.
    memory.Create(40, 20, Prototype(24, 0));
    memory.FillColour(0xFFFFFF);
    const std::vector<OrvColour> before = Pixels(memory);
    RECT r = {0, 0, 40, 20};
    EXPECT_EQ(memory.DrawTextA("None", -1, &r, 0, 0, f.font, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(memory.DrawTextA("None", -1, &r, 0, 0, f.font, 0, INK_XOR, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(memory.TextOutW(L"None", 4, 0, 0, 0, &r, 0, f.font, 0, 0, 0, 0), 0);
    EXPECT_EQ(Pixels(memory), before);
    EXPECT_EQ(memory.status, 0u) << "status unchanged";

    cSurfaceObject screen;
    ASSERT_NE(screen.CreateFromDC(nullptr), nullptr);
    EXPECT_EQ(screen.TextOutA("None", 4, 0, 0, 0, &r, 0, f.font, 0, 0, 0, 0), 0)
        << "device-context surfaces draw no text";
    // Never created, so there is nothing to draw on and the result is 0.
    cSurfaceObject none;
    EXPECT_EQ(none.DrawTextW(L"None", 4, &r, 0, 0, f.font, 0, 0, 0, 0, 0, 0, 0), 0);
}

}  // namespace
