// A small GIF encoder of the tests' own: 256-entry colour tables, frames with their position,
// transparent index and disposal, and LZW data that never grows past 9-bit codes (a clear
// code every 254 literals), which every decoder must read.
#pragma once

#include "test_image.h"

namespace plugin_test {

struct GifFrame {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<uint8_t> indices;       // width x height
    int transparent = -1;               // index drawn as nothing, or -1
    int disposal = 1;                   // 0, 1 keep; 2 background; 3 restore the previous screen
    std::vector<uint8_t> localPalette;  // 3 x 256, or empty for the global one
};

struct GifPlan {
    int width = 0, height = 0;
    std::vector<uint8_t> palette;  // 3 x 256; empty: no global table
    std::vector<GifFrame> frames;
    bool trailer = true;
};

Bytes MakeGif(const GifPlan& plan);

// The screens a decoder composes: transparent black at first, each frame's pixels other than
// its transparent index drawn (those past the screen left out), and before the next frame its
// disposal applied (1: kept; 3: the frame's area restored as it was before it was drawn).
std::vector<TestImage> ComposeGif(const GifPlan& plan);

}  // namespace plugin_test
