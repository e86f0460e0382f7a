// Kept pictures of turned and scaled masks, and the word test of upright bits placed anywhere.
//
// Where a transformed mask shows a set pixel depends only on the offset from its hot spot, so one
// upright picture of it (painted by the same scan the transformed tests run) fits every position.
// Testing pictures compares words with words, where the plain tests map pixels one by one. The
// pictures are kept by mask, hot spot, scales and angle, in one bounded cache for the process.
#pragma once

#include <stdint.h>

#include "orvane/masks.h"

namespace orv::masks {

// Upright bits placed in a shared pixel space: pixel (i, j) lies at (left + i, top + j). With
// spans, row j has set pixels only in [spans[2j], spans[2j + 1]) (an empty range when the first
// is not below the second).
struct PlacedBits {
    const uint8_t* bits;
    int stride;
    int64_t left, top;
    int width, height;
    const int16_t* spans;
};

// The mask's own bits, upright and unscaled, with its top-left at (left, top).
PlacedBits PlacedMask(const CollisionMask* mask, int64_t left, int64_t top);

// Whether a and b share a set pixel inside [left, right) x [top, bottom).
bool PlacedBitsMeet(const PlacedBits& a, const PlacedBits& b, int64_t left, int64_t top, int64_t right, int64_t bottom);

// Rows [y, y + height) of a picture cut to the columns [x, x + width) they use, as a mask of its
// own (stride MaskStride(width)): the form the plain mask-against-mask test takes.
struct TurnedBand {
    int x, y, width, height;
    const uint8_t* bits;
};

// What a mask shows when placed with hot spot (hx, hy), scales and angle: the frame's pixel
// (hotX + dX, hotY + dY) is set when the placed mask shows a set pixel at offset (dX, dY) from
// where its hot spot lies, and no pixel outside the frame shows one. The same pixels come once
// more as bands of a few rows, for tests against a large upright mask (a plane).
struct TurnedPicture {
    const uint8_t* bits;
    int stride, width, height;
    int hotX, hotY;
    const int16_t* spans;  // two per row, as PlacedBits
    const TurnedBand* bands;
    int bandCount;
};

// The picture with its hot spot at (x, y).
PlacedBits PlacedPicture(const TurnedPicture& picture, int64_t x, int64_t y);

// A hold on the cache: it keeps the cache's lock, and every picture found through it stays as it
// is until the hold ends. Keep holds short, and take no second one on the same thread.
class TurnedMaskHold {
public:
    TurnedMaskHold();
    ~TurnedMaskHold();
    TurnedMaskHold(const TurnedMaskHold&) = delete;
    TurnedMaskHold& operator=(const TurnedMaskHold&) = delete;
    // The picture of the mask placed with hot spot (hx, hy), scales and angle, painted now when
    // the same was asked for a little earlier: painting costs more than one plain test, so only a
    // placement that comes back is kept. Null when there is none (answer plainly then): asked for
    // the first time, too large to keep, under the plain-forms switch, or memory is short.
    const TurnedPicture* Find(const CollisionMask* mask, int hx, int hy, float sx, float sy, float angle);
};

// How often a hold found a kept picture (for tests).
uint32_t TurnedPictureHits();
// Drops every kept picture and every remembered request (for tests and benchmarks).
void ForgetTurnedPictures();

}  // namespace orv::masks
