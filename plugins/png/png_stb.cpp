// stb_image with its PNG reader only, and stb_image_write for PNG files.
#include "plugins/common/stb_setup.h"

#define STBI_ONLY_PNG
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#if !defined(__clang__)
// GCC 12 misreads stb's growable buffers.
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "orvane/types.h"
#include "plugins/png/png_codec.h"

namespace orv::plugins::png {

uint8_t* DecodePixels(const uint8_t* data, size_t size, int* width, int* height, int* channels) {
    // The final 4 makes stb expand each pixel to four bytes, while channels still receives the
    // file's own count.
    return stbi_load_from_memory(data, static_cast<int>(size), width, height, channels, 4);
}

int WritePixels(COutputFile* stream, const SourceImage& image) {
    const int channels = image.depth == 32 ? 4 : 3;
    uint8_t* packed = PackRows(image, channels);
    if (!packed) return FILTER_ERR_NOMEM;
    StreamSink sink = {stream, 0};
    // The row step is width * channels because PackRows leaves no padding between rows.
    const int written =
        stbi_write_png_to_func(WriteToSink, &sink, image.width, image.height, channels, packed, image.width * channels);
    PluginFree(packed);
    // The sink's status comes first: stb's write callback returns nothing, so stb can report
    // success although the stream failed. A zero from stb itself means that the encoder produced
    // no file, reported as lack of memory.
    if (sink.status) return sink.status;
    return written ? 0 : FILTER_ERR_NOMEM;
}

}  // namespace orv::plugins::png
