// A tiny image format of the tests' own, read and written by a CFilterImpl filter: every depth
// the library knows, an optional alpha plane and transparent colour, a palette, and animation
// frames that record the arguments the library forwarded to the filter.
//
// File: a Header, then frameCount frames. A frame is a FrameHeader, height rows of pixels in the
// file's depth (unpadded, top row first), and height rows of width alpha bytes when the header
// has kFlagAlpha.
#pragma once

#include <stdint.h>

#include "orvane/filter_impl.h"

namespace tiny {

constexpr uint32_t kMagic = 0x5456524F;  // "ORVT"
constexpr uint32_t kFlagAlpha = 1;
constexpr uint32_t kFlagTransparent = 2;
constexpr int kMaxSide = 4096;
constexpr int kMaxFrames = 1024;

#pragma pack(push, 4)
struct Header {
    uint32_t magic;
    int32_t writerID;  // the ID of the filter that wrote the file
    int32_t width;
    int32_t height;
    int32_t depth;  // 8, 15, 16, 24 or 32
    int32_t frameCount;
    uint32_t flags;
    uint32_t transparent;
    int32_t saveArgs[6];  // BeginSave's a-f
    int32_t finishValue;  // EndSave's value
    int32_t paletteCount;
    PALETTEENTRY palette[256];
};

struct FrameHeader {
    int32_t args[6];          // WriteFrame's a-f (a is a palette pointer for 8-bit first frames)
    uint32_t previousDigest;  // Digest of the previous frame the library handed over; 0 for none
};
#pragma pack(pop)

static_assert(sizeof(Header) == 4 * 16 + 1024, "header layout");
static_assert(sizeof(FrameHeader) == 28, "frame header layout");

// The filter's ID and the depths it writes.
struct Config {
    int id;
    int saveDepths;
};

inline int BytesPerPixel(int depth) { return (depth + 1) / 8; }

// FNV-1a over height rows of width pixels of the given depth.
uint32_t Digest(const void* pixels, int width, int height, int pitch, int depth);

// A new filter object, or null.
CFilterImpl* NewFilter(const Config& config);
// 1 when the stream starts with the magic; the position is left where the read ended.
int CanRead(CInputFile* stream);

}  // namespace tiny
