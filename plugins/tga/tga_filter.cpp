// The "TGA " filter: reads colour-mapped, true-colour and grey TGA files, plain or run-length
// coded, through stb_image.
#include "plugins/common/owned_filter.h"
#include "plugins/common/still_filter.h"
#include "plugins/common/stream_bytes.h"
#include "plugins/tga/tga_codec.h"
#include "plugins/tga/tga_header.h"

namespace orv::plugins::tga {

namespace {

class TgaFilter : public StillFilter {
public:
    int GetID() override { return kFilterID; }
    int CanRead(CInputFile* stream) override { return Recognise(stream); }

protected:
    int Decode(const uint8_t* data, size_t size, ImageInfo* info, uint8_t** pixels) override {
        TgaHeader header;
        if (int status = ParseTgaHeader(data, size, &header)) return status;
        int w = 0, h = 0, channels = 0;
        uint8_t* rgba = DecodePixels(data, size, header, &w, &h, &channels);
        int status = AdoptDecodedPixels(rgba, w, h, channels, header.width, header.height, info, pixels);
        // Many writers leave the fourth byte unused and say so with zero attribute bits.
        if (header.alphaBits == 0) info->alpha = false;
        return status;
    }
};

}  // namespace

CFilterImpl* NewFilter() { return Owned<TgaFilter>::New(); }

int Recognise(CInputFile* stream) {
    uint8_t head[kHeaderSize];
    return LooksLikeTga(head, static_cast<size_t>(PeekBytes(stream, head, sizeof head))) ? 1 : 0;
}

}  // namespace orv::plugins::tga
