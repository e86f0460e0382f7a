// Writing BMP files: stb_image_write for 24 and 32 bits; 8-bit files with their palette are
// written here, as stb_image_write has no indexed BMP.
#include "plugins/common/stb_setup.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <string.h>

#include "orvane/types.h"
#include "plugins/bmp/bmp_codec.h"
#include "plugins/common/plugin_memory.h"

namespace orv::plugins::bmp {

namespace {

// Storing byte by byte gives little-endian order on every host and lets p be unaligned, as the
// 32-bit fields at offsets 2 and 10 are.
void Put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

}  // namespace

// Sends the headers and palette in one write, then one padded row at a time. The size fields are
// 32-bit products, so the image must have passed CheckWritable first. For 5 x 3 pixels and 256
// colours, a row takes 8 bytes, the headers 1078 and the file 1102.
int WriteIndexed(COutputFile* stream, const uint8_t* pixels, int width, int height, int pitch,
                 const LOGPALETTE* palette) {
    if (!palette || palette->palNumEntries == 0) return FILTER_ERR_BAD_ARG;
    // The cap keeps the palette inside head, which has room for 256 entries.
    const uint32_t colours = palette->palNumEntries > 256 ? 256 : palette->palNumEntries;
    const uint32_t rowBytes = (static_cast<uint32_t>(width) + 3) & ~3u;
    const uint32_t headers = 14 + 40 + 4 * colours;
    uint8_t head[14 + 40 + 4 * 256] = {};
    head[0] = 'B';
    head[1] = 'M';
    Put32(head + 2, headers + rowBytes * static_cast<uint32_t>(height));
    Put32(head + 10, headers);
    Put32(head + 14, 40);
    Put32(head + 18, static_cast<uint32_t>(width));
    Put32(head + 22, static_cast<uint32_t>(height));  // bottom-up
    Put16(head + 26, 1);
    Put16(head + 28, 8);
    Put32(head + 34, rowBytes * static_cast<uint32_t>(height));
    Put32(head + 46, colours);
    // The fourth byte of each entry keeps the zero from head's initialiser.
    for (uint32_t i = 0; i < colours; ++i) {
        const PALETTEENTRY& e = palette->palPalEntry[i];
        uint8_t* q = head + 54 + 4 * i;
        q[0] = e.peBlue;
        q[1] = e.peGreen;
        q[2] = e.peRed;
    }
    if (StreamStatus s = stream->Write(head, static_cast<int>(headers))) return static_cast<int>(s);
    PluginBlock row(rowBytes);
    if (!row) return FILTER_ERR_NOMEM;
    // The positive height in the header promises bottom-up rows, so the last row goes out first.
    // The signed offset lets a negative pitch step backwards through memory.
    for (int y = height - 1; y >= 0; --y) {
        memcpy(row.get(), pixels + static_cast<intptr_t>(y) * pitch, static_cast<size_t>(width));
        if (StreamStatus s = stream->Write(row.get(), static_cast<int>(rowBytes))) return static_cast<int>(s);
    }
    return 0;
}

// PackRows supplies top-down R, G, B (A) rows, and stb_image_write does the swap to B, G, R and
// the bottom-up order itself.
int WriteTrueColour(COutputFile* stream, const SourceImage& image) {
    const int channels = image.depth == 32 ? 4 : 3;
    uint8_t* packed = PackRows(image, channels);
    if (!packed) return FILTER_ERR_NOMEM;
    StreamSink sink = {stream, 0};
    const int written = stbi_write_bmp_to_func(WriteToSink, &sink, image.width, image.height, channels, packed);
    PluginFree(packed);
    // The encoder's callback returns nothing, so a failed stream write shows up only in the sink.
    // It is tested first to hand back the stream's own status rather than the general one below.
    if (sink.status) return sink.status;
    return written ? 0 : FILTER_ERR_NOMEM;
}

}  // namespace orv::plugins::bmp
