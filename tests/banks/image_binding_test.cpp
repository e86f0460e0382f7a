// Surfaces bound to stored images, in place and as plain copies, and every reader of stored images
// after the application has changed its format: each image is read in the format it was stored in.
#include "banks/image_fixture.h"

namespace {

using namespace imagetest;

constexpr int kWidth = 19, kHeight = 3;  // odd: rows at 8 and 24 bits end in padding

// GetSurfacePrototype and GetDepth speak in bits per pixel, while the fixture and AddImage's
// format are named by ORV_CODE values, so the tests translate here. Any code without a case of its
// own, ORV_CODE_32BIT included, gives 32.
int DepthOf(int code) {
    switch (code) {
        case ORV_CODE_8BIT:
            return 8;
        case ORV_CODE_24BIT:
            return 24;
        case ORV_CODE_15BIT:
            return 15;
        case ORV_CODE_16BIT:
            return 16;
        default:
            return 32;
    }
}

// The helpers let one expected byte string serve for any binding. Shown reads an object back
// through a blit, so plain and compressed objects are compared in the same layout, and ItemData
// gives the address that an in-place binding has to share.
class ImageBinding : public AppFixture {
protected:
    // The pixels an object shows, in the stored layout of a format: the object is blitted into a
    // memory surface of the same depth, whose rows are then read.
    Bytes Shown(cSurfaceObject& object, int code) {
        // The prototype decides the class and depth of the target. Taking it by the depth of the
        // stored format keeps the blit from converting colours, so the bytes can be compared
        // exactly with those given to AddImage.
        cSurfaceObject* prototype = nullptr;
        cSurfaceObject::GetSurfacePrototype(&prototype, DepthOf(code), 0, 0);
        cSurfaceObject target;
        EXPECT_NE(target.Create(object.GetWidth(), object.GetHeight(), prototype), nullptr);
        uint8_t* rows = target.Lock();
        // An empty result differs from any expected pixels, so a failed lock also fails the
        // caller's comparison.
        if (!rows) return {};
        const int step = target.GetRowStep();
        // The filler makes a pixel that the blit skips show up as 0xAB. Transparent pixels must
        // therefore be copied with their key colour too, not left out.
        for (int y = 0; y < target.GetHeight(); ++y) memset(rows + y * step, 0xAB, static_cast<size_t>(step));
        target.Unlock(rows);
        EXPECT_TRUE(object.Blit(&target));
        rows = target.Lock();
        // Two lengths are in play: p times the width is the bytes that carry pixels, and row is
        // the stored row with its padding. Only the first is copied, so padding in the result
        // stays zero whatever the target holds there, and the target's own row step may differ
        // from row.
        const int p = PixelBytes(code), row = RowBytes(code, object.GetWidth());
        Bytes out(static_cast<size_t>(row) * object.GetHeight(), 0);
        for (int y = 0; y < object.GetHeight(); ++y)
            memcpy(&out[static_cast<size_t>(y) * row], rows + y * step, static_cast<size_t>(p) * object.GetWidth());
        target.Unlock(rows);
        return out;
    }
    // Stored data starts 56 bytes into an image item, after its header. The handle must name an
    // existing image, because the offset is added without a null check.
    uint8_t* ItemData(int handle) { return static_cast<uint8_t*>(BankGetItem(&app, BANK_TABLE_IMAGES, handle)) + 56; }
    std::vector<bool> SomeTransparent() {
        std::vector<bool> solid(kWidth * kHeight, true);
        // Indexes run row by row with 19 pixels to a row: 0 to 2 open the first row, 20 and 21 are
        // x = 1 and 2 of the second, and 56 = 2 * 19 + 18 is the last pixel. Transparent runs are
        // thus tried at a row's start, inside a row and at the very end of the image.
        for (int i : {0, 1, 2, 20, 21, 56}) solid[i] = false;
        return solid;
    }
};

TEST_F(ImageBinding, InPlaceAndPlainBindingsOfPlainAndCompressedImages) {
    // A fixed seed gives the same pixels on each run, so a failure can be repeated.
    std::mt19937 rng(3);
    for (int code : {ORV_CODE_8BIT, ORV_CODE_24BIT, ORV_CODE_15BIT, ORV_CODE_16BIT, ORV_CODE_32BIT}) {
        for (int flags : {0, ADDIMAGE_COMPRESS}) {
            for (int mode : {IMAGE_BIND_IN_PLACE, IMAGE_BIND_PLAIN}) {
                SCOPED_TRACE(testing::Message() << "format " << code << " flags " << flags << " mode " << mode);
                UseFormat(code);
                const Bytes pixels = Pixels(code, kWidth, kHeight, SomeTransparent(), rng);
                const int h = AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, kKeyColour, flags, pixels.data(), nullptr);
                ASSERT_NE(h, 0);
                ImageInfo info;
                ASSERT_EQ(GetImageInfo(&app, h, &info), 1);
                cSurfaceObject object;
                ASSERT_EQ(BindImageSurface(&app, h, &object, mode), 1);
                const bool compressed = flags & ADDIMAGE_COMPRESS;
                // Compression survives in place only. A plain binding has to expand the data, so
                // its surface reports itself as uncompressed.
                EXPECT_EQ(object.implementation->IsCompressed(), BOOL{compressed && mode == IMAGE_BIND_IN_PLACE});
                EXPECT_EQ(object.GetWidth(), kWidth);
                EXPECT_EQ(object.GetHeight(), kHeight);
                EXPECT_EQ(object.GetDepth(), DepthOf(code));
                EXPECT_EQ(object.GetTransparentColour(), info.transparentColour);
                // An uncompressed image is expected to share the bank's memory in both modes, so
                // IMAGE_BIND_PLAIN makes a copy only where there is something to expand.
                if (!compressed) {
                    // The bank's own memory: what is drawn into the object is the stored image.
                    uint8_t* rows = object.Lock();
                    EXPECT_EQ(rows, ItemData(h));
                    object.Unlock(rows);
                    // The object has to step through the rows exactly as they are stored, padding
                    // included, or every row after the first would be read from the wrong place.
                    EXPECT_EQ(object.GetRowStep(), RowBytes(code, kWidth));
                } else if (mode == IMAGE_BIND_PLAIN) {
                    // A copy of its own, which outlives the image.
                    EXPECT_EQ(ReleaseImage(&app, h), 0);
                }
                // In the compressed plain case the image is already gone here, so matching pixels
                // prove that the object owns them. In the other cases the image is still stored,
                // which the shared memory requires.
                EXPECT_EQ(Shown(object, code), pixels);
                UnbindImageSurface(&object);
                EXPECT_FALSE(object.IsValid());
            }
        }
    }
}

TEST_F(ImageBinding, DrawingReachesPlainImagesAndLeavesCompressedOnesAlone) {
    UseFormat(ORV_CODE_32BIT);
    std::mt19937 rng(4);
    const Bytes pixels = Pixels(ORV_CODE_32BIT, kWidth, kHeight, SomeTransparent(), rng);
    const int plain = AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, kKeyColour, 0, pixels.data(), nullptr);
    const int packed =
        AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, kKeyColour, ADDIMAGE_COMPRESS, pixels.data(), nullptr);
    ASSERT_NE(plain, 0);
    ASSERT_NE(packed, 0);

    // In place, a plain image is the object's pixels.
    cSurfaceObject object;
    ASSERT_EQ(BindImageSurface(&app, plain, &object, IMAGE_BIND_IN_PLACE), 1);
    // Pixel (4, 2) has index 2 * 19 + 4 = 42, which is not one of the transparent ones, so its
    // bytes start at 42 * 4 = 168 in the stored data.
    object.SetPixel(4, 2, ORV_RGB(0x12, 0x34, 0x56));
    Bytes stored(pixels.size());
    ASSERT_EQ(GetImageData(&app, plain, 0, stored.data()), static_cast<int>(stored.size()));
    Bytes want = pixels;
    // A 32-bit pixel lies in memory as blue, green, red and a zero byte, the reverse of the
    // argument order of ORV_RGB.
    const uint8_t drawn[4] = {0x56, 0x34, 0x12, 0x00};
    memcpy(&want[(2 * kWidth + 4) * 4], drawn, 4);
    EXPECT_EQ(stored, want);

    // Compressed data has no rows to draw into: every drawing operation leaves the item as it was.
    ASSERT_EQ(BindImageSurface(&app, packed, &object, IMAGE_BIND_IN_PLACE), 1);
    const auto* item = static_cast<const uint8_t*>(BankGetItem(&app, BANK_TABLE_IMAGES, packed));
    // The snapshot takes the 56 header bytes as well as the data, so an operation that altered a
    // size or a colour in the header would be noticed too. dataSize does not count the header.
    const Bytes before(item, item + 56 + reinterpret_cast<const BankItemHeader*>(item)->dataSize);
    const OrvColour colour = ORV_RGB(0x12, 0x34, 0x56);
    // Lambdas that capture nothing convert to plain function pointers, which lets the operations
    // sit in a table. The constants they use need no capture.
    struct Operation {
        const char* name;
        void (*run)(cSurfaceObject&, OrvColour);
    } operations[] = {
        {"SetPixel", [](cSurfaceObject& o, OrvColour c) { o.SetPixel(1, 1, c); }},
        {"FillColour", [](cSurfaceObject& o, OrvColour c) { o.FillColour(c); }},
        {"FillRect", [](cSurfaceObject& o, OrvColour c) { o.FillRect(0, 0, 5, 2, c); }},
        {"DrawLine", [](cSurfaceObject& o, OrvColour c) { o.DrawLine(0, 0, kWidth - 1, kHeight - 1, 1, c); }},
        {"ReplaceColour", [](cSurfaceObject& o, OrvColour c) { o.ReplaceColour(c, kKeyColour); }},
        {"MoveRect", [](cSurfaceObject& o, OrvColour) { o.MoveRect(0, 0, 1, 1, 4, 1); }},
        {"FlipHorizontal", [](cSurfaceObject& o, OrvColour) { o.FlipHorizontal(); }},
        {"FlipVertical", [](cSurfaceObject& o, OrvColour) { o.FlipVertical(); }},
    };
    for (const Operation& op : operations) {
        SCOPED_TRACE(op.name);
        op.run(object, colour);
        // The item is read again through the pointer taken before the loop, so this also relies on
        // drawing not moving the item within the bank.
        EXPECT_EQ(Bytes(item, item + before.size()), before);
        // An operation could keep the bank's bytes intact by quietly swapping in an expanded
        // surface. This check rules that out.
        EXPECT_TRUE(object.implementation->IsCompressed());
    }
    EXPECT_EQ(Shown(object, ORV_CODE_32BIT), pixels);
}

TEST_F(ImageBinding, AlphaPlanesComeAlong) {
    UseFormat(ORV_CODE_32BIT);
    std::mt19937 rng(5);
    const Bytes pixels = Pixels(ORV_CODE_32BIT, kWidth, kHeight, SomeTransparent(), rng);
    // Alpha rows are padded to four bytes: (19 + 3) & ~3 = 20, so each row holds 19 values and one
    // byte of padding, and the plane takes 60 bytes.
    const int alphaRow = (kWidth + 3) & ~3;
    Bytes alpha(static_cast<size_t>(alphaRow) * kHeight, 0);
    // The remainder i % 20 is the column. Column 19 is padding and stays zero, the others get
    // random values.
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = static_cast<uint8_t>(i % alphaRow < kWidth ? rng() : 0);

    // In place, the alpha channel is the bank's plane after the pixels.
    Bytes withAlpha = pixels;
    withAlpha.insert(withAlpha.end(), alpha.begin(), alpha.end());
    // The plane follows the pixels directly: 3 rows of 76 bytes make 228, and the 60 alpha bytes
    // start there. The address check below expects the same offset in the bank.
    const int plain = AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, 0, ADDIMAGE_ALPHA, withAlpha.data(), nullptr);
    ASSERT_NE(plain, 0);
    cSurfaceObject inPlace;
    ASSERT_EQ(BindImageSurface(&app, plain, &inPlace, IMAGE_BIND_IN_PLACE), 1);
    EXPECT_EQ(inPlace.GetAlphaChannel(), ItemData(plain) + pixels.size());
    EXPECT_EQ(inPlace.GetAlphaRowStep(), alphaRow);

    // A compressed image with an alpha plane: its plain copy carries the plane.
    const int packed =
        AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, kKeyColour, ADDIMAGE_COMPRESS, pixels.data(), nullptr);
    ASSERT_NE(packed, 0);
    const auto* item = static_cast<const BankItemHeader*>(BankGetItem(&app, BANK_TABLE_IMAGES, packed));
    // The compressed bytes are borrowed from an image that the bank has just packed. With the
    // alpha plane appended they form the input for ADDIMAGE_COMPRESSED_FORM, which takes data that
    // is already packed; the plane itself is not compressed.
    Bytes form(ItemData(packed), ItemData(packed) + item->dataSize);
    form.insert(form.end(), alpha.begin(), alpha.end());
    const int both = AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, kKeyColour, ADDIMAGE_COMPRESSED_FORM | ADDIMAGE_ALPHA,
                              form.data(), nullptr);
    ASSERT_NE(both, 0);
    cSurfaceObject copy;
    ASSERT_EQ(BindImageSurface(&app, both, &copy, IMAGE_BIND_PLAIN), 1);
    EXPECT_FALSE(copy.implementation->IsCompressed());
    ASSERT_TRUE(copy.HasAlphaChannel());
    for (int y = 0; y < kHeight; ++y) {
        // Rows are compared one at a time and over 19 bytes only, because the copy may use a row
        // step and padding of its own.
        EXPECT_EQ(0, memcmp(copy.GetAlphaChannel() + y * copy.GetAlphaRowStep(), &alpha[y * alphaRow], kWidth))
            << "alpha row " << y;
    }
    EXPECT_EQ(Shown(copy, ORV_CODE_32BIT), pixels);
}

TEST_F(ImageBinding, FailuresLeaveTheObjectAsItWas) {
    UseFormat(ORV_CODE_16BIT);
    // The pixel content plays no part in this test, so none is given; the handle alone matters.
    const int h = AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, 0, 0, nullptr, nullptr);
    ASSERT_NE(h, 0);
    cSurfaceObject* prototype = nullptr;
    cSurfaceObject::GetSurfacePrototype(&prototype, 16, 0, 0);
    cSurfaceObject object;
    ASSERT_NE(object.Create(4, 4, prototype), nullptr);
    // The object starts with a 4 by 4 surface of its own. Finding the same pointer after each
    // failed call shows that a binding gives up the old surface only once the new one is certain.
    cSurfaceImplementation* held = object.implementation;
    struct Case {
        AppContext* app;
        int handle;
        int mode;
    } cases[] = {
        {&app, h + 1, IMAGE_BIND_IN_PLACE}, {&app, 0, IMAGE_BIND_PLAIN},     {&app, -1, IMAGE_BIND_IN_PLACE},
        {nullptr, h, IMAGE_BIND_IN_PLACE},  {&app, 9999, IMAGE_BIND_DRIVER},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "handle " << k.handle << " mode " << k.mode);
        EXPECT_EQ(BindImageSurface(k.app, k.handle, &object, k.mode), 0);
        EXPECT_EQ(object.implementation, held);
    }
    EXPECT_EQ(BindImageSurface(&app, h, nullptr, IMAGE_BIND_IN_PLACE), 0);

    // An application that draws through a driver that is not loaded: no copy, nothing kept.
    app.modeWord = APP_MODE_DRIVER | ORV_CODE_16BIT;
    EXPECT_EQ(GetImageDriverCopy(&app, h, 0), nullptr);
    EXPECT_EQ(BindImageSurface(&app, h, &object, IMAGE_BIND_DRIVER), 0);
    EXPECT_EQ(object.implementation, held);
    // An entry without a surface would be found by the next lookup as if it were a copy, so a
    // failure must leave no entry behind.
    EXPECT_EQ(BankGetCount(&app, BANK_TABLE_DRIVER_COPIES), 0);
    // Dropping the cache of an image that has no copy is accepted and reports 0.
    EXPECT_EQ(ReleaseImageCache(&app, h), 0);

    // Unbinding accepts a null object, and it also empties an object whose surface came from
    // Create and not from a binding. After that, held no longer points to a live surface.
    UnbindImageSurface(nullptr);
    UnbindImageSurface(&object);
    EXPECT_FALSE(object.IsValid());
}

TEST_F(ImageBinding, ImagesAreReadInTheFormatTheyWereStoredIn) {
    struct Change {
        // The pairs go both to wider and to narrower pixels. An image stored at 16 bits has 19 * 2
        // = 38 pixel bytes to a row; a reader going by a current format of 32 bits would take 76
        // and run past the data.
        int stored, current;
    } changes[] = {{ORV_CODE_16BIT, ORV_CODE_32BIT}, {ORV_CODE_32BIT, ORV_CODE_16BIT},
                   {ORV_CODE_8BIT, ORV_CODE_32BIT},  {ORV_CODE_24BIT, ORV_CODE_15BIT},
                   {ORV_CODE_15BIT, ORV_CODE_8BIT},  {ORV_CODE_32BIT, ORV_CODE_24BIT}};
    std::mt19937 rng(8);
    for (const Change& c : changes) {
        for (int flags : {0, ADDIMAGE_COMPRESS}) {
            SCOPED_TRACE(testing::Message()
                         << "stored at " << c.stored << ", read at " << c.current << ", flags " << flags);
            UseFormat(c.stored);
            const Bytes pixels = Pixels(c.stored, kWidth, kHeight, SomeTransparent(), rng);
            // With every entry false, each pixel has the key colour, which gives an image that is
            // wholly transparent.
            const Bytes keys = Pixels(c.stored, kWidth, kHeight, std::vector<bool>(kWidth * kHeight), rng);
            const int h = AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, kKeyColour, flags, pixels.data(), nullptr);
            const int clear = AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, kKeyColour, flags, keys.data(), nullptr);
            ASSERT_NE(h, 0);
            ASSERT_NE(clear, 0);
            // What the readers give while the format is the stored one.
            const int modes[] = {0, 1, 2, 4};  // raw, then run-length encoded with 1-, 2- and 3-byte pixels
            std::vector<Bytes> before;
            for (int mode : modes) {
                // A null buffer asks for the size alone, so the vector can be made to fit before
                // the second call fills it.
                Bytes data(static_cast<size_t>(GetImageData(&app, h, mode, nullptr)));
                EXPECT_EQ(GetImageData(&app, h, mode, data.data()), static_cast<int>(data.size()));
                before.push_back(data);
            }
            // Raw mode returns plain rows for a compressed image too, so both flag values must
            // give back the bytes that went in.
            EXPECT_EQ(before[0], pixels);
            const int dibSize = ImageToDIB(&app, h, 0, nullptr);

            // From here on, only the application's format differs; the images are untouched. Any
            // difference from the results collected above means that a reader went by the
            // application and not by the image.
            UseFormat(c.current);
            for (int i = 0; i < 4; ++i) {
                const int mode = modes[i];
                // The 0xCD filler shows bytes that the reader counts in its result but does not
                // write.
                Bytes data(before[i].size() + 16, 0xCD);
                EXPECT_EQ(GetImageData(&app, h, mode, nullptr), static_cast<int>(before[i].size())) << "mode " << mode;
                EXPECT_EQ(GetImageData(&app, h, mode, data.data()), static_cast<int>(before[i].size()));
                data.resize(before[i].size());
                EXPECT_EQ(data, before[i]) << "mode " << mode;
            }
            // The test for transparency compares stored pixels with the key colour, so it too
            // depends on reading them at the right width.
            EXPECT_EQ(IsImageTransparent(&app, clear), 1);
            EXPECT_EQ(IsImageTransparent(&app, h), 0);
            EXPECT_EQ(ImageToDIB(&app, h, 0, nullptr), dibSize);
            for (int mode : {IMAGE_BIND_IN_PLACE, IMAGE_BIND_PLAIN}) {
                // The object lives for one pass of this loop and is gone before the image is
                // released below. An in-place binding needs that order, since it points into the
                // image.
                cSurfaceObject object;
                ASSERT_EQ(BindImageSurface(&app, h, &object, mode), 1);
                EXPECT_EQ(object.GetDepth(), DepthOf(c.stored));
                EXPECT_EQ(Shown(object, c.stored), pixels) << "bound in mode " << mode;
            }
            ReleaseImage(&app, h);
            ReleaseImage(&app, clear);
        }
    }
}

TEST_F(ImageBinding, BitmapsEnterInTheCurrentFormatBesideOlderImages) {
    UseFormat(ORV_CODE_32BIT);
    std::mt19937 rng(13);
    const Bytes older = Pixels(ORV_CODE_32BIT, kWidth, kHeight, SomeTransparent(), rng);
    const int first = AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, kKeyColour, 0, older.data(), nullptr);
    ASSERT_NE(first, 0);

    // A 24-bit bottom-up bitmap of colours that 5-6-5 shows exactly.
    UseFormat(ORV_CODE_16BIT);
    // Bitmap rows are padded to four bytes: 19 * 3 = 57 becomes 60.
    const int dibRow = (kWidth * 3 + 3) & ~3;
    // Starting from zeros leaves the header fields not set below, such as the image size and the
    // colour count, at zero, which is valid for an uncompressed 24-bit bitmap.
    std::vector<uint8_t> block(sizeof(BITMAPINFOHEADER) + static_cast<size_t>(dibRow) * kHeight, 0);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(block.data());
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = kWidth;
    header->biHeight = kHeight;
    header->biPlanes = 1;
    header->biBitCount = 24;
    header->biCompression = BI_RGB;
    Bytes want(static_cast<size_t>(RowBytes(ORV_CODE_16BIT, kWidth)) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The masks clear the low three bits of red and blue and the low two of green, which
            // are the bits 5-6-5 drops. The conversion thus loses nothing and can be compared
            // exactly.
            const uint8_t r = static_cast<uint8_t>(0x80 | (rng() & 0x78)), g = static_cast<uint8_t>(rng() & 0xFC),
                          b = static_cast<uint8_t>(0x40 | (rng() & 0xB8));
            // A positive height means that the bottom row comes first, so y = 0 goes to the last
            // of the three rows, at 40 + 2 * 60 = 160 bytes into the block.
            uint8_t* px = &block[sizeof(BITMAPINFOHEADER) + static_cast<size_t>(kHeight - 1 - y) * dibRow + x * 3];
            px[0] = b;
            px[1] = g;
            px[2] = r;
            // For example, r = 0x88, g = 0x14 and b = 0x48 give 17 << 11 | 5 << 5 | 9 = 0x88A9.
            const uint16_t v = static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
            memcpy(&want[static_cast<size_t>(y) * kWidth * 2 + x * 2], &v, 2);
        }
    }
    const int second = AddImageFromDIB(&app, nullptr, reinterpret_cast<BITMAPINFO*>(block.data()), 0, 0);
    ASSERT_NE(second, 0);
    ImageInfo info;
    ASSERT_EQ(GetImageInfo(&app, second, &info), 1);
    // The new image takes the application's format of the moment, not the bitmap's 24 bits and not
    // the format of the image stored before it.
    EXPECT_EQ(info.formatCode, ORV_CODE_16BIT);
    Bytes data(want.size());
    EXPECT_EQ(GetImageData(&app, second, 0, data.data()), static_cast<int>(want.size()));
    EXPECT_EQ(data, want);
    Bytes first32(older.size());
    // Adding an image in another format must not convert or disturb those already in the bank.
    EXPECT_EQ(GetImageData(&app, first, 0, first32.data()), static_cast<int>(older.size()));
    EXPECT_EQ(first32, older);
}

}  // namespace
