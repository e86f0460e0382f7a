// The "BMP " filter: reads every common BMP (the palettized ones as 8-bit images with their
// palette, the others through stb_image), and writes 8-, 24- and 32-bit files. It is the
// library's default writer.
#include "orvane/types.h"
#include "plugins/bmp/bmp_codec.h"
#include "plugins/bmp/bmp_header.h"
#include "plugins/bmp/bmp_indices.h"
#include "plugins/common/owned_filter.h"
#include "plugins/common/plugin_memory.h"
#include "plugins/common/still_filter.h"
#include "plugins/common/stream_bytes.h"

#include <string.h>

namespace orv::plugins::bmp {

namespace {

// Joins the header parser, the index decoder and the stb_image codecs into one filter. Decoding
// branches on the header's depth, saving on the depth the caller asks for.
class BmpFilter : public StillFilter {
public:
    int GetID() override { return FILTER_ID_BMP; }
    int CanRead(CInputFile* stream) override { return Recognise(stream); }
    int WritesImages() override { return 1; }
    int GetSaveDepths() override { return FILTER_SAVE_8 | FILTER_SAVE_24 | FILTER_SAVE_32; }

    int SaveImage(COutputFile* stream, const void* pixels, int w, int h, int depth, int pitch,
                  const LOGPALETTE* palette, const void* alphaOrTransparent, int alphaPitch) override {
        if (!stream) return FILTER_ERR_NOT_OPEN;
        if (depth != 8 && depth != 24 && depth != 32) return FILTER_ERR_DEPTH;
        SourceImage image = SourceFromSaveArguments(pixels, w, h, depth, pitch, alphaOrTransparent, alphaPitch);
        // Has to come before both writers: they compute row and file sizes without checks of their
        // own and rely on positive, bounded dimensions.
        if (int status = CheckWritable(image)) return status;
        if (depth == 8) return WriteIndexed(stream, image.pixels, w, h, pitch, palette);
        return WriteTrueColour(stream, image);
    }

protected:
    // Parses the header before either decoder runs, so bad dimensions or missing pixel data are
    // refused before any pixel buffer is allocated. On success of the indexed path, *pixels
    // receives the PluginAlloc block.
    int Decode(const uint8_t* data, size_t size, ImageInfo* info, uint8_t** pixels) override {
        BmpHeader header;
        if (int status = ParseBmpHeader(data, size, &header)) return status;
        // Above 8 bits a pixel, stb_image reads the file again from its first byte. The header's
        // dimensions go along with the decoded ones to AdoptDecodedPixels.
        if (!header.Indexed()) {
            int w = 0, h = 0, channels = 0;
            uint8_t* rgba = DecodeTrueColour(data, size, &w, &h, &channels);
            return AdoptDecodedPixels(rgba, w, h, channels, header.width, header.height, info, pixels);
        }
        // One byte a pixel, whatever the file's depth. DecodeIndices needs the block zeroed, which
        // PluginAlloc does, because run-length files may skip pixels.
        auto* indices = static_cast<uint8_t*>(PluginAlloc(static_cast<size_t>(header.width) * header.height));
        if (!indices) return FILTER_ERR_NOMEM;
        // A failed decode frees the block here and leaves info and *pixels untouched.
        if (int status = DecodeIndices(data, size, header, indices)) {
            PluginFree(indices);
            return status;
        }
        info->width = header.width;
        info->height = header.height;
        info->indexed = true;
        info->paletteCount = header.paletteCount;
        // Copies all 256 entries; those from paletteCount on are zero, as ParseBmpHeader starts
        // from a fresh BmpHeader.
        memcpy(info->palette, header.palette, sizeof header.palette);
        *pixels = indices;
        return 0;
    }
};

}  // namespace

CFilterImpl* NewFilter() { return Owned<BmpFilter>::New(); }

// 18 bytes are the 14-byte file header and the 4-byte info header size, the least LooksLikeBmp
// accepts. A shorter stream is therefore not recognised.
int Recognise(CInputFile* stream) {
    uint8_t head[18];
    return LooksLikeBmp(head, static_cast<size_t>(PeekBytes(stream, head, sizeof head))) ? 1 : 0;
}

}  // namespace orv::plugins::bmp
