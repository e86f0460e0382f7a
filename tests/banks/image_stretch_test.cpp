// Stored images stretched into callers' buffers laid out as stored images of the new size.
#include "banks/image_fixture.h"

namespace {

using namespace imagetest;

constexpr int kWidth = 5, kHeight = 3;  // odd: rows at 8 and 24 bits end in padding

class ImageStretch : public AppFixture {
protected:
    // The buffer after StretchImageToBuffer, which must return `result`.
    Bytes Stretched(int handle, int code, int width, int height, int result = 1) {
        Bytes out(static_cast<size_t>(RowBytes(code, width)) * height, 0xAB);
        EXPECT_EQ(StretchImageToBuffer(&app, handle, width, height, out.data()), result);
        return out;
    }
};

// Nearest-neighbour doubling by hand: every stored pixel twice across and twice down; padding 0.
Bytes Doubled(int code, const Bytes& source) {
    const int p = PixelBytes(code), from = RowBytes(code, kWidth), to = RowBytes(code, 2 * kWidth);
    Bytes out(static_cast<size_t>(to) * 2 * kHeight, 0);
    for (int y = 0; y < 2 * kHeight; ++y)
        for (int x = 0; x < 2 * kWidth; ++x) memcpy(&out[y * to + x * p], &source[(y / 2) * from + (x / 2) * p], p);
    return out;
}

TEST_F(ImageStretch, DoublingPlainAndCompressedImagesAtEveryFormat) {
    std::mt19937 rng(21);
    std::vector<bool> solid(kWidth * kHeight, true);
    for (int i : {0, 3, 7, 8, 14}) solid[i] = false;  // pixels of the transparent colour
    for (int code : {3, 4, 6, 8}) {
        for (int flags : {0, ADDIMAGE_COMPRESS}) {
            SCOPED_TRACE(testing::Message() << "format " << code << " flags " << flags);
            UseFormat(code);
            const Bytes pixels = Pixels(code, kWidth, kHeight, solid, rng);
            const int h = AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, kKeyColour, flags, pixels.data(), nullptr);
            ASSERT_NE(h, 0);
            EXPECT_EQ(Stretched(h, code, 2 * kWidth, 2 * kHeight), Doubled(code, pixels));
            // The same size is a plain copy; the width and height are read in their low 16 bits.
            Bytes same(pixels.size(), 0xAB);
            EXPECT_EQ(StretchImageToBuffer(&app, h, 0x10000 | kWidth, 0x30000 | kHeight, same.data()), 1);
            EXPECT_EQ(same, pixels);
        }
    }
}

TEST_F(ImageStretch, Format7BuffersReceive15BitPixels) {
    UseFormat(7);
    // Each 5-6-5 value becomes 5-5-5: red and blue kept, green loses its lowest bit; a colour that
    // is not black but would pack to 0 is stored as 1, so that it does not turn transparent.
    const uint16_t values[kWidth * kHeight] = {0x0000, 0xFFFF, 0xF800, 0x07E0, 0x001F, 0x0020, 0x0040, 0x8410,
                                               0x1234, 0xABCD, 0x7BEF, 0xF81F, 0x07FF, 0x5555, 0xAAAA};
    Bytes pixels(sizeof values);
    memcpy(pixels.data(), values, sizeof values);
    const int h = AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, 0, 0, pixels.data(), nullptr);
    ASSERT_NE(h, 0);
    Bytes want(sizeof values);
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const uint16_t v = values[i];
        uint16_t fifteen = static_cast<uint16_t>((v >> 11) << 10 | ((v >> 6) & 0x1F) << 5 | (v & 0x1F));
        if (fifteen == 0 && v != 0) fifteen = 1;
        memcpy(&want[2 * i], &fifteen, 2);
    }
    EXPECT_EQ(Stretched(h, 7, kWidth, kHeight), want);
    EXPECT_EQ(Stretched(h, 7, 2 * kWidth, 2 * kHeight), Doubled(6, want));
    // An application now at format 6 reads the stored 5-6-5 pixels as such.
    UseFormat(6);
    EXPECT_EQ(Stretched(h, 6, kWidth, kHeight), want);
}

TEST_F(ImageStretch, BadArgumentsDrawNothing) {
    UseFormat(8);
    const int h = AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, 0, 0, nullptr, nullptr);
    ASSERT_NE(h, 0);
    const Bytes untouched(4 * 4 * 4, 0xAB);
    EXPECT_EQ(Stretched(h + 1, 8, 4, 4, 0), untouched) << "no image";
    EXPECT_EQ(Stretched(0, 8, 4, 4, 0), untouched);
    EXPECT_EQ(StretchImageToBuffer(&app, h, 0, 4, Bytes(64).data()), 0);
    EXPECT_EQ(StretchImageToBuffer(&app, h, 4, 0x10000, Bytes(64).data()), 0);
    EXPECT_EQ(StretchImageToBuffer(&app, h, 4, 4, nullptr), 0);
    EXPECT_EQ(StretchImageToBuffer(nullptr, h, 4, 4, Bytes(64).data()), 0);
    UseFormat(2);  // no stored layout at 4 bits
    EXPECT_EQ(StretchImageToBuffer(&app, h, 4, 4, Bytes(64).data()), 0);
}

}  // namespace
