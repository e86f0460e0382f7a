// The pixel memory of the library's buffer surfaces. Large blocks that are let go are kept for a
// while and handed out again, because a program that makes a surface of about the same size every
// frame (a turned or stretched copy of a sprite) would otherwise get fresh pages from the system
// each time: under Windows every large block is its own mapping, and touching its pages costs
// far more than the pixel work.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace orv {

// Where a block's pixels will lie: `rows` rows `pitch` bytes apart from its start, each with
// `used` bytes of pixels; the rest is row padding and slack.
struct PixelRows {
    size_t used, pitch;
    int rows;
};
// The rows of width x height pixels of storageBits each, rows pitch bytes apart; null (clear
// the whole block) for pixels smaller than a byte, whose last byte a row may share.
const PixelRows* RowsOfPixels(PixelRows* out, int width, int height, int storageBits, int32_t pitch);

// At least `bytes` zeroed bytes, 64-byte aligned, or null. Only GiveBackPixelBlock may let go of the block. Inside
// an UnclearedPixelBlocks scope a kept block given with its rows comes back with only the bytes
// outside the rows' pixels zeroed.
uint8_t* TakePixelBlock(size_t bytes, const PixelRows* rows = nullptr);
// While one lives, the pixel blocks this thread takes (with their rows) need not be cleared: for
// a surface whose every pixel the caller writes before anyone reads it, as a turned copy's are.
// Reused() tells whether such a block was handed out, whose pixels then hold old bytes until
// they are written.
class UnclearedPixelBlocks {
public:
    UnclearedPixelBlocks();
    ~UnclearedPixelBlocks();
    UnclearedPixelBlocks(const UnclearedPixelBlocks&) = delete;
    UnclearedPixelBlocks& operator=(const UnclearedPixelBlocks&) = delete;
    bool Reused() const;

private:
    bool outer_;
};

// Frees the block, or keeps it for a later TakePixelBlock. Null does nothing.
void GiveBackPixelBlock(uint8_t* block);
// Frees every block kept (at library stop, and before an allocation is retried).
void FreeKeptPixelBlocks();

// What is kept: blocks from kMinKeptBlock bytes up, at most kKeptBlocks of them and
// kMaxKeptBytes in all. Smaller blocks come from the heap as usual.
constexpr size_t kMinKeptBlock = 64 * 1024;
constexpr int kKeptBlocks = 4;
constexpr size_t kMaxKeptBytes = 32u << 20;

// How many blocks are kept now and their bytes (for tests).
struct KeptPixelBlocks {
    int count;
    size_t bytes;
};
KeptPixelBlocks PixelBlocksKept();

}  // namespace orv
