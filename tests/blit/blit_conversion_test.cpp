// Blits between depths through the exported interface: the conversion rules that keep black
// apart from dark colours, transparency through a temporary of the destination's format, and
// the alpha plane carried along.
#include <gtest/gtest.h>

#include "blit_test_images.h"

namespace {

using blit_images::Image;

// An 8-bit image with the palette black, (1, 1, 1), red, (8, 16, 24).
void GivePalette(Image& image) {
    LogPalette256 description = {};
    description.palVersion = 0x300;
    description.palNumEntries = 4;
    const BYTE rgb[4][3] = {{0, 0, 0}, {1, 1, 1}, {255, 0, 0}, {8, 16, 24}};
    for (int i = 0; i < 4; ++i) description.palPalEntry[i] = PALETTEENTRY{rgb[i][0], rgb[i][1], rgb[i][2], 0};
    ASSERT_TRUE(image.s.SetLogPalette(description.AsLogPalette(), 0));
}

// The index of an 8-bit pixel.
uint32_t IndexAt(Image& image, int x, int y) {
    uint32_t v = 0xDEADBEEF;
    EXPECT_TRUE(image.s.GetPixelValue(x, y, &v));
    return v;
}

// The stored value of a 16-bit pixel.
uint32_t Stored16(Image& image, int x, int y) {
    const uint8_t* p = image.s.Lock() + y * image.s.GetRowStep() + 2 * x;
    uint32_t v = p[0] | (p[1] << 8);
    image.s.Unlock(nullptr);
    return v;
}

TEST(BlitConversion, EightBitsToSixteenKeepsBlackAtZeroAndMakesDarkColoursOne) {
    Image source(8, 4, 1), destination(16, 4, 1, ORV_RGB(0, 252, 0));
    GivePalette(source);
    for (int i = 0; i < 4; ++i) source.s.SetPixelIndex(i, 0, static_cast<uint32_t>(i));
    ASSERT_EQ(source.s.Blit(&destination.s, 0, 0, 0, 0, 4, 1, BLIT_OPAQUE, 0, 0, 0), 1);
    // 5-6-5: red << 11 | green << 5 | blue, each channel cut to its width.
    const uint32_t expected[4] = {0, 1, 31u << 11, (1u << 11) | (4u << 5) | 3u};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Stored16(destination, x, 0), expected[x]) << x;
}

TEST(BlitConversion, DeepColoursToEightBitsTakeTheNearestIndex) {
    Image source(32, 4, 1), destination(8, 4, 1);
    GivePalette(destination);
    const OrvColour colours[4] = {ORV_RGB(0, 0, 0), ORV_RGB(250, 3, 0), ORV_RGB(9, 15, 25), ORV_RGB(1, 1, 1)};
    for (int x = 0; x < 4; ++x) source.s.SetPixel(x, 0, colours[x]);
    ASSERT_EQ(source.s.Blit(&destination.s, 0, 0, 0, 0, 4, 1, BLIT_OPAQUE, 0, 0, 0), 1);
    const uint32_t expected[4] = {0, 2, 3, 1};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(IndexAt(destination, x, 0), expected[x]) << x;
}

// The 16-bit temporary keys on the source's transparent colour, so the key is skipped while
// black and the darkest colours, which convert to 0 and 1, are drawn.
TEST(BlitConversion, TransparentTwentyFourBitsOntoSixteenGoThroughATemporary) {
    const OrvColour key = ORV_RGB(255, 0, 255), green = ORV_RGB(0, 252, 0);
    Image source(24, 5, 1), destination(16, 7, 2, green);
    const OrvColour colours[5] = {key, ORV_RGB(1, 1, 1), ORV_RGB(0, 0, 0), ORV_RGB(255, 0, 0), key};
    for (int x = 0; x < 5; ++x) source.s.SetPixel(x, 0, colours[x]);
    source.s.SetTransparentColour(key);
    ASSERT_EQ(source.s.Blit(&destination.s, 2, 1, 0, 0, 5, 1, BLIT_TRANSPARENT, 0, 0, 0), 1);
    const uint32_t green565 = 63u << 5;
    const uint32_t expected[7] = {green565, green565, green565, 1, 0, 31u << 11, green565};
    for (int x = 0; x < 7; ++x) {
        EXPECT_EQ(Stored16(destination, x, 1), expected[x]) << x;
        EXPECT_EQ(Stored16(destination, x, 0), green565) << "row 0 untouched";
    }
}

TEST(BlitConversion, AlphaPlaneComesAlongBetweenDepths) {
    const OrvColour key = ORV_RGB(255, 0, 255), white = ORV_RGB(248, 252, 248), dark = ORV_RGB(0, 0, 8);
    Image source(32, 3, 1), opaque(16, 3, 1, dark), blended(16, 3, 1, dark);
    const OrvColour colours[3] = {key, white, white};
    for (int x = 0; x < 3; ++x) source.s.SetPixel(x, 0, colours[x]);
    source.s.SetTransparentColour(key);
    ASSERT_NE(source.s.CreateAlphaChannel(), nullptr);
    const uint8_t alpha[3] = {255, 0, 255};
    for (int x = 0; x < 3; ++x) source.s.GetAlphaChannel()[x] = alpha[x];

    ASSERT_EQ(source.s.Blit(&opaque.s, 0, 0, 0, 0, 3, 1, BLIT_OPAQUE, 0, 0, BLIT_COPYALPHA), 1);
    ASSERT_TRUE(opaque.s.HasAlphaChannel());
    for (int x = 0; x < 3; ++x) EXPECT_EQ(opaque.s.GetAlphaChannel()[x], alpha[x]) << x;
    EXPECT_EQ(opaque.At(1, 0), white) << "opaque mode ignores the alpha plane for the colours";

    // Transparent mode: alpha decides, also in the 16-bit temporary.
    ASSERT_EQ(source.s.Blit(&blended.s, 0, 0, 0, 0, 3, 1, BLIT_TRANSPARENT, 0, 0, 0), 1);
    EXPECT_EQ(blended.At(0, 0), ORV_RGB(248, 0, 248)) << "the key with alpha 255 is drawn";
    EXPECT_EQ(blended.At(1, 0), dark) << "alpha 0 is skipped";
    EXPECT_EQ(blended.At(2, 0), white);
    EXPECT_FALSE(blended.s.HasAlphaChannel());
}

}  // namespace
