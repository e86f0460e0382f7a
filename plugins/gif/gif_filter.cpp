// The "GIF " filter: reads GIF images and animations, each frame composed onto the logical
// screen as stb_image composes it (R, G, B, A; transparent where nothing was drawn yet).
#include "plugins/common/owned_filter.h"
#include "plugins/common/raster_filter.h"
#include "plugins/common/stream_bytes.h"
#include "plugins/gif/gif_codec.h"
#include "plugins/gif/gif_decoder.h"
#include "plugins/gif/gif_scan.h"

namespace orv::plugins::gif {

namespace {

class GifFilter : public RasterFilter {
public:
    ~GifFilter() { decoder_.Stop(); }

    int GetID() override { return kFilterID; }
    int CanRead(CInputFile* stream) override { return Recognise(stream); }
    int ReadsAnimations() override { return 1; }

protected:
    int Open(const uint8_t* data, size_t size, ImageInfo* info) override {
        if (int status = ScanGif(data, size, &layout_)) return status;
        data_ = data;
        size_ = size;
        info->width = layout_.width;
        info->height = layout_.height;
        info->frames = layout_.frames;
        // Transparent indices, and screen the first frames leave undrawn, read as alpha 0.
        info->alpha = layout_.transparency || layout_.partialFrames;
        return decoder_.Start(data_, size_, layout_.canvasWidth, layout_.canvasHeight, layout_.restorePrevious);
    }

    int DecodeFrame(int index, Raster* raster) override {
        // Each frame is composed over the ones before, so a step back starts over from the first.
        if (index < decoder_.decoded()) {
            if (int status =
                    decoder_.Start(data_, size_, layout_.canvasWidth, layout_.canvasHeight, layout_.restorePrevious))
                return status;
        }
        const uint8_t* screen = nullptr;
        while (decoder_.decoded() <= index) {
            if (int status = decoder_.Next(&screen)) return status;
        }
        // The screen is the canvas's top-left corner: frames are clipped to it.
        raster->pixels = screen;
        raster->rowBytes = static_cast<size_t>(layout_.canvasWidth) * 4;
        raster->indexed = false;
        return 0;
    }

    void Close() override { decoder_.Stop(); }

private:
    GifLayout layout_;
    GifDecoder decoder_;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace

CFilterImpl* NewFilter() { return Owned<GifFilter>::New(); }

int Recognise(CInputFile* stream) {
    uint8_t head[6];
    return LooksLikeGif(head, static_cast<size_t>(PeekBytes(stream, head, sizeof head))) ? 1 : 0;
}

}  // namespace orv::plugins::gif
