// Files written by stb_image_write, which the readers must take: an encoder that is not ours.
#pragma once

#include "test_image.h"

namespace plugin_test {

// channels: 1 grey (the red channel), 2 grey and alpha, 3 R, G, B, 4 R, G, B, A.
Bytes StbPng(const TestImage& image, int channels);
Bytes StbBmp(const TestImage& image, int channels);
Bytes StbTga(const TestImage& image, int channels, bool runLength);
Bytes StbJpeg(const TestImage& image, int quality);

// The PNG chunk layout with our own indexed image data (stb_image_write has no palettes):
// PLTE, and tRNS when alphas is not empty (one alpha per leading palette entry).
Bytes IndexedPng(const IndexedImage& image, const std::vector<uint8_t>& alphas);

}  // namespace plugin_test
