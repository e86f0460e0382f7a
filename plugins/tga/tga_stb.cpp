// stb_image with its TGA reader only.
#include "plugins/common/stb_setup.h"

#define STBI_ONLY_TGA
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "plugins/common/spliced_bytes.h"
#include "plugins/tga/tga_codec.h"

namespace orv::plugins::tga {

uint8_t* DecodePixels(const uint8_t* data, size_t size, const TgaHeader& header, int* width, int* height,
                      int* channels) {
    if (header.mapFirst == 0) return stbi_load_from_memory(data, static_cast<int>(size), width, height, channels, 4);
    // stb takes a map's first entry for bytes to skip, and pixel values for places in the
    // stored map. Shown a map that starts at 0, with zeros for the entries the file leaves out,
    // it finds every colour at its pixel value. Values past what the indices can reach are
    // left out, so the padded map stays within the 16-bit length field.
    const int reachable = header.bitsPerPixel == 8 ? 256 : 0xFFFF;
    const int length = header.mapFirst + header.mapLength < reachable ? header.mapFirst + header.mapLength : reachable;
    const int zeros = header.mapFirst < length ? header.mapFirst : length;
    const int kept = length - zeros;
    uint8_t patched[kHeaderSize];
    memcpy(patched, data, kHeaderSize);
    patched[3] = patched[4] = 0;
    patched[5] = static_cast<uint8_t>(length);
    patched[6] = static_cast<uint8_t>(length >> 8);
    const size_t map = kHeaderSize + static_cast<size_t>(header.idLength);
    const size_t entry = static_cast<size_t>(header.mapEntryBytes);
    const size_t pixels = map + static_cast<size_t>(header.mapLength) * entry;
    if (pixels > size) return nullptr;
    SplicedBytes source;
    source.Append(patched, sizeof patched);
    source.Append(data + kHeaderSize, static_cast<size_t>(header.idLength));
    source.Append(nullptr, static_cast<size_t>(zeros) * entry);
    source.Append(data + map, static_cast<size_t>(kept) * entry);
    source.Append(data + pixels, size - pixels);
    const stbi_io_callbacks callbacks = SplicedBytesCallbacks<stbi_io_callbacks>();
    return stbi_load_from_callbacks(&callbacks, &source, width, height, channels, 4);
}

}  // namespace orv::plugins::tga
