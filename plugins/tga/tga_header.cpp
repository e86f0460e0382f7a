#include "plugins/tga/tga_header.h"

#include "orvane/types.h"
#include "plugins/common/byte_reader.h"
#include "plugins/common/plugin_limits.h"

namespace orv::plugins::tga {

namespace {

struct Fields {
    int idLength, mapType, imageType, mapFirst, mapLength, mapBits, width, height, bits, descriptor;
};

// The reads follow the file's layout and must keep this order. They take exactly 18 bytes, so
// callers check the size against kHeaderSize first.
Fields ReadFields(const uint8_t* data, size_t size) {
    ByteReader r(data, size);
    Fields f;
    f.idLength = r.U8();
    f.mapType = r.U8();
    f.imageType = r.U8();
    f.mapFirst = r.U16LE();
    f.mapLength = r.U16LE();
    f.mapBits = r.U8();
    r.Skip(4);  // origin
    f.width = r.U16LE();
    f.height = r.U16LE();
    f.bits = r.U8();
    f.descriptor = r.U8();
    return f;
}

bool KnownBits(int bits) { return bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32; }

bool Plausible(const Fields& f) {
    if (f.width < 1 || f.height < 1) return false;
    // A map is accepted only with the colour-mapped types, so a true-colour file that also carries
    // a palette is refused.
    if (f.mapType == 1) {
        // Colour-mapped: 8- or 16-bit indices into a map of known entry size.
        return (f.imageType == 1 || f.imageType == 9) && f.mapLength >= 1 && KnownBits(f.mapBits) &&
               (f.bits == 8 || f.bits == 16);
    }
    if (f.mapType != 0) return false;
    switch (f.imageType) {
        case 2:
        case 10:
            return f.bits == 15 || f.bits == 16 || f.bits == 24 || f.bits == 32;
        case 3:
        case 11:
            return f.bits == 8 || f.bits == 16;
        default:
            return false;
    }
}

}  // namespace

bool LooksLikeTga(const uint8_t* data, size_t size) { return size >= kHeaderSize && Plausible(ReadFields(data, size)); }

int ParseTgaHeader(const uint8_t* data, size_t size, TgaHeader* out) {
    *out = TgaHeader();
    if (!LooksLikeTga(data, size)) return FILTER_ERR_UNKNOWN_FORMAT;
    const Fields f = ReadFields(data, size);
    if (!DimensionsAllowed(f.width, f.height)) return FILTER_ERR_UNKNOWN_FORMAT;
    // The map's first entry is the pixel value it stands for, not a count of entries stored.
    const int entryBytes = f.mapType == 1 ? (f.mapBits + 7) / 8 : 0;
    const uint64_t map = uint64_t(f.mapLength) * entryBytes;
    const uint64_t pixels = uint64_t(f.width) * uint64_t(f.height), pixelBytes = (f.bits + 7) / 8;
    // Run-length packets hold at most 128 pixels each, and nothing can skip pixels, so a
    // run-length file has a least size too.
    const uint64_t body = f.imageType < 8 ? pixels * pixelBytes : (pixels + 127) / 128 * (1 + pixelBytes);
    if (kHeaderSize + f.idLength + map + body > size) return FILTER_ERR_UNKNOWN_FORMAT;
    out->width = f.width;
    out->height = f.height;
    out->imageType = f.imageType;
    out->bitsPerPixel = f.bits;
    out->alphaBits = f.descriptor & 0x0F;
    out->idLength = f.idLength;
    if (f.mapType == 1) {
        out->mapFirst = f.mapFirst;
        out->mapLength = f.mapLength;
        out->mapEntryBytes = entryBytes;
    }
    return 0;
}

}  // namespace orv::plugins::tga
