// Nearest-neighbour stretches through the exported interface, checked pixel by pixel against
// the accumulator walks of stretch_reference.h: sizes from and to 1 x 1, far larger and smaller,
// every depth, clipping at every edge, refusals, the alpha plane, the hand-off to the blit for
// effects, transparency and format changes, steps of destinations of 65536 and more, and the
// surface object's forms and copies at a new size.
#include <gtest/gtest.h>

#include <vector>

#include "blit_test_images.h"
#include "orvane/effects.h"
#include "orvane/stretch.h"
#include "stretch_reference.h"

namespace {

using blit_images::Image;

// Multiples of 8 lose nothing in 5 bits, so 15- and 16-bit surfaces give this colour back
// unchanged.
const OrvColour kBackground = ORV_RGB(24, 40, 56);

// A colour every deep format shows exactly, different for every (x, y) of a small image.
OrvColour Distinct(int x, int y) { return ORV_RGB(8 * (x % 32), 8 * (y % 32), 8 * ((x / 32 + 3 * y / 32) % 32)); }

// The value a test reads back: the index at 8 bits, the colour otherwise.
uint32_t Value(cSurfaceObject& s, int x, int y) {
    // Two palette entries may hold the same colour, so at 8 bits only the index tells whether the
    // right pixel was copied.
    if (s.GetDepth() == 8) {
        // The start value is larger than an 8-bit index, so a failed read cannot pass for a real
        // one. The colour below starts with bits above the low 24 for the same reason.
        uint32_t v = 0xDEAD;
        EXPECT_TRUE(s.GetPixelValue(x, y, &v));
        return v;
    }
    OrvColour c = 0xDEADBEEF;
    EXPECT_TRUE(s.GetPixel(x, y, &c)) << x << "," << y;
    return c;
}

void Paint(Image& image) {
    for (int y = 0; y < image.s.GetHeight(); ++y)
        for (int x = 0; x < image.s.GetWidth(); ++x) {
            // Indices run from 1 to 255 and never reach 0: pixel (3, 2) gets 1 + 17 = 18. They
            // repeat along a slant, (7, 0) and (0, 1) both being 8, but neighbours in a row or
            // column differ.
            if (image.s.GetDepth() == 8)
                image.s.SetPixelIndex(x, y, uint32_t(1 + (x + 7 * y) % 255));
            else
                image.s.SetPixel(x, y, Distinct(x, y));
        }
}

// A position and a size. The right and bottom edges, x + w and y + h, are outside the rectangle.
struct Rect {
    int x, y, w, h;
};

// Destination pixel (x, y) after stretching source rectangle `from` onto `to` with the
// destination clipped to `clip`: the mapped source value inside both, else what was there.
uint32_t Expected(Image& source, const Rect& from, const Rect& to, const Rect& clip, int x, int y,
                  uint32_t background) {
    const bool inside = x >= to.x && x < to.x + to.w && y >= to.y && y < to.y + to.h && x >= clip.x &&
                        x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
    if (!inside) return background;
    // The position is counted from the edge of the full target, not from the clip, so a clipped
    // stretch has to show the same pixels as an unclipped one. For a target at x = -4, destination
    // column 3 uses entry 7. The lists are built anew for each pixel, which suits small images
    // only.
    const int sx = sref::Columns(from.w, to.w)[x - to.x], sy = sref::Rows(from.h, to.h)[y - to.y];
    return Value(source.s, from.x + sx, from.y + sy);
}

void ExpectStretched(Image& source, Image& destination, const Rect& from, const Rect& to, const Rect& clip,
                     uint32_t background) {
    // Reads outside the clip rectangle fail, so it is lifted before the surroundings are checked.
    // It is not put back: a caller that stretches again must set it again.
    destination.s.ResetClipRect();
    for (int y = 0; y < destination.s.GetHeight(); ++y)
        for (int x = 0; x < destination.s.GetWidth(); ++x)
            ASSERT_EQ(Value(destination.s, x, y), Expected(source, from, to, clip, x, y, background))
                << "at " << x << "," << y;
}

// The cases of the stretch's own definition.
TEST(StretchNearest, WorkedCases) {
    struct Case {
        const char* what;
        Rect from;
        int destW, destH;
        std::vector<int> columns, rows;  // source column of each destination column, row of each row
    } cases[] = {
        {"1 wide to 3 repeats it", {0, 0, 1, 1}, 3, 1, {0, 0, 0}, {0}},
        {"2 wide to 4 doubles each", {0, 0, 2, 1}, 4, 1, {0, 0, 1, 1}, {0}},
        {"4 x 4 to 2 x 2: columns 0, 2 of rows 1, 3", {0, 0, 4, 4}, 2, 2, {0, 2}, {1, 3}},
        {"3 rows to 1 takes the last", {0, 0, 1, 3}, 1, 1, {0}, {2}},
        {"3 columns to 1 takes the first", {0, 0, 3, 1}, 1, 1, {0}, {0}},
        {"3 rows to 2: the second a copy of the first", {0, 0, 1, 3}, 1, 2, {0}, {1, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The destination has exactly the target size, so the stretch covers it completely and
        // there is no background to check.
        Image source(32, 4, 4), destination(32, k.destW, k.destH, kBackground);
        Paint(source);
        ASSERT_EQ(source.s.Stretch(&destination.s, 0, 0, k.destW, k.destH, k.from.x, k.from.y, k.from.w, k.from.h, 0, 0,
                                   0, 0),
                  1);
        for (int y = 0; y < k.destH; ++y)
            for (int x = 0; x < k.destW; ++x)
                EXPECT_EQ(destination.At(x, y), Distinct(k.columns[x], k.rows[y])) << x << "," << y;
        // The model is held to the same handwritten lists as the library. The other tests take
        // their expected pixels from it, so this is what ties them to known results.
        EXPECT_EQ(sref::Columns(k.from.w, k.destW), k.columns);
        EXPECT_EQ(sref::Rows(k.from.h, k.destH), k.rows);
    }
}

TEST(StretchNearest, SizesAtEveryDepth) {
    // Each source rectangle fits the 40 x 8 source, because a stretch refuses one that sticks out.
    // The list has single pixels at either end, equal width, equal height and nearly equal widths
    // (37 to 36).
    const struct {
        Rect from;
        int w, h;
    } sizes[] = {
        {{0, 0, 9, 7}, 1, 1},   {{4, 3, 1, 1}, 11, 6},   {{0, 0, 3, 2}, 61, 37}, {{1, 1, 37, 5}, 7, 3},
        {{0, 0, 37, 5}, 79, 2}, {{2, 0, 7, 7}, 3, 19},   {{0, 0, 10, 7}, 10, 9}, {{0, 0, 38, 7}, 23, 7},
        {{5, 2, 8, 1}, 9, 1},   {{0, 0, 37, 7}, 36, 11},
    };
    for (int depth : {8, 15, 16, 24, 32}) {
        for (const auto& s : sizes) {
            SCOPED_TRACE(testing::Message() << "depth " << depth << ", " << s.from.w << " x " << s.from.h << " to "
                                            << s.w << " x " << s.h);
            // With the target at (2, 1), the extra 3 columns and 2 rows leave a border on all four
            // sides that must keep its background.
            Image source(depth, 40, 8), destination(depth, s.w + 3, s.h + 2);
            Paint(source);
            // Read back before the stretch, since the value depends on the depth: an index at 8
            // bits, a colour elsewhere.
            const uint32_t background = Value(destination.s, 0, 0);
            const Rect to{2, 1, s.w, s.h};
            ASSERT_EQ(source.s.Stretch(&destination.s, to.x, to.y, to.w, to.h, s.from.x, s.from.y, s.from.w, s.from.h,
                                       0, 0, 0, 0),
                      1);
            ExpectStretched(source, destination, s.from, to, Rect{0, 0, s.w + 3, s.h + 2}, background);
        }
    }
}

// The visible part has the pixels the whole stretch would have had there.
TEST(StretchNearest, ClippingAtEveryEdge) {
    // Columns 3 to 14 and rows 2 to 10 of an 18 x 13 destination, so there is space outside the
    // clip on every side.
    const Rect clip{3, 2, 12, 9};
    // The first target covers columns -4 to 6, of which 3 to 6 are visible; its drawing therefore
    // starts at the eighth column of the stretched image.
    const Rect targets[] = {
        {-4, 4, 11, 3},     // past the left edge
        {8, 3, 11, 5},      // past the right edge
        {5, -6, 7, 11},     // past the top
        {4, 7, 9, 8},       // past the bottom
        {-20, -9, 50, 31},  // every edge
        {3, 2, 12, 9},      // exactly the clip rectangle
    };
    for (int depth : {8, 16, 24, 32}) {
        for (const Rect& to : targets) {
            // One source is enlarged by some targets, while the other is wider than most of them
            // and is mainly reduced.
            for (const Rect& from : {Rect{0, 0, 5, 4}, Rect{1, 0, 30, 7}}) {
                SCOPED_TRACE(testing::Message() << "depth " << depth << ", to " << to.x << "," << to.y << " " << to.w
                                                << " x " << to.h << " from " << from.w << " x " << from.h);
                Image source(depth, 31, 7), destination(depth, 18, 13, kBackground);
                Paint(source);
                // This has to come before SetClipRect: (0, 0) lies outside the clip, where a read
                // fails.
                const uint32_t background = Value(destination.s, 0, 0);
                destination.s.SetClipRect(clip.x, clip.y, clip.w, clip.h);
                ASSERT_EQ(source.s.Stretch(&destination.s, to.x, to.y, to.w, to.h, from.x, from.y, from.w, from.h, 0, 0,
                                           0, 0),
                          1);
                ExpectStretched(source, destination, from, to, clip, background);
            }
        }
    }
}

TEST(StretchNearest, EqualSizesAreExactlyABlit) {
    for (int mode : {0, 1}) {
        Image source(32, 10, 10), stretched(32, 12, 12, kBackground), blitted(32, 12, 12, kBackground);
        Paint(source);
        // Pixel (3, 3) lies within the copied rectangle, so in mode 1 there is a pixel to skip.
        // The rectangle starts at column -1 and ends below the last row, so the comparison also
        // covers a source cut on two sides.
        source.s.SetTransparentColour(Distinct(3, 3));
        // The blit clips a source rectangle that a stretch would refuse.
        ASSERT_EQ(source.s.Stretch(&stretched.s, 2, 1, 10, 10, -1, 2, 10, 10, mode, 0, 0, 0), 1);
        ASSERT_EQ(source.s.Blit(&blitted.s, 2, 1, -1, 2, 10, 10, mode, 0, 0, 0), 1);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) ASSERT_EQ(stretched.At(x, y), blitted.At(x, y)) << x << "," << y;
    }
}

TEST(StretchNearest, RefusalsLeaveTheDestinationAlone) {
    Image source(32, 6, 5), destination(32, 8, 8, kBackground);
    Paint(source);
    // Columns and rows 1 to 6 are open. The two cases outside the clip depend on it: one target
    // ends at column 0, the other begins at row 7.
    destination.s.SetClipRect(1, 1, 6, 6);
    // The result is 0 for a refusal. The last two cases return 1 although they draw nothing, so
    // the return value does not tell whether pixels changed.
    struct Case {
        const char* what;
        int destX, destY, destW, destH, srcX, srcY, srcW, srcH, mode;
        uint32_t effect;
        BOOL result;
    } cases[] = {
        {"source left of the source", 0, 0, 4, 4, -1, 0, 3, 3, 0, 0, 0},
        {"source past the right edge", 0, 0, 4, 4, 4, 0, 3, 3, 0, 0, 0},
        {"source above the source", 0, 0, 4, 4, 0, -1, 3, 3, 0, 0, 0},
        {"source past the bottom", 0, 0, 4, 4, 0, 3, 3, 3, 0, 0, 0},
        {"empty source", 0, 0, 4, 4, 0, 0, 0, 3, 0, 0, 0},
        {"mode 2", 0, 0, 4, 4, 0, 0, 3, 3, 2, 0, 0},
        {"mode -1", 0, 0, 4, 4, 0, 0, 3, 3, -1, 0, 0},
        {"ink 14", 0, 0, 4, 4, 0, 0, 3, 3, 0, 14, 0},
        {"ink 7", 0, 0, 4, 4, 0, 0, 3, 3, 0, 7, 0},
        {"ink 7, transparent", 0, 0, 4, 4, 0, 0, 3, 3, 1, 7, 0},
        {"destination wholly left of the clip", -4, 0, 5, 4, 0, 0, 3, 3, 0, 0, 0},
        {"destination wholly below the clip", 0, 7, 4, 4, 0, 0, 3, 3, 0, 0, 0},
        {"empty destination", 1, 1, 0, 4, 0, 0, 3, 3, 0, 0, 0},
        {"opacity 0 draws nothing and succeeds", 0, 0, 4, 4, 0, 0, 3, 3, 0, EFFECT_ALPHAPARAM, 1},
        {"ink 1 at 128 draws nothing and succeeds", 0, 0, 4, 4, 0, 0, 3, 3, 0, INK_SEMITRANSPARENT, 1},
    };
    for (const Case& k : cases) {
        // Both ways of stretching must refuse the same arguments.
        for (uint32_t flags : {0u, STRETCH_RESAMPLE}) {
            // For ink 1 the parameter is the destination's share out of 128, so at 128 the source
            // contributes nothing. In the opacity case the parameter is 0.
            const uint32_t param = k.effect == INK_SEMITRANSPARENT ? 128 : 0;
            EXPECT_EQ(source.s.Stretch(&destination.s, k.destX, k.destY, k.destW, k.destH, k.srcX, k.srcY, k.srcW,
                                       k.srcH, k.mode, k.effect, param, flags),
                      k.result)
                << k.what;
            destination.s.ResetClipRect();  // pixel reads are clipped too
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) ASSERT_EQ(destination.At(x, y), kBackground) << k.what;
            // The clip was lifted for reading and is needed again by the next call.
            destination.s.SetClipRect(1, 1, 6, 6);
        }
    }
    // A null destination is refused by the full form, by the short form and by the
    // implementation's own method.
    EXPECT_EQ(source.s.Stretch(nullptr, 0, 0, 4, 4, 0, 0, 3, 3, 0, 0, 0, 0), 0);
    EXPECT_EQ(source.s.Stretch(nullptr, 0), 0);
    EXPECT_EQ(source.s.implementation->Stretch(nullptr, 0, 0, 4, 4, 0, 0, 3, 3, 0, 0, 0, 0), 0);
    // A surface object on which Create was never called has no image. It is tried in both roles.
    cSurfaceObject empty;
    EXPECT_EQ(empty.Stretch(&destination.s, 0, 0, 4, 4, 0, 0, 1, 1, 0, 0, 0, 0), 0) << "an empty source";
    EXPECT_EQ(source.s.Stretch(&empty, 0, 0, 4, 4, 0, 0, 3, 3, 0, 0, 0, 0), 0) << "an empty destination";
}

// Creates the plane and sets every byte of it. The plane has its own row step, so the pixel pitch
// must not be used to address it.
void FillAlpha(cSurfaceObject& s, uint8_t (*value)(int x, int y)) {
    ASSERT_NE(s.CreateAlphaChannel(), nullptr);
    for (int y = 0; y < s.GetHeight(); ++y)
        for (int x = 0; x < s.GetWidth(); ++x) s.GetAlphaChannel()[y * s.GetAlphaRowStep() + x] = value(x, y);
}

// On the 6 x 4 source the values run from 17 to 255, the last being 17 + 115 + 123 at (5, 3). They
// neither wrap nor reach 0, so a 0 in the destination plane can only mean a pixel that was not
// written.
uint8_t AlphaPattern(int x, int y) { return uint8_t(17 + 23 * x + 41 * y); }

// Flag 4 stretches the alpha plane with the pixels, into a destination plane made for it.
TEST(StretchNearest, AlphaPlaneWithFlagFour) {
    for (int depth : {8, 16, 32}) {
        // The targets are one inside the destination, one that runs past its top, left and bottom,
        // and a reduction at the top edge.
        for (const Rect& to : {Rect{1, 2, 13, 5}, Rect{-3, -1, 9, 12}, Rect{2, 0, 3, 2}}) {
            SCOPED_TRACE(testing::Message() << "depth " << depth << " to " << to.x << "," << to.y);
            // The plain surface receives the same stretch without the flag and serves as the model
            // for the pixels.
            Image source(depth, 6, 4), destination(depth, 10, 7, kBackground), plain(depth, 10, 7, kBackground);
            Paint(source);
            FillAlpha(source.s, AlphaPattern);
            ASSERT_EQ(source.s.Stretch(&plain.s, to.x, to.y, to.w, to.h, 0, 0, 6, 4, 0, 0, 0, 0), 1);
            EXPECT_FALSE(plain.s.HasAlphaChannel()) << "without flag 4 no plane is made";
            ASSERT_EQ(source.s.Stretch(&destination.s, to.x, to.y, to.w, to.h, 0, 0, 6, 4, 0, 0, 0, STRETCH_COPYALPHA),
                      1);
            ASSERT_TRUE(destination.s.HasAlphaChannel());
            const std::vector<int> columns = sref::Columns(6, to.w), rows = sref::Rows(4, to.h);
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 10; ++x) {
                    const bool inside = x >= to.x && x < to.x + to.w && y >= to.y && y < to.y + to.h;
                    // Outside the target the new plane must hold 0, not leftover memory.
                    const uint8_t expected = inside ? AlphaPattern(columns[x - to.x], rows[y - to.y]) : 0;
                    ASSERT_EQ(destination.s.GetAlphaChannel()[y * destination.s.GetAlphaRowStep() + x], expected)
                        << x << "," << y;
                    ASSERT_EQ(Value(destination.s, x, y), Value(plain.s, x, y)) << "the pixels are the same";
                }
        }
    }
}

// Transparency, effects and format changes go through a temporary of the visible part and the
// ordinary blit; the temporary holds exactly the nearest-neighbour pixels.
TEST(StretchNearest, HandOffToTheBlit) {
    // The target starts two columns left of the destination and shows columns 0 to 10 and rows 1
    // to 7 of 12 x 9. Column 11 and rows 0 and 8 stay free to show that nothing is drawn beyond
    // it.
    const Rect from{0, 0, 5, 3}, to{-2, 1, 13, 7};
    const OrvColour under = ORV_RGB(96, 160, 32);
    // This indexes the model's lists without a range check, so it may be called only for positions
    // inside the target.
    auto stretched = [&](Image& source, int x, int y) -> OrvColour {
        return source.At(sref::Columns(from.w, to.w)[x - to.x], sref::Rows(from.h, to.h)[y - to.y]);
    };
    // The left bound is 0 rather than to.x because the target's first two columns fall outside the
    // surface.
    auto inside = [&](int x, int y) { return x >= 0 && x < to.x + to.w && y >= to.y && y < to.y + to.h; };

    {
        SCOPED_TRACE("transparent mode skips the transparent colour");
        Image source(32, 5, 3), destination(32, 12, 9, under);
        Paint(source);
        source.s.SetTransparentColour(Distinct(1, 1));
        ASSERT_EQ(source.s.Stretch(&destination.s, to.x, to.y, to.w, to.h, 0, 0, 5, 3, BLIT_TRANSPARENT, 0, 0, 0), 1);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x) {
                // Outside the target the lookup is skipped: column 11 would ask for entry 13 of a
                // list of 13.
                OrvColour s = inside(x, y) ? stretched(source, x, y) : 0;
                ASSERT_EQ(destination.At(x, y), inside(x, y) && s != Distinct(1, 1) ? s : under) << x << "," << y;
            }
    }
    {
        SCOPED_TRACE("ink 1 blends the stretched pixels");
        Image source(32, 5, 3), destination(32, 12, 9, under);
        Paint(source);
        ASSERT_EQ(source.s.Stretch(&destination.s, to.x, to.y, to.w, to.h, 0, 0, 5, 3, 0, INK_SEMITRANSPARENT, 32, 0),
                  1);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x) {
                if (!inside(x, y)) {
                    ASSERT_EQ(destination.At(x, y), under);
                    continue;
                }
                const OrvColour s = stretched(source, x, y);
                // The parameter 32 gives the destination a quarter of the weight: source 8 over 96
                // becomes (8 x 96 + 96 x 32) >> 7 = 30.
                auto mix = [](int sc, int dc) { return (sc * (128 - 32) + dc * 32) >> 7; };
                ASSERT_EQ(destination.At(x, y),
                          ORV_RGB(mix(ORV_RED(s), 96), mix(ORV_GREEN(s), 160), mix(ORV_BLUE(s), 32)))
                    << x << "," << y;
            }
    }
    {
        SCOPED_TRACE("32 to 16 bits converts the stretched pixels");
        // Both the painted colours and the background are multiples of 8, so the conversion to 16
        // bits can be compared exactly. Pixel (11, 0) is outside the target and gives the
        // background as the destination holds it.
        Image source(32, 5, 3), destination(16, 12, 9, under);
        Paint(source);
        ASSERT_EQ(source.s.Stretch(&destination.s, to.x, to.y, to.w, to.h, 0, 0, 5, 3, 0, 0, 0, 0), 1);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x)
                ASSERT_EQ(destination.At(x, y), inside(x, y) ? stretched(source, x, y) : destination.At(11, 0))
                    << x << "," << y;
    }
    {
        SCOPED_TRACE("transparent mode with an alpha plane blends by it");
        Image source(32, 5, 3), destination(32, 12, 9, under);
        Paint(source);
        // Alpha depends on the source column alone: nothing in column 0, half in column 1, full in
        // the rest. The expected alpha below is found from the same column list.
        FillAlpha(source.s, [](int x, int) -> uint8_t { return x == 0 ? 0 : x == 1 ? 128 : 255; });
        ASSERT_EQ(source.s.Stretch(&destination.s, to.x, to.y, to.w, to.h, 0, 0, 5, 3, BLIT_TRANSPARENT, 0, 0, 0), 1);
        const std::vector<int> columns = sref::Columns(from.w, to.w);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x) {
                if (!inside(x, y)) continue;
                const int a = columns[x - to.x] == 0 ? 0 : columns[x - to.x] == 1 ? 128 : 255;
                const OrvColour s = stretched(source, x, y);
                // 255 and 0 are separate cases, giving the source or the destination exactly; the
                // formula alone would turn 16 over 0 into (16 x 255) >> 8 = 15. At 128, source 8
                // over 96 becomes (1024 + 12288) >> 8 = 52.
                auto blend = [a](int sc, int dc) {
                    return a == 255 ? sc : a == 0 ? dc : (sc * a + dc * (256 - a)) >> 8;
                };
                ASSERT_EQ(destination.At(x, y),
                          ORV_RGB(blend(ORV_RED(s), 96), blend(ORV_GREEN(s), 160), blend(ORV_BLUE(s), 32)))
                    << x << "," << y;
            }
        EXPECT_FALSE(destination.s.HasAlphaChannel()) << "transparent mode copies no alpha";
    }
}

// Steps are 64-bit: a destination of 65536 pixels or more maps as every smaller one does. One
// row or one column keeps the memory small.
TEST(StretchNearest, DestinationsOf65536AndMore) {
    // Each case has one long axis and one of length 1, and both directions are tried. 65536 is the
    // boundary itself.
    const struct {
        int srcW, srcH, destW, destH;
    } cases[] = {
        {3, 1, 70000, 1}, {1, 3, 1, 70001}, {2, 1, 65536, 1}, {5, 1, 131075, 1}, {1, 7, 1, 65537},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.srcW << " x " << k.srcH << " to " << k.destW << " x " << k.destH);
        Image source(32, k.srcW, k.srcH), destination(32, k.destW, k.destH, kBackground);
        Paint(source);
        ASSERT_EQ(source.s.Stretch(&destination.s, 0, 0, k.destW, k.destH, 0, 0, k.srcW, k.srcH, 0, 0, 0, 0), 1);
        const std::vector<int> columns = sref::Columns(k.srcW, k.destW), rows = sref::Rows(k.srcH, k.destH);
        const int length = k.destW > k.destH ? k.destW : k.destH;
        for (int i = 0; i < length; ++i) {
            // The short axis stays at 0, so one loop serves both wide and tall cases.
            const int x = k.destW > 1 ? i : 0, y = k.destH > 1 ? i : 0;
            ASSERT_EQ(destination.At(x, y), Distinct(columns[x], rows[y])) << i;
        }
        // Each source pixel covers an equal share, give or take one.
        const int share = length / (k.srcW > k.srcH ? k.srcW : k.srcH);
        // Counts how many neighbouring positions show the same source pixel. For 3 to 70000 the
        // share is 23333, and runs of 23332 to 23335 are accepted.
        int run = 1;
        // The loop goes one past the end so that the last run is closed and checked too; the test
        // i < length comes first to keep that extra pass from reading beyond the lists.
        for (int i = 1; i <= length; ++i) {
            const bool same = i < length && (k.destW > 1 ? columns[i] == columns[i - 1] : rows[i] == rows[i - 1]);
            if (same) {
                ++run;
                continue;
            }
            EXPECT_GE(run, share - 1) << "run ending at " << i;
            EXPECT_LE(run, share + 2) << "run ending at " << i;
            run = 1;
        }
    }
}

// Sources of more than 65536 pixels: the truncated step can leave several positions open at
// the end, which take the last step's pixel instead of staying unwritten.
TEST(StretchNearest, EveryPositionOfAVeryWideReductionIsWritten) {
    for (const auto& k : {std::pair{200000, 199999}, std::pair{140000, 139995}}) {
        Image source(32, k.first, 1), destination(32, k.second, 1, kBackground);
        // The colour spells out the column number, since Distinct would repeat after 1024 columns.
        // Column 70000 becomes red 112, green 17, blue 2. Blue is at least 1, so no source pixel
        // is black.
        for (int x = 0; x < k.first; ++x) source.s.SetPixel(x, 0, ORV_RGB(x & 0xFF, (x >> 8) & 0xFF, 1 + (x >> 16)));
        ASSERT_EQ(source.s.Stretch(&destination.s, 0, 0, k.second, 1, 0, 0, k.first, 1, 0, 0, 0, 0), 1);
        const std::vector<int> columns = sref::Columns(k.first, k.second);
        // Every position is compared, up to the last one, where an unwritten pixel would still
        // show the background.
        for (int x = 0; x < k.second; ++x) {
            const int c = columns[x];
            ASSERT_EQ(destination.At(x, 0), ORV_RGB(c & 0xFF, (c >> 8) & 0xFF, 1 + (c >> 16))) << x;
        }
        // The walk itself makes fewer positions than asked.
        const uint64_t step = sref::Step(k.second, k.first);
        // Makes sure these sizes really are such a case; with a walk that filled every position,
        // the checks above would pass without testing the end.
        EXPECT_LT((uint64_t(k.first) * step) >> 16, uint64_t(k.second) - 1);
    }
}

// 756 translates both origins, 757 takes the whole source, 758 covers the whole destination.
TEST(StretchNearest, SurfaceObjectForms) {
    Image source(32, 4, 3), destination(32, 9, 8, kBackground);
    Paint(source);
    // Subtracting the origins gives the expected rectangles: source (11, -4) less (10, -5) is
    // pixel (1, 1), and destination (-2, 5) less (-3, 4) is (1, 1) as well.
    source.s.SetOrigin(10, -5);
    destination.s.SetOrigin(-3, 4);
    ASSERT_EQ(source.s.Stretch(&destination.s, -2, 5, 6, 4, 11, -4, 2, 2, 0, 0, 0, 0), 1);
    // The helper reads pixels by coordinates that start at 0, so both origins must be back at 0
    // before it runs.
    source.s.SetOrigin(0, 0);
    destination.s.SetOrigin(0, 0);
    ExpectStretched(source, destination, Rect{1, 1, 2, 2}, Rect{1, 1, 6, 4}, Rect{0, 0, 9, 8}, kBackground);

    Image whole(32, 9, 8, kBackground);
    // With this origin the destination position (3, 4) means pixel (1, 2), which is the target
    // checked below.
    whole.s.SetOrigin(2, 2);
    source.s.SetOrigin(7, 7);  // the whole source is its pixels, whatever the origin
    ASSERT_EQ(source.s.Stretch(&whole.s, 3, 4, 7, 2, 0, 0, 0, 0), 1);
    source.s.SetOrigin(0, 0);
    whole.s.SetOrigin(0, 0);  // pixel reads are logical too
    ExpectStretched(source, whole, Rect{0, 0, 4, 3}, Rect{1, 2, 7, 2}, Rect{0, 0, 9, 8}, kBackground);

    Image all(32, 9, 8, kBackground);
    // The origin is set only to show that it has no influence here: the stretch still fills the
    // surface from pixel (0, 0) to its last one.
    all.s.SetOrigin(-4, 3);
    ASSERT_EQ(source.s.Stretch(&all.s, 0), 1);
    all.s.SetOrigin(0, 0);
    ExpectStretched(source, all, Rect{0, 0, 4, 3}, Rect{0, 0, 9, 8}, Rect{0, 0, 9, 8}, kBackground);
}

// A copy at another size is a stretch of pixels and alpha plane; at the source's size too.
TEST(StretchNearest, CopyAtANewSize) {
    for (int depth : {8, 16, 24, 32}) {
        SCOPED_TRACE(depth);
        Image source(depth, 5, 4);
        Paint(source);
        FillAlpha(source.s, AlphaPattern);
        // One size for each situation: wider but lower, unchanged, a single pixel, and narrower
        // but taller.
        for (const auto& size : {std::pair{11, 3}, std::pair{5, 4}, std::pair{1, 1}, std::pair{2, 9}}) {
            // A fresh, empty object for each size, so neither an image nor an alpha plane can
            // remain from the copy before.
            cSurfaceObject copy;
            ASSERT_NE(copy.CopyFrom(&source.s, size.first, size.second), nullptr);
            ASSERT_EQ(copy.GetWidth(), size.first);
            ASSERT_EQ(copy.GetHeight(), size.second);
            ASSERT_EQ(copy.GetDepth(), depth);
            // The alpha plane comes along without a flag, unlike in a stretch, where it has to be
            // asked for.
            ASSERT_TRUE(copy.HasAlphaChannel());
            const std::vector<int> columns = sref::Columns(5, size.first), rows = sref::Rows(4, size.second);
            for (int y = 0; y < size.second; ++y)
                for (int x = 0; x < size.first; ++x) {
                    // Pixels and alpha must come from the same source position, so one pair of
                    // lists serves both checks.
                    ASSERT_EQ(Value(copy, x, y), Value(source.s, columns[x], rows[y])) << x << "," << y;
                    ASSERT_EQ(copy.GetAlphaChannel()[y * copy.GetAlphaRowStep() + x],
                              AlphaPattern(columns[x], rows[y]));
                }
        }
    }
}

}  // namespace
