/*
 * Walks a GIF's block structure without decompressing any pixels, so that frame count, canvas and
 * needed features are known before decoding. ScanGif checks the signature and screen header, then
 * loops over the blocks, with TableBytes sizing the colour tables to step over and SkipSubBlocks
 * passing the data chains. Damage or an early end stops the loop but keeps the frames already
 * counted, whereas a disallowed value refuses the whole file.
 */
#include "plugins/gif/gif_scan.h"

#include <string.h>

#include "orvane/types.h"
#include "plugins/common/byte_reader.h"
#include "plugins/common/plugin_limits.h"

namespace orv::plugins::gif {

namespace {

enum : uint8_t { kExtension = 0x21, kImage = 0x2C, kTrailer = 0x3B, kGraphicControl = 0xF9 };

// Past a chain of data sub-blocks and its empty terminator; false when the data ends first.
bool SkipSubBlocks(ByteReader& r) {
    for (;;) {
        const uint8_t length = r.U8();
        if (r.failed()) return false;
        if (length == 0) return true;
        r.Skip(length);
        if (r.failed()) return false;
    }
}

// Bit 7 says a table is present and the low three bits give its size: flags 0x87 means 2 << 7 =
// 256 entries of three bytes, 768 in all.
int TableBytes(uint8_t flags) { return (flags & 0x80) ? 3 * (2 << (flags & 7)) : 0; }

}  // namespace

bool LooksLikeGif(const uint8_t* data, size_t size) {
    return size >= 6 && (memcmp(data, "GIF87a", 6) == 0 || memcmp(data, "GIF89a", 6) == 0);
}

int ScanGif(const uint8_t* data, size_t size, GifLayout* out) {
    *out = GifLayout();
    if (!LooksLikeGif(data, size)) return FILTER_ERR_UNKNOWN_FORMAT;
    ByteReader r(data, size);
    r.Skip(6);
    out->width = r.U16LE();
    out->height = r.U16LE();
    const uint8_t screenFlags = r.U8();
    r.Skip(2);  // background index, aspect
    r.Skip(static_cast<size_t>(TableBytes(screenFlags)));
    if (r.failed() || !DimensionsAllowed(out->width, out->height, kMaxGifScreenPixels))
        return FILTER_ERR_UNKNOWN_FORMAT;
    out->canvasWidth = out->width;
    out->canvasHeight = out->height;
    const bool globalTable = (screenFlags & 0x80) != 0;
    bool damaged = false;
    while (!damaged && !r.AtEnd()) {
        const uint8_t block = r.U8();
        if (block == kTrailer) break;
        if (block == kExtension) {
            const uint8_t label = r.U8();
            if (label == kGraphicControl) {
                // stb reads exactly four bytes of control data.
                const uint8_t length = r.U8();
                const uint8_t flags = r.U8();
                r.Skip(3);  // delay, transparent index
                if (r.failed()) break;
                if (length != 4) return FILTER_ERR_UNKNOWN_FORMAT;
                // Flags 0x0D, for example, have bit 0 set and (0x0D >> 2) & 7 equal to 3, so both
                // features are noted.
                if (flags & 1) out->transparency = true;
                if (((flags >> 2) & 7) == 3) out->restorePrevious = true;
            }
            // After a graphic control only what follows its four data bytes is left, normally the
            // terminator; for other labels the whole chain is still unread.
            damaged = !SkipSubBlocks(r);
            continue;
        }
        if (block != kImage) {
            damaged = true;
            continue;
        }
        const int x = r.U16LE(), y = r.U16LE(), w = r.U16LE(), h = r.U16LE();
        const uint8_t flags = r.U8();
        if (r.failed()) break;
        if (w < 1 || h < 1) return FILTER_ERR_UNKNOWN_FORMAT;
        if (!(flags & 0x80) && !globalTable) return FILTER_ERR_UNKNOWN_FORMAT;
        r.Skip(static_cast<size_t>(TableBytes(flags)));
        const uint8_t codeSize = r.U8();
        if (r.failed()) break;
        if (codeSize < 2 || codeSize > 8) return FILTER_ERR_UNKNOWN_FORMAT;
        // An image cut short leaves the loop before it is counted or widens the canvas.
        if (!SkipSubBlocks(r)) break;
        // Clipped to the screen, a frame may leave part of it undrawn.
        if (x > 0 || y > 0 || x + w < out->width || y + h < out->height) out->partialFrames = true;
        // A frame at x = 90 and 20 wide on a 100-wide screen makes the canvas 110 wide.
        if (x + w > out->canvasWidth) out->canvasWidth = x + w;
        if (y + h > out->canvasHeight) out->canvasHeight = y + h;
        if (++out->frames > kMaxGifFrames) return FILTER_ERR_UNKNOWN_FORMAT;
    }
    // The canvas may have outgrown the screen size that passed earlier, so the bounds are tested
    // again.
    if (out->frames == 0 || !DimensionsAllowed(out->canvasWidth, out->canvasHeight, kMaxGifScreenPixels))
        return FILTER_ERR_UNKNOWN_FORMAT;
    const int64_t canvas = int64_t{out->canvasWidth} * out->canvasHeight;
    return out->frames * canvas > kMaxGifFramePixels ? FILTER_ERR_UNKNOWN_FORMAT : 0;
}

}  // namespace orv::plugins::gif
