#include "plugins/jpeg/jpeg_header.h"

#include "orvane/types.h"
#include "plugins/common/byte_reader.h"
#include "plugins/common/plugin_limits.h"

namespace orv::plugins::jpeg {

namespace {

enum : uint8_t {
    kSOF0 = 0xC0,  // baseline
    kSOF1 = 0xC1,  // extended sequential
    kSOF2 = 0xC2,  // progressive
    kDHT = 0xC4,
    kJPG = 0xC8,
    kDAC = 0xCC,
    kRST0 = 0xD0,
    kRST7 = 0xD7,
    kSOI = 0xD8,
    kEOI = 0xD9,
    kSOS = 0xDA,
    kTEM = 0x01,
};

// The Huffman tables of a DHT segment (its bytes after the length): stb_image 2.27 does not
// check that a table's code counts add up to at most 256, and writes past its tables when
// they do.
bool ValidHuffmanTables(ByteReader r) {
    while (!r.AtEnd()) {
        const uint8_t kind = r.U8();
        if ((kind >> 4) > 1 || (kind & 15) > 3) return false;
        size_t codes = 0;
        for (int i = 0; i < 16; ++i) codes += r.U8();
        if (r.failed() || codes > 256) return false;
        r.Skip(codes);
        if (r.failed()) return false;
    }
    return true;
}

bool IsFrameMarker(uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != kDHT && m != kJPG && m != kDAC; }

// Past the entropy-coded data of a scan: to the next marker that is not a stuffed zero, a
// restart or fill. Returns the marker, or 0 at the end of the data.
uint8_t SkipEntropyData(ByteReader& r) {
    while (!r.AtEnd()) {
        if (r.U8() != 0xFF) continue;
        uint8_t m = r.U8();
        while (m == 0xFF && !r.AtEnd()) m = r.U8();
        if (m != 0 && !(m >= kRST0 && m <= kRST7) && m != 0xFF) return m;
    }
    return 0;
}

}  // namespace

bool LooksLikeJpeg(const uint8_t* data, size_t size) {
    return size >= 3 && data[0] == 0xFF && data[1] == kSOI && data[2] == 0xFF;
}

int ParseJpegHeader(const uint8_t* data, size_t size, JpegHeader* out) {
    *out = JpegHeader();
    if (!LooksLikeJpeg(data, size)) return FILTER_ERR_UNKNOWN_FORMAT;
    ByteReader r(data, size);
    r.Skip(2);
    bool frame = false;
    uint8_t marker = 0;
    for (;;) {
        if (marker == 0) {
            // Markers may be padded with any number of 0xFF bytes.
            if (r.U8() != 0xFF) break;
            do marker = r.U8();
            while (marker == 0xFF && !r.failed());
            if (r.failed()) break;
        }
        if (marker == kEOI) break;
        if (marker == kTEM || (marker >= kRST0 && marker <= kRST7)) {
            marker = 0;
            continue;
        }
        const size_t start = r.position();
        const uint16_t length = r.U16BE();
        if (r.failed() || length < 2) break;
        if (IsFrameMarker(marker)) {
            if (frame) return FILTER_ERR_UNKNOWN_FORMAT;  // one frame per file
            if (marker != kSOF0 && marker != kSOF1 && marker != kSOF2) return FILTER_ERR_UNKNOWN_FORMAT;
            const int precision = r.U8();
            out->height = r.U16BE();
            out->width = r.U16BE();
            out->components = r.U8();
            if (r.failed() || precision != 8 || !DimensionsAllowed(out->width, out->height) ||
                (out->components != 1 && out->components != 3 && out->components != 4))
                return FILTER_ERR_UNKNOWN_FORMAT;
            out->progressive = marker == kSOF2;
            frame = true;
        }
        if (marker == kDHT && (start + length > size || !ValidHuffmanTables(ByteReader(data + start + 2, length - 2))))
            return FILTER_ERR_UNKNOWN_FORMAT;
        r.SeekTo(start + length);
        if (r.failed()) break;
        if (marker == kSOS) {
            if (!frame) return FILTER_ERR_UNKNOWN_FORMAT;
            ++out->scans;
            if (int64_t{out->scans} * out->width * out->height > kMaxJpegScanPixels) return FILTER_ERR_UNKNOWN_FORMAT;
            marker = SkipEntropyData(r);
            if (marker == 0) break;
            continue;
        }
        marker = 0;
    }
    return frame && out->scans > 0 ? 0 : FILTER_ERR_UNKNOWN_FORMAT;
}

}  // namespace orv::plugins::jpeg
