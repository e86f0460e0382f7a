// Images through the bank at every format code and back out: plain, run-length encoded,
// compressed and with alpha; sharing, release of the cached masks, hostile compressed data.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <random>
#include <vector>

#include "orvane/banks.h"
#include "orvane/palette.h"
#include "orvane/window.h"
#include "banks/image_fixture.h"
#include "banks/bank.h"
#include "banks/image_layout.h"
#include "banks/rle_codec.h"
#include "surface/surface_classes.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Sends images into the bank with AddImage or from bitmaps, reads them back with GetImageData or
// ImageToDIB, and compares bytes. The format an image is stored in comes from app.modeWord, which
// therefore has to be set before the add. The low bits of the flags name the source format, with 0
// meaning the application's own, and the higher bits announce alpha, run-length or compressed
// input. Pixels makes repeatable source data and Out reads an image back. The odd width of 37
// brings row padding into play in the formats and bitmaps that have it.
constexpr int kWidth = 37, kHeight = 5;
// The formats that Pixels can generate: 3 has one byte per pixel, 6 and 7 have two, 4 has three
// and 8 has four.
const int kCodes[] = {3, 4, 6, 7, 8};

class ImageBank : public imagetest::AppFixture {
protected:
    // Stored-layout pixels with runs, and zero padding and fourth bytes, so that every
    // route in and out must give the same bytes back.
    Bytes Pixels(int code, uint32_t seed) {
        // The fixed seed gives the same bytes on each run, so a failure can be repeated.
        std::mt19937 random(seed);
        const int p = orv::PixelBytesOfCode(code);
        const int64_t row = orv::StoredRowBytes(code, kWidth);
        Bytes out(row * kHeight, 0);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                uint8_t* px = &out[y * row + x * p];
                // About a third of the pixels repeat their left neighbour, which gives the
                // encoders runs to find. The first pixel of a row has no neighbour in that row,
                // and in row 0 the copy would read before the buffer.
                if (random() % 3 == 0 && x > 0) {
                    memcpy(px, px - p, p);
                    continue;
                }
                for (int b = 0; b < p; ++b) px[b] = static_cast<uint8_t>(random());
                // Pixels are stored low byte first, so px[1] holds the top bit that format 6 does
                // not use. It is cleared because a trip through 24 bits could not bring it back;
                // format 7 uses all 16 bits and keeps them.
                if (code == 6 || code == 7) px[1] &= code == 6 ? 0x7F : 0xFF;
                if (code == 8) px[3] = 0;
            }
        }
        return out;
    }
    Bytes Out(int handle, int mode = 0) {
        // The first call, without a buffer, returns the size in bytes for this mode; the second
        // fills the buffer and has to report the same size.
        Bytes out(GetImageData(&app, handle, mode, nullptr));
        EXPECT_EQ(GetImageData(&app, handle, mode, out.data()), static_cast<int>(out.size()));
        return out;
    }
};

TEST_F(ImageBank, EveryFormatRoundTripsPlainRunLengthAndCompressed) {
    for (int code : kCodes) {
        SCOPED_TRACE(code);
        app.modeWord = static_cast<uint16_t>(code);
        const Bytes pixels = Pixels(code, code);
        const int plain = AddImage(&app, kWidth, kHeight, 1, 2, 3, 4, 0, 0, pixels.data(), nullptr);
        ASSERT_NE(plain, 0);
        EXPECT_EQ(Out(plain), pixels);

        // Out as a run-length stream and back in through the decoder.
        const int p = code == 8 ? 1 : orv::PixelBytesOfCode(code);
        const int mode = p == 1 ? 1 : p == 2 ? 2 : 4;
        const int flag = p == 1 ? ADDIMAGE_RLE_1BYTE : p == 2 ? ADDIMAGE_RLE_2BYTE : ADDIMAGE_RLE_3BYTE;
        const Bytes stream = Out(plain, mode);
        const int decoded = AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, 0, flag, stream.data(), nullptr);
        ASSERT_NE(decoded, 0);
        EXPECT_EQ(Out(decoded), pixels);

        // Compressed with the colour of the first pixel transparent, so that runs are skipped.
        OrvColour key = 0;
        {
            // The key has to be a colour as the surface code reports it, not raw pixel bytes, so
            // it is read through a view of the stored image. The inner block ends the view before
            // the next AddImage works on the table.
            ImageItem* first = static_cast<ImageItem*>(BankGetItem(&app, 0, plain));
            cImageSurface view(&app, first);
            ASSERT_TRUE(view.GetPixel(0, 0, &key));
        }
        const int compressed =
            AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, key, ADDIMAGE_COMPRESS, pixels.data(), nullptr);
        ASSERT_NE(compressed, 0);
        auto* item = static_cast<ImageItem*>(BankGetItem(&app, 0, compressed));
        EXPECT_EQ(item->flags & IMAGE_FLAG_COMPRESSED, IMAGE_FLAG_COMPRESSED);
        // Pixels of the key colour are skipped in the compressed form, so reading the image back
        // has to fill them in again to match the source.
        EXPECT_EQ(Out(compressed), pixels);

        // The compressed form as a caller hands it back in, with the colour its runs skip.
        Bytes form(reinterpret_cast<uint8_t*>(item + 1), reinterpret_cast<uint8_t*>(item + 1) + item->bank.dataSize);
        // The data after the item header is accepted as input in its own right. The key is passed
        // again so that the skipped pixels get their colour back.
        const int again =
            AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, key, ADDIMAGE_COMPRESSED_FORM, form.data(), nullptr);
        ASSERT_NE(again, 0);
        EXPECT_EQ(Out(again), pixels);

        // And with its pixel bytes run-length encoded after the records and runs.
        uint32_t firstPixels;
        // The form starts with a 4-byte total, followed by 8 bytes per row: the offset of the
        // row's runs, then the offset of its pixels. Both count from byte 4, so the first row's
        // pixel offset is at byte 8 and its pixels start at firstPixels + 4.
        memcpy(&firstPixels, &form[8], 4);
        const size_t prefix = firstPixels + 4;
        Bytes packedForm(form.begin(), form.begin() + prefix);
        // This counts encoding units, not always pixels: for format 8 the unit is one byte, so
        // each stored pixel counts four times.
        const size_t pixelCount = (form.size() - prefix) / p;
        Bytes tail(orv::RleEncodedSize(&form[prefix], pixelCount, p));
        orv::RleEncode(&form[prefix], pixelCount, p, tail.data());
        packedForm.insert(packedForm.end(), tail.begin(), tail.end());
        // With both flags set, the total, records and runs are read as they are and just the pixel
        // bytes pass through the decoder.
        const int unpacked = AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, key, ADDIMAGE_COMPRESSED_FORM | flag,
                                      packedForm.data(), nullptr);
        ASSERT_NE(unpacked, 0);
        EXPECT_EQ(Out(unpacked), pixels);

        ImageInfo info;
        ASSERT_EQ(GetImageInfo(&app, plain, &info), 1);
        EXPECT_EQ(info.width, kWidth);
        EXPECT_EQ(info.height, kHeight);
        EXPECT_EQ(info.formatCode, code);
        EXPECT_EQ(info.hotSpotX, 1);
        EXPECT_EQ(info.actionY, 4);
        // The later adds did not ask for sharing, so none of them added a reference to this image.
        EXPECT_EQ(info.references, 1);
        EXPECT_EQ(info.dataSize, ImageDataSize(kWidth, kHeight, code));
        EXPECT_EQ(info.checksum, orv::ImageItemChecksum(static_cast<ImageItem*>(BankGetItem(&app, 0, plain))));
        BankFreeTable(&app, BANK_TABLE_IMAGES);
    }
}

TEST_F(ImageBank, AlphaPlanesTravelWithThePixels) {
    for (int code : kCodes) {
        SCOPED_TRACE(code);
        app.modeWord = static_cast<uint16_t>(code);
        Bytes source = Pixels(code, 100 + code);
        const size_t pixelBytes = source.size();
        // Alpha rows are 37 rounded up to 40 bytes. The three padding bytes of a row get values
        // too, and since the whole source is compared they must survive.
        for (int i = 0; i < kHeight * 40; ++i) source.push_back(static_cast<uint8_t>(i * 7));
        // Compression is not applied to images with alpha.
        const int h =
            AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, 0, ADDIMAGE_ALPHA | ADDIMAGE_COMPRESS, source.data(), nullptr);
        ASSERT_NE(h, 0);
        auto* item = static_cast<ImageItem*>(BankGetItem(&app, 0, h));
        EXPECT_EQ(item->flags, IMAGE_FLAG_ALPHA);
        EXPECT_EQ(item->bank.dataSize, static_cast<int>(pixelBytes + kHeight * 40));
        EXPECT_EQ(Out(h), source);
        EXPECT_EQ(Out(h, 1), source);  // with alpha the raw bytes come out whatever the mode
        BankFreeTable(&app, BANK_TABLE_IMAGES);
    }
}

TEST_F(ImageBank, ConversionFromTrueColourToEveryFormat) {
    // A 32-bit source holding colours each format shows exactly.
    Bytes source(4 * kWidth * kHeight);
    // Clearing the low three bits leaves values that 5-bit and 6-bit channels hold without loss.
    // Pixel 11 gets 88, 264 - 256 = 8, and 167 cut to 160. The fourth byte stays 0.
    for (int i = 0; i < kWidth * kHeight; ++i) {
        source[4 * i] = static_cast<uint8_t>((i * 8) & 0xF8);
        source[4 * i + 1] = static_cast<uint8_t>((i * 24) & 0xF8);
        source[4 * i + 2] = static_cast<uint8_t>((255 - i * 8) & 0xF8);
    }
    for (int code : {4, 6, 7}) {
        SCOPED_TRACE(code);
        app.modeWord = static_cast<uint16_t>(code);
        // The flag 8 describes the source as 32-bit while modeWord selects the stored format, so
        // this add has to convert.
        const int h = AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, 0, 8, source.data(), nullptr);
        ASSERT_NE(h, 0);
        // Back to 32 bits through a 32-bit application gives the colours again.
        AppContext wide = app;
        // The copy is made after the first add, so it shares the table pointer and the second
        // image lands in the same table. Freeing the table through app therefore releases both
        // images, and wide must not be used afterwards.
        wide.modeWord = 8;
        Bytes stored = Out(h);
        const int returned = AddImage(&wide, kWidth, kHeight, 0, 0, 0, 0, 0, code, stored.data(), nullptr);
        ASSERT_NE(returned, 0);
        Bytes out(GetImageData(&wide, returned, 0, nullptr));
        GetImageData(&wide, returned, 0, out.data());
        for (int i = 0; i < kWidth * kHeight; ++i) {
            ASSERT_EQ(out[4 * i], source[4 * i]) << i;
            ASSERT_EQ(out[4 * i + 1], source[4 * i + 1]) << i;
            ASSERT_EQ(out[4 * i + 2], source[4 * i + 2]) << i;
        }
        BankFreeTable(&app, BANK_TABLE_IMAGES);
    }
}

TEST_F(ImageBank, TransparentColourIsSnappedToTheFormat) {
    // Format 7 keeps 5, 6 and 5 bits, so white becomes F8, FC, F8; format 6 keeps 5 bits of each
    // channel. Formats 4 and 8 hold 8 bits per channel and change nothing. Pixels read from the
    // image could not equal a key that had not been snapped.
    struct Case {
        int code;
        OrvColour given, stored;
    } cases[] = {{7, 0x00FFFFFF, 0x00F8FCF8},
                 {6, 0x00FFFFFF, 0x00F8F8F8},
                 {4, 0x00123457, 0x00123457},
                 {8, 0x00ABCDEF, 0x00ABCDEF}};
    for (const Case& c : cases) {
        app.modeWord = static_cast<uint16_t>(c.code);
        // An image may be added without pixel data.
        const int h = AddImage(&app, 4, 4, 0, 0, 0, 0, c.given, 0, nullptr, nullptr);
        ImageInfo info;
        ASSERT_EQ(GetImageInfo(&app, h, &info), 1);
        EXPECT_EQ(info.transparentColour, c.stored) << c.code;
    }
}

TEST_F(ImageBank, SharingAndReleaseTakeTheMasksAlong) {
    app.modeWord = 7;
    const Bytes pixels = Pixels(7, 9);
    const int first = AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, 0, ADDIMAGE_SHARE, pixels.data(), nullptr);
    const int second = AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, 0, ADDIMAGE_SHARE, pixels.data(), nullptr);
    EXPECT_EQ(second, first);
    ImageInfo info;
    GetImageInfo(&app, first, &info);
    EXPECT_EQ(info.references, 2);
    // Without the share flag an identical image still gets a handle of its own.
    EXPECT_NE(AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, 0, 0, pixels.data(), nullptr), first);

    // Masks cached under the image's handle live until its last release.
    ASSERT_EQ(orv::BankSetAt(&app, BANK_TABLE_MASKS, first, 60, 8, 0, nullptr), first);
    ASSERT_EQ(orv::BankSetAt(&app, BANK_TABLE_PLATFORM_MASKS, first, 60, 8, 0, nullptr), first);
    EXPECT_EQ(ReleaseImage(&app, first), 1);
    EXPECT_NE(BankGetItem(&app, BANK_TABLE_MASKS, first), nullptr);
    // The masks have to go with the last reference, because the freed handle is given to a later
    // image, which would otherwise find masks of the wrong shape.
    EXPECT_EQ(ReleaseImage(&app, first), 0);
    EXPECT_EQ(BankGetItem(&app, BANK_TABLE_MASKS, first), nullptr);
    EXPECT_EQ(BankGetItem(&app, BANK_TABLE_PLATFORM_MASKS, first), nullptr);
    EXPECT_EQ(BankGetItem(&app, BANK_TABLE_IMAGES, first), nullptr);
    EXPECT_EQ(AddRefImage(&app, first), 0);
}

TEST_F(ImageBank, SizesThatDoNotFitFail) {
    EXPECT_EQ(ImageDataSize(kWidth, kHeight, 7), 2 * kWidth * kHeight);
    // Three-byte rows are padded to an even number of pixels: 38 * 3 = 114 = 19 * 6. Alpha rows
    // are padded to 40 bytes.
    EXPECT_EQ(ImageDataSize(kWidth, kHeight, 4 | ADDIMAGE_ALPHA), 19 * 6 * kHeight + 40 * kHeight);
    // Four bytes for each of 4,294,836,225 pixels is far beyond a 32-bit size, and in the next
    // line one byte each is already too much. The answer is 0, not a wrapped number.
    EXPECT_EQ(ImageDataSize(65535, 65535, 8), 0);
    EXPECT_EQ(ImageDataSize(65535, 65535, 3 | ADDIMAGE_ALPHA), 0);
    app.modeWord = 8;
    EXPECT_EQ(AddImage(&app, 65535, 65535, 0, 0, 0, 0, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(AddImage(&app, 0x10000, 4, 0, 0, 0, 0, 0, 0, nullptr, nullptr), 0);  // low 16 bits: 0
    EXPECT_EQ(AddImage(nullptr, 4, 4, 0, 0, 0, 0, 0, 0, nullptr, nullptr), 0);
}

TEST_F(ImageBank, HostileRunLengthAndCompressedDataFail) {
    app.modeWord = 7;
    // A stream that expands past the image, and one that ends short of it.
    Bytes longer = {127, 1, 2, 127, 1, 2, 0};
    // Each run is a count followed by one pixel, and a count of 0 ends the stream. Two runs of 127
    // make 254 pixels for an image of 100.
    EXPECT_EQ(AddImage(&app, 10, 10, 0, 0, 0, 0, 0, ADDIMAGE_RLE_2BYTE, longer.data(), nullptr), 0);
    // One run of 3 leaves 97 pixels without data, which is refused rather than padded.
    Bytes shorter = {3, 1, 2, 0};
    EXPECT_EQ(AddImage(&app, 10, 10, 0, 0, 0, 0, 0, ADDIMAGE_RLE_2BYTE, shorter.data(), nullptr), 0);

    const Bytes pixels = Pixels(7, 3);
    const int h = AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, 0, ADDIMAGE_COMPRESS, pixels.data(), nullptr);
    auto* item = static_cast<ImageItem*>(BankGetItem(&app, 0, h));
    const Bytes form(reinterpret_cast<uint8_t*>(item + 1), reinterpret_cast<uint8_t*>(item + 1) + item->bank.dataSize);
    auto word = [](Bytes& b, size_t at, uint32_t v) { memcpy(&b[at], &v, 4); };
    // Row y has its run offset at 4 + 8 * y and its pixel offset 4 bytes later, so the last two
    // cases damage rows 2 and 3. With five rows the records end at byte 44, which makes 43 the
    // largest total that is too small.
    struct Case {
        const char* name;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"total below the records", 0, 4 + 8 * kHeight - 1},
        {"total absurd", 0, 0x7FFFFFF0},
        {"first pixel offset past the total", 8, static_cast<uint32_t>(form.size())},
        {"run offset past the data", 4 + 8 * 2, static_cast<uint32_t>(form.size()) * 4},
        {"pixel offset past the data", 4 + 8 * 3 + 4, static_cast<uint32_t>(form.size()) * 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from the good form each time leaves exactly one damaged word to cause the
        // failure.
        Bytes bad = form;
        word(bad, c.at, c.value);
        EXPECT_EQ(AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, 0, ADDIMAGE_COMPRESSED_FORM, bad.data(), nullptr), 0);
    }
    // Runs that do not add up to the width.
    Bytes bad = form;
    uint32_t runs;
    // The run offset counts from byte 4, so 4 + runs is the first run of row 0. Flipping its
    // lowest bit changes that run by one.
    memcpy(&runs, &bad[4], 4);
    bad[4 + runs] ^= 1;
    EXPECT_EQ(AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, 0, ADDIMAGE_COMPRESSED_FORM, bad.data(), nullptr), 0);
    // A width that differs from the one the form was made for.
    EXPECT_EQ(AddImage(&app, kWidth + 1, kHeight, 0, 0, 0, 0, 0, ADDIMAGE_COMPRESSED_FORM, form.data(), nullptr), 0);
}

}  // namespace

namespace {

TEST_F(ImageBank, ThroughBitmapsAndBack) {
    for (int code : kCodes) {
        SCOPED_TRACE(code);
        app.modeWord = static_cast<uint16_t>(code);
        const Bytes pixels = Pixels(code, 50 + code);
        const int h = AddImage(&app, kWidth, kHeight, 3, 4, 0, 0, 0, 0, pixels.data(), nullptr);
        const int size = ImageToDIB(&app, h, 0, nullptr);
        // Format 3 keeps its indices and takes a table of 256 four-byte colours along. The others
        // go out as 24 bits, so 16-bit pixels are widened here and must narrow back to the same
        // value.
        const int bits = code == 3 ? 8 : 24;
        const int table = code == 3 ? 1024 : 0;
        // Bitmap rows are padded to 4 bytes: 37 pixels take 112 bytes at 24 bits and 40 at 8 bits,
        // giving totals of 600 and 1264.
        ASSERT_EQ(size, 40 + table + (((bits * kWidth + 31) >> 3) & ~3) * kHeight);
        Bytes dib(size);
        ASSERT_EQ(ImageToDIB(&app, h, 0, dib.data()), size);
        auto* info = reinterpret_cast<BITMAPINFO*>(dib.data());
        EXPECT_EQ(info->bmiHeader.biBitCount, bits);
        EXPECT_EQ(info->bmiHeader.biHeight, kHeight);  // bottom-up
        ImageInfo where = {};
        where.hotSpotX = 3;
        where.hotSpotY = 4;
        // A bitmap has no room for a hot spot, so it is handed over separately in an ImageInfo.
        const int back = AddImageFromDIB(&app, &where, info, 0, 0);
        ASSERT_NE(back, 0);
        EXPECT_EQ(Out(back), pixels);
        ImageInfo got;
        GetImageInfo(&app, back, &got);
        EXPECT_EQ(got.hotSpotX, 3);
        EXPECT_EQ(got.hotSpotY, 4);
        // Shared, the same bitmap finds the image it already made.
        const int shared = AddImageFromDIBShared(&app, &where, info);
        EXPECT_EQ(AddImageFromDIBShared(&app, &where, info), shared);
        BankFreeTable(&app, BANK_TABLE_IMAGES);
    }
}

TEST_F(ImageBank, BitmapHeaders) {
    // Code 0 stands for the application's format, so the last case expects the same 8 bits and
    // 1024-byte table as code 3.
    app.modeWord = 3;
    struct Case {
        int code, bits, table;
    } cases[] = {{7, 24, 0}, {6, 24, 0}, {8, 24, 0}, {4, 24, 0}, {3, 8, 1024}, {2, 4, 64}, {1, 1, 8}, {0, 8, 1024}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        alignas(4) uint8_t buffer[40 + 1024];
        auto* info = reinterpret_cast<BITMAPINFO*>(buffer);
        const int image = (((c.bits * kWidth + 31) >> 3) & ~3) * kHeight;
        // The result includes the pixel bytes although the buffer has room for just the header and
        // the largest table, so the function must not write any pixels.
        EXPECT_EQ(FillDIBHeader(&app, c.code, kWidth, kHeight, info), 40 + c.table + image);
        EXPECT_EQ(info->bmiHeader.biBitCount, c.bits);
        EXPECT_EQ(info->bmiHeader.biSizeImage, static_cast<DWORD>(image));
        EXPECT_EQ(info->bmiHeader.biPlanes, 1);
    }
    // The colour table of format 3 is the application's palette.
    alignas(4) uint8_t buffer[40 + 1024];
    auto* info = reinterpret_cast<BITMAPINFO*>(buffer);
    FillDIBHeader(&app, 3, 1, 1, info);
    EXPECT_EQ(info->bmiColors[200].rgbRed, app.palette->entries[200].peRed);
    // Without a buffer the call still works out the size, and 0 reports one that is too large.
    EXPECT_EQ(FillDIBHeader(&app, 8, 65535, 65535, nullptr), 0);  // does not fit
    EXPECT_EQ(FillDIBHeader(&app, 9, 4, 4, nullptr), 0);
    EXPECT_EQ(ImageToDIB(&app, 1, 0, nullptr), 0);  // no image
}

}  // namespace

namespace {

TEST_F(ImageBank, SixteenColourSourcesBecomeIndicesAtBothEnds) {
    app.modeWord = 3;
    app.paletteAttribute = 7;
    constexpr int w = 18, h = 2;  // two pixels into a second plane word
    // Values 0 to 7 keep their number and 8 to 15 become 248 to 255, the two ends of a 256-colour
    // palette.
    auto expected = [](int v) { return v < 8 ? v : 240 + v; };
    auto value = [](int x, int y) { return (x + 5 * y) & 15; };
    auto transparentAt = [](int x, int y) { return (x + y) % 5 == 0; };

    // Packed nibbles, rows of ((w + 3) & ~3) / 2 bytes, then the transparency block.
    const int packedRow = ((w + 3) & ~3) / 2;
    Bytes packed(packedRow * h * 2, 0);
    // A plane row is 4 bytes here, 18 pixels rounded up to two 16-bit words. There are five of
    // them per image row: four for colour and one for transparency.
    Bytes planes(((w + 15) >> 4) * 2 * h * 5, 0);
    const int planeRow = ((w + 15) >> 4) * 2;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The even pixel of a pair is in the high nibble. In the transparency block that
            // follows the colours, bit 3 of the nibble marks a transparent pixel.
            const int shift = (x & 1) ? 0 : 4;
            packed[packedRow * y + x / 2] |= value(x, y) << shift;
            if (transparentAt(x, y)) packed[packedRow * h + packedRow * y + x / 2] |= 8 << shift;
            for (int k = 0; k < 4; ++k) {
                // The four planes of a row lie one after another, with the leftmost pixel in the
                // top bit. Pixel (9, 1) has value 14, so it sets 0x40 in the second byte of planes
                // 1, 2 and 3.
                if ((value(x, y) >> k) & 1) planes[planeRow * (4 * y + k) + x / 8] |= 0x80 >> (x & 7);
            }
            if (transparentAt(x, y)) planes[planeRow * 4 * h + planeRow * y + x / 8] |= 0x80 >> (x & 7);
        }
    }
    // An alpha plane, rows of (w + 3) & ~3 bytes, follows everything else the source holds.
    const int alphaRow = (w + 3) & ~3;
    Bytes alphaPlane(alphaRow * h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) alphaPlane[alphaRow * y + x] = static_cast<uint8_t>(11 * x + 97 * y);
    }
    for (int code : {2, 5}) {
        for (bool transparency : {false, true}) {
            for (bool alpha : {false, true}) {
                SCOPED_TRACE(testing::Message() << code << " " << transparency << " " << alpha);
                const int flags =
                    code | (transparency ? ADDIMAGE_TRANSPARENCY_BLOCK : 0) | (alpha ? ADDIMAGE_ALPHA : 0);
                const Bytes& full = code == 2 ? packed : planes;
                // Without transparency the block is cut off, leaving 20 of 40 bytes for nibbles
                // and 32 of 40 for planes. The alpha plane must then start right there.
                const size_t used =
                    transparency ? full.size() : full.size() / (code == 2 ? 2 : 5) * (code == 2 ? 1 : 4);
                Bytes source(full.begin(), full.begin() + used);
                if (alpha) source.insert(source.end(), alphaPlane.begin(), alphaPlane.end());
                const int handle = AddImage(&app, w, h, 0, 0, 0, 0, 0, flags, source.data(), nullptr);
                ASSERT_NE(handle, 0);
                const Bytes out = Out(handle);
                ASSERT_EQ(out.size(), static_cast<size_t>(w * h) + (alpha ? alphaPlane.size() : 0));
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        int want = expected(value(x, y));
                        // With a transparency block index 0 is reserved for transparent pixels, so
                        // an opaque pixel that would be 0 becomes 7, the number given to
                        // paletteAttribute above. Pixel (0, 0) is transparent and gives 0; pixel
                        // (11, 1) also has value 0 but is opaque and gives 7.
                        if (transparency) want = transparentAt(x, y) ? 0 : want == 0 ? 7 : want;
                        ASSERT_EQ(out[y * w + x], want) << x << "," << y;
                    }
                }
                if (alpha) {
                    EXPECT_TRUE(std::equal(alphaPlane.begin(), alphaPlane.end(), out.begin() + w * h));
                }
            }
        }
    }
}

}  // namespace

namespace {

// Builds a zeroed bottom-up bitmap, with a colour table for 8 bits only; the 4-bit one is made
// just to be refused.
Bytes Bitmap(int bits, int width, int height) {
    const int table = bits == 8 ? 1024 : 0;
    const int pitch = ((bits * width + 31) >> 3) & ~3;
    Bytes b(40 + table + pitch * height, 0);
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(b.data());
    h->biSize = 40;
    h->biWidth = width;
    h->biHeight = height;
    h->biPlanes = 1;
    h->biBitCount = static_cast<WORD>(bits);
    return b;
}

TEST_F(ImageBank, FillingAndRemappingCallersBitmaps) {
    Bytes rgb = Bitmap(24, 7, 3);
    ASSERT_EQ(FillDIB(reinterpret_cast<BITMAPINFO*>(rgb.data()), ORV_RGB(10, 20, 30)), 1);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 7; ++x) {
            // Seven pixels take 21 bytes, padded to 24. The channels are stored blue, green, red,
            // and the padding is not checked.
            const uint8_t* p = &rgb[40 + y * 24 + 3 * x];
            ASSERT_EQ(p[0], 30);
            ASSERT_EQ(p[1], 20);
            ASSERT_EQ(p[2], 10);
        }
    }
    Bytes four = Bitmap(4, 7, 3);
    EXPECT_EQ(FillDIB(reinterpret_cast<BITMAPINFO*>(four.data()), 0), 0);  // below 8 bits

    // An 8-bit bitmap whose table is the application's palette reversed.
    Bytes indexed = Bitmap(8, 16, 16);
    auto* table = reinterpret_cast<RGBQUAD*>(&indexed[40]);
    for (int i = 0; i < 256; ++i) {
        const PALETTEENTRY& e = app.palette->entries[255 - i];
        table[i] = {e.peBlue, e.peGreen, e.peRed, 0};
        // A width of 16 needs no padding, so the 256 pixels are contiguous and pixel i starts out
        // with the colour of palette entry 255 - i.
        indexed[40 + 1024 + i] = static_cast<uint8_t>(i);
    }
    ASSERT_EQ(ConvertDIBToAppPalette(reinterpret_cast<BITMAPINFO*>(indexed.data()), &app, nullptr), 1);
    for (int i = 0; i < 256; ++i) {
        const PALETTEENTRY& was = app.palette->entries[255 - i];
        // The colour is looked up through the bitmap's own table after the call, so indices and
        // table have to agree with each other.
        const RGBQUAD& now = table[indexed[40 + 1024 + i]];
        // The palette search works on 5-bit channels: within one step of the colour.
        ASSERT_LE(abs(now.rgbRed - was.peRed), 8) << i;
        ASSERT_LE(abs(now.rgbGreen - was.peGreen), 8) << i;
        ASSERT_LE(abs(now.rgbBlue - was.peBlue), 8) << i;
    }
    // With a table the pixels go through it as they are.
    const Bytes before = indexed;
    uint8_t reverse[256];
    for (int i = 0; i < 256; ++i) reverse[i] = static_cast<uint8_t>(255 - i);
    ASSERT_EQ(ConvertDIBToAppPalette(reinterpret_cast<BITMAPINFO*>(indexed.data()), &app, reverse), 1);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(indexed[40 + 1024 + i], 255 - before[40 + 1024 + i]) << i;
}

TEST_F(ImageBank, FullyTransparentImagesPlainAndCompressed) {
    app.modeWord = 7;
    const OrvColour key = ORV_RGB(0xF8, 0x00, 0xF8);
    Bytes pixels(2 * kWidth * kHeight);
    // The key in 5-6-5 bits is 0xF81F. Its channels have no low bits to lose, so the snapped key
    // and the pixels match exactly.
    const uint16_t value = (0xF8 >> 3) << 11 | (0xF8 >> 3);
    for (size_t i = 0; i < pixels.size(); i += 2) memcpy(&pixels[i], &value, 2);
    for (int flags : {0, ADDIMAGE_COMPRESS}) {
        SCOPED_TRACE(flags);
        const int all = AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, key, flags, pixels.data(), nullptr);
        EXPECT_EQ(IsImageTransparent(&app, all), 1);
        Bytes one = pixels;
        // Byte 10 is the low byte of pixel 5. The change turns 0xF81F into 0xF83E, and one
        // differing pixel has to be enough.
        one[10] ^= 0x21;
        const int some = AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, key, flags, one.data(), nullptr);
        EXPECT_EQ(IsImageTransparent(&app, some), 0);
    }
    EXPECT_EQ(IsImageTransparent(&app, 99), 0);
}

}  // namespace
