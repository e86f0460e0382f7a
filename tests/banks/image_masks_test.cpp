// The masks an image keeps under its handle: built on first use from plain, compressed and alpha
// images, full and platform, rebuilt on request, and gone with the image's last reference.
#include "banks/image_fixture.h"

namespace {

using namespace imagetest;

// The width is odd and no multiple of 8 or 16, so rows need padding in each layout that pads: 38
// bytes at 8 bits, 114 at 24 bits, and 6 mask bytes for 37 mask bits.
constexpr int kWidth = 37, kHeight = 11;
const int kCodes[] = {3, 4, 6, 7, 8};

using Solid = std::vector<bool>;

Solid RandomSolid(std::mt19937& rng, double density) {
    std::bernoulli_distribution on(density);
    Solid s(kWidth * kHeight);
    for (size_t i = 0; i < s.size(); ++i) s[i] = on(rng);
    return s;
}

// Only the first six solid pixels of every column, from the top.
Solid PlatformOf(const Solid& s) {
    Solid out = s;
    for (int x = 0; x < kWidth; ++x) {
        // The count restarts in each column and falls only on solid pixels, so a gap uses up
        // nothing: solid rows 0, 1, 3, 4, 5, 7 and 9 keep all but row 9.
        int left = 6;
        for (int y = 0; y < kHeight; ++y) {
            if (!s[y * kWidth + x]) continue;
            out[y * kWidth + x] = left > 0;
            if (left > 0) --left;
        }
    }
    return out;
}

// The mask record, its bits (padding included) and the bank item around it.
void ExpectMask(AppContext* app, int handle, bool platform, const CollisionMask* mask, const Solid& solid, int hx,
                int hy) {
    ASSERT_NE(mask, nullptr);
    // Rows are whole 16-bit words: 37 pixels give (37 + 15) >> 4 = 3 words, 6 bytes, which is 48
    // bits with 11 of padding.
    const int stride = ((kWidth + 15) >> 4) * 2;
    // Full masks are in bank 2 and platform masks in bank 3, both under the image's own handle.
    auto* item = static_cast<const BankItemHeader*>(BankGetItem(app, platform ? 3 : 2, handle));
    ASSERT_NE(item, nullptr);
    // The caller gets a pointer into the bank item, 16 bytes in, not a copy. Those 16 bytes and
    // the 44 before the bits make the header size of 60.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(mask), reinterpret_cast<const uint8_t*>(item) + 16);
    EXPECT_EQ(item->headerSize, 60);
    // 11 rows of 6 bytes are 66, rounded up to a multiple of 8: 72.
    EXPECT_EQ(item->dataSize, (kHeight * stride + 7) & ~7);
    // Asking again adds no reference; RebuildingReadsTheImageAsItIsNow gets the same mask twice
    // and still expects 1.
    EXPECT_EQ(item->references, 1);
    EXPECT_EQ(mask->bitsOffset, 44);
    EXPECT_EQ(mask->width, kWidth);
    EXPECT_EQ(mask->height, kHeight);
    EXPECT_EQ(mask->stride, stride);
    EXPECT_EQ(mask->hotSpotX, hx);
    EXPECT_EQ(mask->hotSpotY, hy);
    for (int r : mask->reserved) EXPECT_EQ(r, 0);
    const uint8_t* bits = COLLISION_MASK_BITS(mask);
    for (int y = 0; y < kHeight; ++y) {
        // Runs over all 48 bits of the row, so set padding bits fail too. The lowest bit is the
        // leftmost pixel: pixel 10 is bit 2 of byte 1.
        for (int x = 0; x < stride * 8; ++x) {
            const bool want = x < kWidth && solid[y * kWidth + x];
            ASSERT_EQ((bits[y * stride + (x >> 3)] >> (x & 7)) & 1, want ? 1 : 0) << "pixel " << x << "," << y;
        }
    }
}

class ImageMasks : public AppFixture {};

TEST_F(ImageMasks, BuiltOnFirstUseFromPlainCompressedAndAlphaImages) {
    std::mt19937 rng(11);
    enum Kind { kPlain, kCompressed, kAlpha };
    for (int code : kCodes) {
        for (Kind kind : {kPlain, kCompressed, kAlpha}) {
            SCOPED_TRACE(testing::Message() << "format " << code << " kind " << kind);
            UseFormat(code);
            const Solid pixelSolid = RandomSolid(rng, 0.7);
            Bytes source = Pixels(code, kWidth, kHeight, pixelSolid, rng);
            Solid solid = pixelSolid;
            int flags = kind == kCompressed ? ADDIMAGE_COMPRESS : 0;
            if (kind == kAlpha) {
                // The alpha plane says something else than the pixels, and decides.
                solid = RandomSolid(rng, 0.6);
                // Alpha rows are padded to 4 bytes, here 40 for 37 pixels, and the plane follows
                // the pixels in the same buffer.
                const int alphaRow = (kWidth + 3) & ~3;
                Bytes alpha(static_cast<size_t>(alphaRow) * kHeight, 0);
                // Solid pixels get 1 to 255, so the weakest alpha that is not zero must still set
                // a mask bit.
                for (int y = 0; y < kHeight; ++y)
                    for (int x = 0; x < kWidth; ++x)
                        if (solid[y * kWidth + x]) alpha[y * alphaRow + x] = static_cast<uint8_t>(1 + rng() % 255);
                source.insert(source.end(), alpha.begin(), alpha.end());
                flags = ADDIMAGE_ALPHA;
            }
            const int h = AddImage(&app, kWidth, kHeight, 5, -3, 0, 0, kKeyColour, flags, source.data(), nullptr);
            ASSERT_NE(h, 0);
            ImageInfo info;
            ASSERT_EQ(GetImageInfo(&app, h, &info), 1);
            // Makes sure the image is really kept in the intended form; otherwise a compressed
            // round could pass on plain pixels.
            const int stored = kind == kCompressed ? IMAGE_FLAG_COMPRESSED : kind == kAlpha ? IMAGE_FLAG_ALPHA : 0;
            ASSERT_EQ(info.flags & (IMAGE_FLAG_COMPRESSED | IMAGE_FLAG_ALPHA), stored);
            // The full mask comes first, so the null check in the platform round also shows that
            // building one kind does not build the other.
            for (bool platform : {false, true}) {
                SCOPED_TRACE(platform ? "platform" : "full");
                const int maskFlags = platform ? IMAGE_MASK_PLATFORM : 0;
                EXPECT_EQ(BankGetItem(&app, platform ? 3 : 2, h), nullptr) << "nothing before the first use";
                CollisionMask* mask = GetImageMask(&app, h, maskFlags);
                ExpectMask(&app, h, platform, mask, platform ? PlatformOf(solid) : solid, 5, -3);
                EXPECT_EQ(GetImageMask(&app, h, maskFlags), mask) << "kept, not built again";
            }
            EXPECT_NE(GetImageMask(&app, h, 0), GetImageMask(&app, h, IMAGE_MASK_PLATFORM));
            BankFreeTable(&app, 0);
        }
    }
}

TEST_F(ImageMasks, TheLastReleaseOfTheImageFreesItsMasks) {
    UseFormat(7);
    std::mt19937 rng(12);
    const Bytes pixels = Pixels(7, kWidth, kHeight, RandomSolid(rng, 0.5), rng);
    const int h = AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, kKeyColour, 0, pixels.data(), nullptr);
    ASSERT_EQ(AddRefImage(&app, h), 2);
    ASSERT_NE(GetImageMask(&app, h, 0), nullptr);
    ASSERT_NE(GetImageMask(&app, h, IMAGE_MASK_PLATFORM), nullptr);
    // ReleaseImage returns the references left. With one left both masks must stay; at 0 they go
    // with the image.
    EXPECT_EQ(ReleaseImage(&app, h), 1);
    EXPECT_NE(BankGetItem(&app, 2, h), nullptr);
    EXPECT_NE(BankGetItem(&app, 3, h), nullptr);
    EXPECT_EQ(ReleaseImage(&app, h), 0);
    EXPECT_EQ(BankGetItem(&app, 2, h), nullptr);
    EXPECT_EQ(BankGetItem(&app, 3, h), nullptr);
    EXPECT_EQ(GetImageMask(&app, h, 0), nullptr) << "no image, no mask";

    // ReleaseImageMasks alone: the next request builds them again.
    const int again = AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, kKeyColour, 0, pixels.data(), nullptr);
    ASSERT_NE(GetImageMask(&app, again, 0), nullptr);
    ReleaseImageMasks(&app, again);
    EXPECT_EQ(BankGetItem(&app, 2, again), nullptr);
    EXPECT_NE(GetImageMask(&app, again, 0), nullptr);
}

TEST_F(ImageMasks, RebuildingReadsTheImageAsItIsNow) {
    UseFormat(7);
    std::mt19937 rng(13);
    Solid solid = RandomSolid(rng, 0.5);
    // Made transparent on purpose, so that the change below is sure to turn it solid.
    solid[2 * kWidth + 3] = false;
    const Bytes pixels = Pixels(7, kWidth, kHeight, solid, rng);
    const int h = AddImage(&app, kWidth, kHeight, 1, 2, 0, 0, kKeyColour, 0, pixels.data(), nullptr);
    ExpectMask(&app, h, false, GetImageMask(&app, h, 0), solid, 1, 2);

    // The caller changes a pixel of the stored image in place.
    auto* item = static_cast<uint8_t*>(BankGetItem(&app, 0, h));
    // Pixel data begins 56 bytes into the item; pixel (3, 2) is number 77, at byte 56 + 154 = 210.
    // The flip turns its low byte from the key's 0x01 to 0x21, so it no longer matches the
    // transparent colour.
    item[56 + 2 * (2 * kWidth + 3)] ^= 0x20;
    ExpectMask(&app, h, false, GetImageMask(&app, h, 0), solid, 1, 2);  // the cached mask
    solid[2 * kWidth + 3] = true;
    ExpectMask(&app, h, false, BuildImageMask(&app, h, 0), solid, 1, 2);
    ExpectMask(&app, h, false, GetImageMask(&app, h, 0), solid, 1, 2);

    // The image is read in the format it was stored in, whatever the application shows now.
    UseFormat(8);
    ExpectMask(&app, h, true, BuildImageMask(&app, h, IMAGE_MASK_PLATFORM), PlatformOf(solid), 1, 2);

    EXPECT_EQ(BuildImageMask(&app, h + 1, 0), nullptr);
    EXPECT_EQ(BuildImageMask(&app, 0, 0), nullptr);
    EXPECT_EQ(GetImageMask(&app, h + 1, IMAGE_MASK_PLATFORM), nullptr);
    EXPECT_EQ(BuildImageMask(nullptr, h, 0), nullptr);
    EXPECT_EQ(GetImageMask(nullptr, h, 0), nullptr);
    EXPECT_EQ(BankGetItem(&app, 2, h + 1), nullptr);
}

TEST_F(ImageMasks, AnImageThatCannotBeReadKeepsNoMask) {
    UseFormat(7);
    std::mt19937 rng(14);
    const Solid solid = RandomSolid(rng, 0.5);
    const Bytes pixels = Pixels(7, kWidth, kHeight, solid, rng);
    const int h = AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, kKeyColour, ADDIMAGE_COMPRESS, pixels.data(), nullptr);
    ASSERT_NE(GetImageMask(&app, h, 0), nullptr);

    // A compressed form whose total no longer covers its row records.
    auto* data = static_cast<uint8_t*>(BankGetItem(&app, 0, h)) + 56;
    uint32_t total, broken = 8;
    memcpy(&total, data, 4);
    memcpy(data, &broken, 4);
    // With flags 0 a mask was already kept, so the failed rebuild must also drop the old one.
    // GetImageMask then finds nothing, tries to build and fails too.
    for (int flags : {0, IMAGE_MASK_PLATFORM}) {
        EXPECT_EQ(BuildImageMask(&app, h, flags), nullptr);
        EXPECT_EQ(BankGetItem(&app, flags ? 3 : 2, h), nullptr) << "no half-made mask is left behind";
        EXPECT_EQ(GetImageMask(&app, h, flags), nullptr);
    }
    memcpy(data, &total, 4);
    ExpectMask(&app, h, false, GetImageMask(&app, h, 0), solid, 0, 0);

    // Sizes far past what a mask item can hold fail before anything is allocated.
    auto* image = static_cast<int32_t*>(BankGetItem(&app, 0, h));
    // Elements 4 and 5 are the width and height, at bytes 16 and 20. The sizes set here would need
    // 268435456 bytes a row for 65535 rows, far past 32 bits.
    const int32_t width = image[4];
    image[4] = INT32_MAX;
    image[5] = 0xFFFF;
    EXPECT_EQ(BuildImageMask(&app, h, IMAGE_MASK_PLATFORM), nullptr);
    EXPECT_EQ(BankGetItem(&app, 3, h), nullptr);
    image[4] = width;
    image[5] = kHeight;
}

}  // namespace
