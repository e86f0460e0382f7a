// The "JPEG" filter: reads baseline and progressive JPEG files through stb_image, as 24-bit
// images (grey ones expanded).
#include "plugins/common/owned_filter.h"
#include "plugins/common/still_filter.h"
#include "plugins/common/stream_bytes.h"
#include "plugins/jpeg/jpeg_codec.h"
#include "plugins/jpeg/jpeg_header.h"

namespace orv::plugins::jpeg {

namespace {

class JpegFilter : public StillFilter {
public:
    int GetID() override { return kFilterID; }
    int CanRead(CInputFile* stream) override { return Recognise(stream); }

protected:
    int Decode(const uint8_t* data, size_t size, ImageInfo* info, uint8_t** pixels) override {
        JpegHeader header;
        // Runs before stb_image sees the data: dimensions, scan work and Huffman tables are
        // checked here, and a refusal costs no pixel allocation.
        if (int status = ParseJpegHeader(data, size, &header)) return status;
        int w = 0, h = 0, channels = 0;
        uint8_t* rgba = DecodePixels(data, size, &w, &h, &channels);
        // A null rgba is passed on as it is and becomes the failure status; otherwise the decoded
        // size must equal the parsed header's.
        return AdoptDecodedPixels(rgba, w, h, channels, header.width, header.height, info, pixels);
    }
};

}  // namespace

CFilterImpl* NewFilter() { return Owned<JpegFilter>::New(); }

int Recognise(CInputFile* stream) {
    // Two marker bytes plus the 0xFF opening the next marker; a shorter stream yields a smaller
    // count and is not recognised.
    uint8_t head[3];
    return LooksLikeJpeg(head, static_cast<size_t>(PeekBytes(stream, head, sizeof head))) ? 1 : 0;
}

}  // namespace orv::plugins::jpeg
