/*
 * Turns the start of a BMP file into a checked BmpHeader that the decoders can index by without
 * repeating the tests. ParseBmpHeader checks the signature, reads the fields through a ByteReader
 * and then validates them in an order that matters: dimensions and depth before the row size, the
 * pixel offset before the room left for rows, and the palette last. LooksLikeBmp is also the quick
 * test used to recognise a stream.
 */
#include "plugins/bmp/bmp_header.h"

#include "orvane/types.h"
#include "plugins/common/byte_reader.h"
#include "plugins/common/plugin_limits.h"

namespace orv::plugins::bmp {

namespace {

constexpr size_t kFileHeaderSize = 14;

bool KnownInfoSize(uint32_t size) { return size == 12 || size == 40 || size == 56 || size == 108 || size == 124; }

bool KnownLayout(int bits, int compression, bool topDown) {
    switch (compression) {
        case kRgb:
            return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
        // Run-length files are stored bottom-up only.
        case kRle8:
            return bits == 8 && !topDown;
        case kRle4:
            return bits == 4 && !topDown;
        case kBitfields:
            return bits == 16 || bits == 32;
        default:
            return false;
    }
}

// The palette between the headers and the pixels: the declared count (all that the depth
// can address when 0), never more than 256 nor more than the bytes before the pixels hold.
bool ReadPalette(ByteReader& r, uint32_t declared, BmpHeader* out) {
    const size_t entrySize = out->infoSize == 12 ? 3 : 4;
    const size_t start = kFileHeaderSize + static_cast<size_t>(out->infoSize);
    // The shift is at most 8 here, since the caller has passed the depth through KnownLayout and
    // Indexed.
    size_t count = size_t{1} << out->bitsPerPixel;
    if (declared != 0 && declared < count) count = declared;
    // Without this test the subtraction below would wrap for pixels said to start inside the
    // headers.
    if (out->dataOffset < start) return false;
    // With a 40-byte info header and pixels at 118, (118 - 54) / 4 leaves room for 16 entries, so
    // an 8-bit file declaring 0 colours gets 16, not 256.
    const size_t room = (out->dataOffset - start) / entrySize;
    if (room < count) count = room;
    if (count == 0) return false;
    r.SeekTo(start);
    for (size_t i = 0; i < count; ++i) {
        PALETTEENTRY& e = out->palette[i];
        e.peBlue = r.U8();
        e.peGreen = r.U8();
        e.peRed = r.U8();
        e.peFlags = 0;
        if (entrySize == 4) r.U8();
    }
    out->paletteCount = static_cast<int>(count);
    return !r.failed();
}

}  // namespace

bool LooksLikeBmp(const uint8_t* data, size_t size) {
    // The size test comes first so that data[0] and data[1] exist.
    if (size < kFileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M') return false;
    ByteReader r(data, size);
    r.SeekTo(kFileHeaderSize);
    return KnownInfoSize(r.U32LE());
}

int ParseBmpHeader(const uint8_t* data, size_t size, BmpHeader* out) {
    *out = BmpHeader();
    if (!LooksLikeBmp(data, size)) return FILTER_ERR_UNKNOWN_FORMAT;
    ByteReader r(data, size);
    r.SeekTo(10);
    out->dataOffset = r.U32LE();
    out->infoSize = static_cast<int>(r.U32LE());
    // 64 bits wide so that negating a height of -2147483648 cannot overflow.
    int64_t width, height;
    int planes;
    uint32_t declaredColours = 0;
    // The 12-byte header has unsigned 16-bit dimensions, so it is never top-down, and no colour
    // count, so declaredColours stays 0.
    if (out->infoSize == 12) {
        width = r.U16LE();
        height = r.U16LE();
        planes = r.U16LE();
        out->bitsPerPixel = r.U16LE();
        out->compression = kRgb;
    } else {
        width = r.S32LE();
        height = r.S32LE();
        planes = r.U16LE();
        out->bitsPerPixel = r.U16LE();
        out->compression = static_cast<int>(r.U32LE());
        r.Skip(12);  // image size, resolution
        declaredColours = r.U32LE();
    }
    // The reader's failure flag sticks, so this one test covers all the reads above.
    if (r.failed() || planes != 1) return FILTER_ERR_UNKNOWN_FORMAT;
    out->topDown = height < 0;
    if (height < 0) height = -height;
    if (!DimensionsAllowed(width, height)) return FILTER_ERR_UNKNOWN_FORMAT;
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    if (!KnownLayout(out->bitsPerPixel, out->compression, out->topDown)) return FILTER_ERR_UNKNOWN_FORMAT;
    if (out->dataOffset >= size) return FILTER_ERR_UNKNOWN_FORMAT;
    // Rounds the row's bits up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, hence 4
    // words or 16 bytes.
    out->rowBytes = (static_cast<size_t>(width) * static_cast<size_t>(out->bitsPerPixel) + 31) / 32 * 4;
    // A file cut short is refused rather than shown with made-up rows.
    if (out->compression == kRgb || out->compression == kBitfields) {
        // Run-length data has no fixed size to compare; DecodeIndices checks its bounds code by
        // code.
        if (out->rowBytes * static_cast<size_t>(height) > size - out->dataOffset) return FILTER_ERR_UNKNOWN_FORMAT;
    }
    if (out->Indexed() && !ReadPalette(r, declaredColours, out)) return FILTER_ERR_UNKNOWN_FORMAT;
    return 0;
}

}  // namespace orv::plugins::bmp
