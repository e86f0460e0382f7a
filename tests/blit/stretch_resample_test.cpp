// Resampling stretches through the exported interface, checked pixel by pixel against the
// weight tables and filter of stretch_reference.h: hand-worked values, sizes and depths,
// transparency kept apart, alpha planes, transparent mode, clipping, format changes, palette
// images, the three resampling functions and a destination of more than 65536 pixels.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "blit_test_images.h"
#include "orvane/stretch.h"
#include "stretch_reference.h"

namespace {

using blit_images::Image;
using sref::Picture;

// Each test fills an image, predicts the stretched picture with the model in namespace sref, runs
// the real stretch and compares the two. Randomise fills the image and returns the matching
// Picture, Crop cuts it to the source rectangle, and sref::Resample or sref::Pass turns that into
// the expectation. ExpectPicture then checks the drawn area and also that the surrounding pixels
// kept the background. An image and its Picture must be changed together, as the tests do when
// they paint the transparent colour over random pixels. The background's channels are multiples of
// 8, so 15- and 16-bit images hold it without loss.
const OrvColour kUnder = ORV_RGB(96, 160, 32);

// Random colours, stored at the image's depth; the picture holds what the image then shows.
Picture Randomise(Image& image, uint32_t seed, bool withAlpha = false) {
    // The generator's sequence is fixed by its seed, so a failing pixel fails again on the next
    // run.
    std::mt19937 random(seed);
    Picture p{image.s.GetWidth(), image.s.GetHeight(), {}, {}};
    if (withAlpha) {
        // A fatal assertion cannot be used here, since it returns without a value.
        EXPECT_NE(image.s.CreateAlphaChannel(), nullptr);
    }
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            image.s.SetPixel(x, y, random() & 0xFFFFFF);
            // Read back instead of taken from the random value, so the low bits dropped at 15 or
            // 16 bits are already gone from the model's input.
            p.pixels.push_back(sref::Channels(image.At(x, y)));
            if (withAlpha) {
                // At least about a third of the pixels become fully transparent, so filters
                // regularly meet both kinds of tap.
                const uint8_t a = random() % 3 == 0 ? 0 : uint8_t(random());
                image.s.GetAlphaChannel()[y * image.s.GetAlphaRowStep() + x] = a;
                p.alpha.push_back(a);
            }
        }
    return p;
}

// The rectangle must lie inside the picture; nothing checks it. Because the model sees the cropped
// part alone, its taps end at the rectangle's edge, and a stretch that read neighbouring source
// pixels would differ.
Picture Crop(const Picture& in, int x0, int y0, int w, int h) {
    Picture p{w, h, {}, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            p.pixels.push_back(in.at(x0 + x, y0 + y));
            if (!in.alpha.empty()) p.alpha.push_back(in.alpha[size_t(y0 + y) * in.width + x0 + x]);
        }
    return p;
}

// The destination shows `expected` at (atX, atY) and, elsewhere, what its bottom-right pixel shows.
void ExpectPicture(Image& destination, const Picture& expected, int atX, int atY) {
    // Taken from the image so that it is in the form the format shows. Where the picture does not
    // cover the whole destination, the caller must leave this corner outside it.
    const OrvColour background = destination.At(destination.s.GetWidth() - 1, destination.s.GetHeight() - 1);
    for (int y = 0; y < destination.s.GetHeight(); ++y)
        for (int x = 0; x < destination.s.GetWidth(); ++x) {
            const int ex = x - atX, ey = y - atY;
            const bool inside = ex >= 0 && ex < expected.width && ey >= 0 && ey < expected.height;
            // A fatal failure leaves this helper but not the test that called it.
            ASSERT_EQ(destination.At(x, y), inside ? sref::Colour(expected.at(ex, ey)) : background)
                << "at " << x << "," << y;
        }
}

TEST(StretchResample, HandWorkedValues) {
    // 4 to 2: 5 taps per record; pixel 1 is centred on source 2 and takes 0.2, 0.6, 0.2 of
    // sources 1-3 (13107, 39321, 13107); pixel 0 takes 0.75 and 0.25 of sources 0 and 1.
    const int grey[4] = {0, 100, 200, 50};
    Image source(32, 4, 1), destination(32, 2, 1);
    for (int x = 0; x < 4; ++x) source.s.SetPixel(x, 0, ORV_RGB(grey[x], grey[x], grey[x]));
    ASSERT_EQ(source.s.Stretch(&destination.s, 0, 0, 2, 1, 0, 0, 4, 1, 0, 0, 0, STRETCH_RESAMPLE), 1);
    // The exact sum is 25.5 with the rounding half included, and the shift drops the fraction.
    EXPECT_EQ(destination.At(0, 0), ORV_RGB(25, 25, 25));     // (0x8000 + 16384 x 100) >> 16
    EXPECT_EQ(destination.At(1, 0), ORV_RGB(150, 150, 150));  // (0x8000 + 13107 x 150 + 39321 x 200) >> 16
    const std::vector<sref::Taps> table = sref::Weights(4, 2);
    // Source 0 is also in reach of pixel 1 but lies exactly where the filter falls to 0, so the
    // model trims it and the range starts at 1.
    EXPECT_EQ(table[1].first, 1);
    // The weights are cut to whole numbers and add up to 65535, not 65536.
    EXPECT_EQ(table[1].w, (std::vector<int32_t>{13107, 39321, 13107}));

    // 2 to 4: even positions copy, the position between two pixels averages them.
    Image wide(32, 4, 1);
    // Sources 2 and 3 keep their old greys. The source rectangle is now 2 wide, so they must not
    // show in the result.
    source.s.SetPixel(0, 0, ORV_RGB(10, 0, 255));
    source.s.SetPixel(1, 0, ORV_RGB(21, 200, 0));
    ASSERT_EQ(source.s.Stretch(&wide.s, 0, 0, 4, 1, 0, 0, 2, 1, 0, 0, 0, STRETCH_RESAMPLE), 1);
    EXPECT_EQ(wide.At(0, 0), ORV_RGB(10, 0, 255));
    // Halves round up: (10 + 21) / 2 = 15.5 gives 16 and 255 / 2 = 127.5 gives 128.
    EXPECT_EQ(wide.At(1, 0), ORV_RGB(16, 100, 128));  // (0x8000 + 32768 (a + b)) >> 16
    EXPECT_EQ(wide.At(2, 0), ORV_RGB(21, 200, 0));
    // This pixel falls at source position 1.5, past the last source. The one tap left is scaled up
    // to full weight, so the edge repeats the pixel instead of darkening.
    EXPECT_EQ(wide.At(3, 0), ORV_RGB(21, 200, 0));
}

TEST(StretchResample, SizesAtEveryDeepFormat) {
    struct Case {
        // Source rectangle, then destination size. The cases include a reduction to one pixel, an
        // enlargement of one pixel, changes of the width or the height alone, and an unchanged
        // size, which still runs the horizontal pass.
        int x, y, w, h, dw, dh;
    } cases[] = {
        {0, 0, 9, 7, 1, 1},  {3, 2, 1, 1, 5, 4},  {0, 0, 3, 2, 23, 17}, {1, 1, 37, 5, 7, 3},  {0, 0, 37, 6, 74, 6},
        {2, 0, 7, 7, 7, 19}, {0, 0, 10, 7, 6, 9}, {0, 0, 38, 7, 19, 4}, {0, 1, 16, 6, 41, 2}, {4, 0, 5, 7, 5, 7},
    };
    for (int depth : {15, 16, 24, 32}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message()
                         << "depth " << depth << ", " << k.w << " x " << k.h << " to " << k.dw << " x " << k.dh);
            // Drawing at (1, 2) leaves one column free on the left, two on the right and two rows
            // above, so writes outside the rectangle show up there.
            Image source(depth, 40, 8), destination(depth, k.dw + 3, k.dh + 2, kUnder);
            const Picture all = Randomise(source, 7 + depth);
            ASSERT_EQ(source.s.Stretch(&destination.s, 1, 2, k.dw, k.dh, k.x, k.y, k.w, k.h, 0, 0, 0, STRETCH_RESAMPLE),
                      1);
            // The model needs the depth because, when both dimensions change, the picture between
            // the passes is stored in that format and loses low bits there too.
            ExpectPicture(destination, sref::Resample(Crop(all, k.x, k.y, k.w, k.h), k.dw, k.dh, false, 0, depth), 1,
                          2);
        }
    }
}

// Taps of the transparent colour do not colour the result; a pixel covered more by them than by
// opaque taps becomes the transparent colour.
TEST(StretchResample, TransparencyKeptApart) {
    const OrvColour key = ORV_RGB(255, 0, 255), a = ORV_RGB(40, 80, 120);
    {
        Image source(32, 4, 1), destination(32, 2, 1);
        for (int x = 0; x < 4; ++x) source.s.SetPixel(x, 0, x < 2 ? key : a);
        source.s.SetTransparentColour(key);
        ASSERT_EQ(source.s.Stretch(&destination.s, 0, 0, 2, 1, 0, 0, 4, 1, 0, 0, 0, STRETCH_RESAMPLE_TRANSPARENT), 1);
        // Pixel 0 draws on sources 0 and 1, both of the transparent colour, so its opaque weight
        // is 0.
        EXPECT_EQ(destination.At(0, 0), key) << "all weight transparent";
        // Source 1 is transparent and its weight 13107 is left out; sources 2 and 3 give 39321 +
        // 13107 = 52428. For red, (32768 + 52428 x 40) / 52428 is 40.6, cut to 40.
        EXPECT_EQ(destination.At(1, 0), a) << "(0x8000 + 52428 a) / 52428 renormalises to a";
    }
    // A sprite whose left half is the transparent colour, at several sizes.
    for (int depth : {16, 32}) {
        // One reduction, one enlargement and the unchanged size.
        for (const auto& size : {std::pair{5, 3}, std::pair{29, 13}, std::pair{12, 6}}) {
            SCOPED_TRACE(testing::Message() << "depth " << depth << " to " << size.first << " x " << size.second);
            Image source(depth, 12, 6), destination(depth, size.first, size.second);
            Picture in = Randomise(source, 99);
            source.s.SetTransparentColour(key);
            // Asked back from the surface, because 16 bits cannot hold 255 in a channel and the
            // model recognises transparent pixels by exact equality.
            const uint32_t shownKey = sref::Channels(source.s.GetTransparentColour());
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 6; ++x) {
                    source.s.SetPixel(x, y, key);
                    in.at(x, y) = shownKey;
                }
            // The transparent flag works alone, and adding the plain resampling flag must not
            // change the result. The second stretch overwrites the first completely, since mode 0
            // also draws pixels of the transparent colour.
            for (uint32_t flags : {STRETCH_RESAMPLE_TRANSPARENT, STRETCH_RESAMPLE | STRETCH_RESAMPLE_TRANSPARENT}) {
                ASSERT_EQ(source.s.Stretch(&destination.s, 0, 0, size.first, size.second, 0, 0, 12, 6, 0, 0, 0, flags),
                          1);
                ExpectPicture(destination, sref::Resample(in, size.first, size.second, true, shownKey, depth), 0, 0);
            }
        }
    }
}

// With an alpha plane transparency is always kept apart (alpha 0 taps do not count), and flag 4
// resamples the plane itself as one exact channel.
TEST(StretchResample, AlphaPlanes) {
    {
        Image source(32, 2, 1), destination(32, 4, 1);
        source.s.SetPixel(0, 0, ORV_RGB(200, 0, 0));
        source.s.SetPixel(1, 0, ORV_RGB(0, 0, 200));
        ASSERT_NE(source.s.CreateAlphaChannel(), nullptr);
        source.s.GetAlphaChannel()[0] = 0;
        source.s.GetAlphaChannel()[1] = 255;
        ASSERT_EQ(
            source.s.Stretch(&destination.s, 0, 0, 4, 1, 0, 0, 2, 1, 0, 0, 0, STRETCH_RESAMPLE | STRETCH_COPYALPHA), 1);
        // The destination started without a plane, so the alpha copy has to create one.
        ASSERT_TRUE(destination.s.HasAlphaChannel());
        const uint8_t* alpha = destination.s.GetAlphaChannel();
        EXPECT_EQ(alpha[0], 0);
        EXPECT_EQ(alpha[1], 128) << "(0x8000 + 32768 x 255) >> 16, not a palette approximation";
        EXPECT_EQ(alpha[2], 255);
        // Only the opaque tap counts, renormalised with the rounding term kept in the sum:
        // (0x8000 + 32768 c) / 32768 = c + 1 in every channel.
        EXPECT_EQ(destination.At(1, 0), ORV_RGB(1, 1, 201));
    }
    // Both dimensions enlarged, both reduced, the height alone and the width alone.
    for (const auto& size : {std::pair{17, 9}, std::pair{4, 3}, std::pair{9, 11}, std::pair{20, 5}}) {
        SCOPED_TRACE(testing::Message() << "to " << size.first << " x " << size.second);
        Image source(32, 9, 5), destination(32, size.first, size.second), noFlag(32, size.first, size.second);
        const Picture in = Randomise(source, 5, true);
        ASSERT_EQ(source.s.Stretch(&destination.s, 0, 0, size.first, size.second, 0, 0, 9, 5, 0, 0, 0,
                                   STRETCH_RESAMPLE | STRETCH_COPYALPHA),
                  1);
        // Transparency is kept apart although the transparent flag is not given. The key is 0:
        // where transparent taps win, the first pass writes 0, and the second pass, which has no
        // alpha plane to consult, recognises those pixels by that value.
        ExpectPicture(destination, sref::Resample(in, size.first, size.second, true, 0, 32), 0, 0);
        ASSERT_TRUE(destination.s.HasAlphaChannel());
        // The plane is filtered as plain data, so taps with alpha 0 count here, unlike in the
        // colours.
        const std::vector<uint8_t> alpha = sref::ResampleAlpha(in, size.first, size.second);
        for (int y = 0; y < size.second; ++y)
            for (int x = 0; x < size.first; ++x)
                ASSERT_EQ(destination.s.GetAlphaChannel()[y * destination.s.GetAlphaRowStep() + x],
                          alpha[size_t(y) * size.first + x])
                    << x << "," << y;
        ASSERT_EQ(source.s.Stretch(&noFlag.s, 0, 0, size.first, size.second, 0, 0, 9, 5, 0, 0, 0, STRETCH_RESAMPLE), 1);
        EXPECT_FALSE(noFlag.s.HasAlphaChannel());
    }
}

// Transparent mode draws the resampled temporary with the ordinary blit: its pixels of the
// transparent colour are skipped. Clipping shows the part of the unclipped result.
TEST(StretchResample, TransparentModeAndClipping) {
    const OrvColour key = ORV_RGB(248, 0, 248);
    Image source(32, 8, 6);
    Picture in = Randomise(source, 3);
    source.s.SetTransparentColour(key);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 3; ++x) {
            source.s.SetPixel(x, y, key);
            in.at(x, y) = sref::Channels(key);
        }
    // Computed once for the unclipped 21 x 9 stretch and used for both modes: clipping may hide
    // pixels but must not shift the weights.
    const Picture wide = sref::Resample(in, 21, 9, true, sref::Channels(key), 32);
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        Image destination(32, 20, 12, kUnder);
        destination.s.SetClipRect(2, 3, 14, 7);
        ASSERT_EQ(source.s.Stretch(&destination.s, -3, 1, 21, 9, 0, 0, 8, 6, mode, 0, 0, STRETCH_RESAMPLE_TRANSPARENT),
                  1);
        // Lifted before the image is read back, so the pixels outside the clip are compared as
        // well.
        destination.s.ResetClipRect();
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 20; ++x) {
                // The clip covers columns 2 to 15 and rows 3 to 9. With the stretch placed at (-3,
                // 1), destination (2, 3) shows column 5, row 2 of the unclipped result.
                const bool inside = x >= 2 && x < 16 && y >= 3 && y < 10 && x + 3 < 21 && y - 1 < 9;
                OrvColour expected = kUnder;
                if (inside) {
                    const OrvColour c = sref::Colour(wide.at(x + 3, y - 1));
                    // Mode 1 skips pixels that came out as the transparent colour, while mode 0
                    // draws them.
                    expected = mode == 1 && c == key ? kUnder : c;
                }
                ASSERT_EQ(destination.At(x, y), expected) << x << "," << y;
            }
    }
}

TEST(StretchResample, FormatChangesAndPaletteImages) {
    {
        SCOPED_TRACE("32 to 16 bits: resampled at 32, then converted");
        Image source(32, 7, 5), destination(16, 10, 8, kUnder);
        const Picture in = Randomise(source, 11);
        ASSERT_EQ(source.s.Stretch(&destination.s, 0, 0, 10, 8, 0, 0, 7, 5, 0, 0, 0, STRETCH_RESAMPLE), 1);
        Picture expected = sref::Resample(in, 10, 8, false, 0, 32);
        // Conversion happens once, after both passes. A colour too dark for 16 bits does not
        // become black: blue 4 alone would pack to 0, is stored as 1 and reads back as 8.
        for (uint32_t& v : expected.pixels) v = sref::Stored(16, v);
        ExpectPicture(destination, expected, 0, 0);
    }
    {
        SCOPED_TRACE("8 bits: mixed colours found in the palette");
        // Palette colours whose averages are entries too, each with its own 15-bit key.
        LOGPALETTE* description = static_cast<LOGPALETTE*>(malloc(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY)));
        description->palVersion = 0x300;
        description->palNumEntries = 256;
        for (int i = 0; i < 256; ++i) description->palPalEntry[i] = PALETTEENTRY{uint8_t(i), 3, 77, 0};
        description->palPalEntry[1] = PALETTEENTRY{200, 40, 80, 0};
        description->palPalEntry[2] = PALETTEENTRY{100, 120, 160, 0};
        // The exact average of entries 1 and 2: (200 + 100) / 2, (40 + 120) / 2 and (80 + 160) /
        // 2.
        description->palPalEntry[3] = PALETTEENTRY{150, 80, 120, 0};
        Image source(8, 2, 1), destination(8, 4, 1);
        ASSERT_TRUE(source.s.SetLogPalette(description, 0));
        ASSERT_TRUE(destination.s.SetLogPalette(description, 0));
        // Freed before the stretch, so nothing after this point may depend on the description.
        free(description);
        source.s.SetPixelIndex(0, 0, 1);
        source.s.SetPixelIndex(1, 0, 2);
        ASSERT_EQ(source.s.Stretch(&destination.s, 0, 0, 4, 1, 0, 0, 2, 1, 0, 0, 0, STRETCH_RESAMPLE), 1);
        // Same pattern as the 2 to 4 stretch above: first pixel, average, then the second pixel
        // twice. Indices are compared, not colours, so the mixed colour must be found as entry 3.
        const uint32_t expected[4] = {1, 3, 2, 2};
        for (int x = 0; x < 4; ++x) {
            uint32_t v = 0;
            EXPECT_TRUE(destination.s.GetPixelValue(x, 0, &v));
            EXPECT_EQ(v, expected[x]) << x;
        }
    }
}

// The exported resampling functions write at (0, 0) and refuse rectangles outside the surfaces.
TEST(StretchResample, ResamplingFunctions) {
    Image source(24, 9, 6);
    const Picture in = Randomise(source, 21);
    const Picture part = Crop(in, 2, 1, 6, 4);
    {
        Image destination(24, 13, 9, kUnder);
        StretchResample(source.s.implementation, 2, 1, 6, 4, destination.s.implementation, 11, 7, 0, 0);
        ExpectPicture(destination, sref::Resample(part, 11, 7, false, 0, 24), 0, 0);
    }
    {
        Image destination(24, 13, 9, kUnder);
        // Rows are resampled in width only: the result is 11 x 4 despite the 7 passed as height,
        // and the rows below must keep the background.
        ResampleRows(source.s.implementation, 2, 1, 6, 4, destination.s.implementation, 11, 7, 0, 0);
        ExpectPicture(destination, sref::Pass(part, 11, true, false, 0, 24), 0, 0);
    }
    {
        Image destination(24, 13, 9, kUnder);
        // The counterpart for height: the result is 6 x 7, and the 11 passed as width does not
        // widen it.
        ResampleColumns(source.s.implementation, 2, 1, 6, 4, destination.s.implementation, 11, 7, 0, 0);
        ExpectPicture(destination, sref::Pass(part, 7, false, false, 0, 24), 0, 0);
    }
    {
        Image destination(24, 5, 5, kUnder);
        const OrvColour under = destination.At(0, 0);
        // Columns 4 to 9 are asked of a source 9 wide. The next two calls start above the source
        // and exceed the destination's width of 5.
        StretchResample(source.s.implementation, 4, 0, 6, 4, destination.s.implementation, 3, 3, 0, 0);
        StretchResample(source.s.implementation, 0, -1, 6, 4, destination.s.implementation, 3, 3, 0, 0);
        StretchResample(source.s.implementation, 0, 0, 6, 4, destination.s.implementation, 6, 3, 0, 0);
        // The requested height of 1 would fit, but this pass keeps the source's 6 rows, too many
        // for a destination 5 high.
        ResampleRows(source.s.implementation, 0, 0, 6, 6, destination.s.implementation, 3, 1, 0, 0);
        ResampleColumns(source.s.implementation, 0, 0, 6, 4, destination.s.implementation, 1, 6, 0, 0);
        StretchResample(nullptr, 0, 0, 6, 4, destination.s.implementation, 3, 3, 0, 0);
        StretchResample(source.s.implementation, 0, 0, 6, 4, nullptr, 3, 3, 0, 0);
        StretchResample(source.s.implementation, 0, 0, 0, 4, destination.s.implementation, 3, 3, 0, 0);
        // One check after all the calls is enough, since none of them may draw a single pixel.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) ASSERT_EQ(destination.At(x, y), under) << x << "," << y;
    }
}

// A column number or count kept in 16 bits would wrap at 65536, so the last 4465 columns are the
// ones that matter. The height stays 1, so the horizontal pass does all the work.
TEST(StretchResample, DestinationOfMoreThan65536Pixels) {
    Image source(32, 3, 1), destination(32, 70001, 1);
    const Picture in = Randomise(source, 4);
    ASSERT_EQ(source.s.Stretch(&destination.s, 0, 0, 70001, 1, 0, 0, 3, 1, 0, 0, 0, STRETCH_RESAMPLE), 1);
    const Picture expected = sref::Resample(in, 70001, 1, false, 0, 32);
    for (int x = 0; x < 70001; ++x) ASSERT_EQ(destination.At(x, 0), sref::Colour(expected.at(x, 0))) << x;
}

}  // namespace
