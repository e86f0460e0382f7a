/*
 * Carries an image from the caller's save arguments to an encoder and the encoder's bytes on to
 * the stream. A SourceImage only borrows the caller's pixels; CheckWritable must accept it before
 * PackRows, whose size arithmetic assumes positive, bounded dimensions.
 */
#include "plugins/common/image_rows.h"

#include "orvane/types.h"
#include "plugins/common/plugin_limits.h"
#include "plugins/common/plugin_memory.h"

namespace orv::plugins {

SourceImage SourceFromSaveArguments(const void* pixels, int width, int height, int depth, int pitch,
                                    const void* alphaOrTransparent, int alphaPitch) {
    SourceImage image = {static_cast<const uint8_t*>(pixels), width, height, depth, pitch, nullptr, 0};
    if (alphaPitch != 0 && alphaOrTransparent) {
        image.alpha = static_cast<const uint8_t*>(alphaOrTransparent);
        image.alphaPitch = alphaPitch;
    }
    return image;
}

int CheckWritable(const SourceImage& image) {
    if (!image.pixels || image.width < 1 || image.height < 1) return FILTER_ERR_BAD_ARG;
    if (!DimensionsAllowed(image.width, image.height)) return FILTER_ERR_NOMEM;
    return 0;
}

uint8_t* PackRows(const SourceImage& image, int channels) {
    const size_t rowBytes = static_cast<size_t>(image.width) * static_cast<size_t>(channels);
    auto* out = static_cast<uint8_t*>(PluginAlloc(rowBytes * static_cast<size_t>(image.height)));
    if (!out) return nullptr;
    const int step = image.depth == 32 ? 4 : 3;
    for (int y = 0; y < image.height; ++y) {
        // Signed arithmetic, so a negative pitch walks up through memory from the top row.
        const uint8_t* row = image.pixels + static_cast<intptr_t>(y) * image.pitch;
        const uint8_t* alpha = image.alpha ? image.alpha + static_cast<intptr_t>(y) * image.alphaPitch : nullptr;
        uint8_t* to = out + static_cast<size_t>(y) * rowBytes;
        for (int x = 0; x < image.width; ++x, to += channels) {
            const uint8_t* p = row + x * step;
            to[0] = p[2];
            to[1] = p[1];
            to[2] = p[0];
            // The fourth byte of a 32-bit source pixel is ignored: alpha comes from the separate
            // plane or is opaque.
            if (channels == 4) to[3] = alpha ? alpha[x] : 255;
        }
    }
    return out;
}

void WriteToSink(void* sink, void* data, int size) {
    auto* s = static_cast<StreamSink*>(sink);
    // The encoder cannot be stopped midway, so after a failure the remaining chunks are dropped
    // and the first status is kept for the caller.
    if (s->status == 0 && size > 0) s->status = static_cast<int>(s->stream->Write(data, size));
}

}  // namespace orv::plugins
