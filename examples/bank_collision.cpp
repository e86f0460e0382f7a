// An image bank and a pixel-exact collision: stores a disc (32 bits with an alpha plane) and a
// square (24 bits) in an application's image bank, takes their collision masks from the bank
// and slides the disc towards the square, comparing where the boxes meet with where the pixels
// meet. Checks the masks' answers against the pixels it stored.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include "orvane.h"

namespace {

const int kDisc = 16, kSquare = 8;
const int kSquareX = 100, kSquareY = 14;  // the square sits low, beside the disc's lower right

bool InDisc(int x, int y) {
    float dx = x + 0.5f - kDisc / 2.0f, dy = y + 0.5f - kDisc / 2.0f;
    return dx * dx + dy * dy < (kDisc / 2.0f) * (kDisc / 2.0f);
}

// AddImage's pixels at format ORV_CODE_32BIT: rows from the top, 4 bytes a pixel in the order
// blue, green, red, unused; then, with ADDIMAGE_ALPHA, the alpha plane: one byte a pixel, each
// row padded to a multiple of 4 bytes.
std::vector<uint8_t> DiscPixels() {
    const int alphaRow = (kDisc + 3) & ~3;
    std::vector<uint8_t> data(kDisc * kDisc * 4 + alphaRow * kDisc, 0);
    uint8_t* alpha = &data[kDisc * kDisc * 4];
    for (int y = 0; y < kDisc; ++y) {
        for (int x = 0; x < kDisc; ++x) {
            uint8_t* p = &data[(y * kDisc + x) * 4];
            p[0] = 40;   // blue
            p[1] = 90;   // green
            p[2] = 220;  // red
            alpha[y * alphaRow + x] = InDisc(x, y) ? 255 : 0;
        }
    }
    return data;
}

// At ORV_CODE_24BIT: 3 bytes a pixel (blue, green, red), rows padded to an even pixel count.
std::vector<uint8_t> SquarePixels() {
    const int row = ((kSquare + 1) / 2) * 6;
    std::vector<uint8_t> data(row * kSquare, 0);
    for (int y = 0; y < kSquare; ++y)
        for (int x = 0; x < kSquare; ++x) data[y * row + x * 3 + 1] = 200;  // green
    return data;
}

// The answer worked out from the pixels themselves.
bool PixelsMeet(int discX, int discY) {
    for (int y = 0; y < kDisc; ++y)
        for (int x = 0; x < kDisc; ++x) {
            int sx = discX + x - kSquareX, sy = discY + y - kSquareY;
            if (InDisc(x, y) && sx >= 0 && sx < kSquare && sy >= 0 && sy < kSquare) return true;
        }
    return false;
}

}  // namespace

int main() {
    // The application context owns the bank. It starts in the 8-bit format: without
    // SetDisplayFormat a true-colour image would be stored as 8 bits.
    AppContext* app = CreateAppContext(GetModuleHandleA(nullptr), nullptr);
    if (!app) return 1;
    SetDisplayFormat(app, ORV_CODE_32BIT);

    std::vector<uint8_t> disc = DiscPixels(), square = SquarePixels();
    // AddImage(app, width, height, hot spot x, y, action point x, y, transparent colour, flags,
    // pixels, palette): the source format code in the low four bits of the flags. The result is
    // the image's handle (1, 2, ...), or 0.
    int discHandle = AddImage(app, kDisc, kDisc, 0, 0, 0, 0, 0, ORV_CODE_32BIT | ADDIMAGE_ALPHA, disc.data(), nullptr);
    int squareHandle = AddImage(app, kSquare, kSquare, 0, 0, 0, 0, 0, ORV_CODE_24BIT, square.data(), nullptr);
    ImageInfo info = {};
    GetImageInfo(app, discHandle, &info);
    printf("disc: handle %d, %dx%d, format code %d, flags %#x, %d bytes of data\n", discHandle, info.width, info.height,
           info.formatCode, info.flags, info.dataSize);
    int failures = 0;
    if (!discHandle || !squareHandle || info.formatCode != ORV_CODE_32BIT || !(info.flags & IMAGE_FLAG_ALPHA)) {
        printf("wrong: the images were not stored as given\n");
        ++failures;
    }

    // The masks belong to the bank: built on first use, freed with the image.
    const CollisionMask* a = GetImageMask(app, discHandle, 0);
    const CollisionMask* b = GetImageMask(app, squareHandle, 0);
    if (!a || !b) {
        printf("wrong: no masks\n");
        DestroyAppContext(app);
        return 1;
    }
    int boxes = -1, pixels = -1;
    for (int x = kSquareX - kDisc - 4; x <= kSquareX + kSquare; ++x) {
        bool boxMeets = x + kDisc > kSquareX && x < kSquareX + kSquare;
        int hit = TestMaskMask(COLLISION_MASK_BITS(a), COLLISION_MASK_BITS(b), x, 0, a->width, a->height, kSquareX,
                               kSquareY, b->width, b->height);
        if (hit != (PixelsMeet(x, 0) ? 1 : 0)) {
            printf("wrong: TestMaskMask says %d with the disc at x = %d\n", hit, x);
            ++failures;
        }
        if (boxMeets && boxes < 0) boxes = x;
        if (hit && pixels < 0) pixels = x;
    }
    printf("sliding right: the boxes meet at x = %d, the pixels at x = %d\n", boxes, pixels);
    if (pixels <= boxes) {
        printf("wrong: the round edge should touch later than the box\n");
        ++failures;
    }
    DestroyAppContext(app);  // the bank, its images and masks go with it
    printf("%s\n", failures ? "WRONG RESULTS" : "all results as expected");
    return failures ? 1 : 0;
}
