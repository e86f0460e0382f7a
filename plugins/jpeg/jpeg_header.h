// The marker structure of a JPEG file, walked before anything is decoded.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace orv::plugins::jpeg {

struct JpegHeader {
    int width = 0;
    int height = 0;
    int components = 0;
    bool progressive = false;
    int scans = 0;
};

// 1 when the bytes start with a JPEG start-of-image marker.
bool LooksLikeJpeg(const uint8_t* data, size_t size);

// Finds the frame header (baseline, extended or progressive Huffman coding: the kinds stb_image
// decodes), checks its size against the plug-ins' bounds, checks every Huffman table, and
// counts the scans, whose number times the pixels is bounded too (each one walks the whole
// image). Data that ends early is left to the decoder, which fills what is missing. Status.
int ParseJpegHeader(const uint8_t* data, size_t size, JpegHeader* out);

}  // namespace orv::plugins::jpeg
