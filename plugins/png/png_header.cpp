/*
 * Tells a PNG by its leading bytes and walks its chunks without inflating data or verifying a CRC.
 * ParsePngHeader starts with the same test as LooksLikePng, reads the image header in file order
 * through one ByteReader, then steps from chunk to chunk until IEND. The output is reset on entry
 * and filled along the way, so it means something only when the status is 0.
 */
#include "plugins/png/png_header.h"

#include <string.h>

#include "orvane/types.h"
#include "plugins/common/byte_reader.h"
#include "plugins/common/plugin_limits.h"

namespace orv::plugins::png {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The first letter lands in the top byte, matching what U32BE reads: "IHDR" becomes 0x49484452.
constexpr uint32_t ChunkType(const char (&name)[5]) {
    return (uint32_t(uint8_t(name[0])) << 24) | (uint32_t(uint8_t(name[1])) << 16) | (uint32_t(uint8_t(name[2])) << 8) |
           uint32_t(uint8_t(name[3]));
}

bool ValidDepth(int colourType, int depth) {
    switch (colourType) {
        case 0:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6:
            return depth == 8 || depth == 16;
        default:
            return false;
    }
}

}  // namespace

bool LooksLikePng(const uint8_t* data, size_t size) {
    return size >= sizeof kSignature && memcmp(data, kSignature, sizeof kSignature) == 0;
}

int ParsePngHeader(const uint8_t* data, size_t size, PngHeader* out) {
    *out = PngHeader();
    if (!LooksLikePng(data, size)) return FILTER_ERR_UNKNOWN_FORMAT;
    ByteReader r(data, size);
    r.Skip(sizeof kSignature);
    // The first chunk is the 13-byte image header (a CgBI chunk may come before it).
    uint32_t length = r.U32BE(), type = r.U32BE();
    if (type == ChunkType("CgBI")) {
        r.Skip(length + size_t{4});
        length = r.U32BE();
        type = r.U32BE();
    }
    if (type != ChunkType("IHDR") || length != 13) return FILTER_ERR_UNKNOWN_FORMAT;
    const uint32_t width = r.U32BE(), height = r.U32BE();
    out->bitDepth = r.U8();
    out->colourType = r.U8();
    const int compression = r.U8(), filter = r.U8(), interlace = r.U8();
    r.Skip(4);  // CRC
    // This one failed() test covers the header reads above, so none of them needs its own.
    if (r.failed() || !DimensionsAllowed(width, height) || !ValidDepth(out->colourType, out->bitDepth) ||
        compression != 0 || filter != 0 || interlace > 1)
        return FILTER_ERR_UNKNOWN_FORMAT;
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    bool imageData = false;
    for (;;) {
        length = r.U32BE();
        type = r.U32BE();
        // The extra 4 is the chunk's CRC, so even an empty chunk needs four more bytes. Each pass
        // either returns or moves forward, which ends the loop on any input.
        if (r.failed() || length > 0x7FFFFFFFu || r.remaining() < size_t{length} + 4) return FILTER_ERR_UNKNOWN_FORMAT;
        r.Skip(size_t{length} + 4);
        if (type == ChunkType("IDAT")) {
            // stb 2.27 copies an empty first IDAT into a buffer it has not allocated yet (null).
            if (!imageData && length == 0) return FILTER_ERR_UNKNOWN_FORMAT;
            imageData = true;
        }
        // Bytes after IEND are not looked at.
        if (type == ChunkType("IEND")) return imageData ? 0 : FILTER_ERR_UNKNOWN_FORMAT;
    }
}

}  // namespace orv::plugins::png
