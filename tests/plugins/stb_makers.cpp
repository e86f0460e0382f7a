/*
 * Encodes test images into complete PNG, BMP, TGA and JPEG files held in memory. For the
 * stb_image_write formats, Channels packs the wanted channels and the library hands its output to
 * Append, which collects it in a byte vector. IndexedPng lays out its own chunks through Chunk and
 * borrows only the library's zlib compressor. The define below makes this source file the one that
 * holds the library's function bodies, so no other file linked with it may define it too.
 */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "stb_makers.h"

#include <string.h>

namespace plugin_test {

namespace {

// The library may deliver a file in several pieces, so each is added at the end. context must be
// the address of a Bytes, as the cast cannot check it.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// The result has no padding between rows, so its row step is width * channels. Grey is the red
// byte as it stands, not a weighted brightness, which lets tests predict it exactly.
std::vector<uint8_t> Channels(const TestImage& image, int channels) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        const uint8_t* p = &image.rgba[i];
        switch (channels) {
            case 1:
                out.push_back(p[0]);
                break;
            case 2:
                out.insert(out.end(), {p[0], p[3]});
                break;
            case 3:
                out.insert(out.end(), {p[0], p[1], p[2]});
                break;
            default:
                out.insert(out.end(), p, p + 4);
                break;
        }
    }
    return out;
}

// Works bit by bit: 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
// polynomial is applied without a branch. The inversions at both ends cancel between calls, so
// passing an earlier result as crc continues that checksum.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

void PutBE32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts only the data, while the checksum covers the type and the data but not the
// length. type needs at least four characters; a terminator after them is not copied.
void Chunk(Bytes& out, const char* type, const Bytes& data) {
    PutBE32(out, static_cast<uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutBE32(out, Crc32(body.data(), body.size()));
}

}  // namespace

Bytes StbPng(const TestImage& image, int channels) {
    Bytes out;
    std::vector<uint8_t> data = Channels(image, channels);
    stbi_write_png_to_func(Append, &out, image.width, image.height, channels, data.data(), image.width * channels);
    return out;
}

Bytes StbBmp(const TestImage& image, int channels) {
    Bytes out;
    std::vector<uint8_t> data = Channels(image, channels);
    stbi_write_bmp_to_func(Append, &out, image.width, image.height, channels, data.data());
    return out;
}

Bytes StbTga(const TestImage& image, int channels, bool runLength) {
    Bytes out;
    std::vector<uint8_t> data = Channels(image, channels);
    // This switch is a global of the library, so it must be set before the call; it is put back to
    // 1, the library's default, for later users.
    stbi_write_tga_with_rle = runLength ? 1 : 0;
    stbi_write_tga_to_func(Append, &out, image.width, image.height, channels, data.data());
    stbi_write_tga_with_rle = 1;
    return out;
}

Bytes StbJpeg(const TestImage& image, int quality) {
    Bytes out;
    std::vector<uint8_t> data = Channels(image, 3);
    stbi_write_jpg_to_func(Append, &out, image.width, image.height, 3, data.data(), quality);
    return out;
}

Bytes IndexedPng(const IndexedImage& image, const std::vector<uint8_t>& alphas) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBE32(header, static_cast<uint32_t>(image.width));
    PutBE32(header, static_cast<uint32_t>(image.height));
    header.insert(header.end(), {8, 3, 0, 0, 0});  // 8-bit indices, palette, no interlace
    Chunk(out, "IHDR", header);
    Chunk(out, "PLTE", Bytes(image.paletteRgb.begin(), image.paletteRgb.end()));
    // PNG wants the transparency chunk after PLTE and before the image data, so these calls must
    // keep their order.
    if (!alphas.empty()) Chunk(out, "tRNS", Bytes(alphas.begin(), alphas.end()));
    Bytes raw;
    for (int y = 0; y < image.height; ++y) {
        // Each row starts with a filter byte, so a 37x5 image gives 5 * 38 = 190 bytes to
        // compress.
        raw.push_back(0);  // no row filter
        raw.insert(raw.end(), image.indices.begin() + static_cast<ptrdiff_t>(y) * image.width,
                   image.indices.begin() + static_cast<ptrdiff_t>(y + 1) * image.width);
    }
    int packedSize = 0;
    unsigned char* packed = stbi_zlib_compress(raw.data(), static_cast<int>(raw.size()), &packedSize, 8);
    Chunk(out, "IDAT", Bytes(packed, packed + packedSize));
    // The compressor allocates the buffer and leaves it to the caller, so it is freed once Chunk
    // has copied the bytes.
    STBIW_FREE(packed);
    Chunk(out, "IEND", {});
    return out;
}

}  // namespace plugin_test
