// The "PNG " filter: reads every PNG through stb_image (palettes expanded, so an indexed file
// arrives as a 24- or 32-bit image; 16-bit channels narrowed to 8), and writes 24- and 32-bit
// files.
#include "orvane/types.h"
#include "plugins/common/owned_filter.h"
#include "plugins/common/still_filter.h"
#include "plugins/common/stream_bytes.h"
#include "plugins/png/png_codec.h"
#include "plugins/png/png_header.h"

namespace orv::plugins::png {

namespace {

class PngFilter : public StillFilter {
public:
    int GetID() override { return kFilterID; }
    int CanRead(CInputFile* stream) override { return Recognise(stream); }
    int WritesImages() override { return 1; }
    // These flags have to agree with the depth test in SaveImage, which refuses anything but 24
    // and 32.
    int GetSaveDepths() override { return FILTER_SAVE_24 | FILTER_SAVE_32; }

    // The refusals run before WritePixels touches the stream, so a bad depth or an unwritable
    // image leaves no partial file. The palette is ignored because both accepted depths carry
    // their colours in the pixels.
    int SaveImage(COutputFile* stream, const void* pixels, int w, int h, int depth, int pitch,
                  const LOGPALETTE* /*palette*/, const void* alphaOrTransparent, int alphaPitch) override {
        if (!stream) return FILTER_ERR_NOT_OPEN;
        if (depth != 24 && depth != 32) return FILTER_ERR_DEPTH;
        SourceImage image = SourceFromSaveArguments(pixels, w, h, depth, pitch, alphaOrTransparent, alphaPitch);
        if (int status = CheckWritable(image)) return status;
        return WritePixels(stream, image);
    }

protected:
    // The header is checked first, so a damaged chunk structure or an oversized image never
    // reaches stb. The header's size then goes to AdoptDecodedPixels beside the decoded one.
    int Decode(const uint8_t* data, size_t size, ImageInfo* info, uint8_t** pixels) override {
        PngHeader header;
        if (int status = ParsePngHeader(data, size, &header)) return status;
        int w = 0, h = 0, channels = 0;
        uint8_t* rgba = DecodePixels(data, size, &w, &h, &channels);
        return AdoptDecodedPixels(rgba, w, h, channels, header.width, header.height, info, pixels);
    }
};

}  // namespace

CFilterImpl* NewFilter() { return Owned<PngFilter>::New(); }

int Recognise(CInputFile* stream) {
    uint8_t head[8];
    // The peeked count is passed as the size, so a stream of five bytes fails the length test
    // before the unfilled rest of head is compared.
    return LooksLikePng(head, static_cast<size_t>(PeekBytes(stream, head, sizeof head))) ? 1 : 0;
}

}  // namespace orv::plugins::png
