// The pixel memory of the library's buffer surfaces. Large blocks that are let go are kept for a
// while and handed out again, because a program that makes a surface of about the same size every
// frame (a turned or stretched copy of a sprite) would otherwise get fresh pages from the system
// each time: under Windows every large block is its own mapping, and touching its pages costs
// far more than the pixel work.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace orv {

// At least `bytes` zeroed bytes, or null. Only GiveBackPixelBlock may let go of the block.
uint8_t* TakePixelBlock(size_t bytes);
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
