// GIF frames one at a time: stb_image's single-frame decoder, driven here with the screen
// copies it needs, instead of stb's animation loader (see gif_scan.h).
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace orv::plugins::gif {

class GifDecoder {
public:
    GifDecoder() = default;
    ~GifDecoder() { Stop(); }
    GifDecoder(const GifDecoder&) = delete;
    GifDecoder& operator=(const GifDecoder&) = delete;

    // Prepares to decode data (which must outlive the decoder) from its first frame on a
    // width x height canvas (GifLayout's); the file must have passed ScanGif. restorePrevious
    // keeps the two screen copies that frames disposed of by restoring need. Status.
    int Start(const uint8_t* data, size_t size, int width, int height, bool restorePrevious);
    // Decodes the next frame; *screen receives the composed width x height R, G, B, A canvas,
    // valid until the next call. Status (STREAM_ERR_EOF after the last frame).
    int Next(const uint8_t** screen);
    // Frames decoded since Start.
    int decoded() const { return decoded_; }
    void Stop();

private:
    struct State;
    State* state_ = nullptr;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    int decoded_ = 0;
    size_t screenBytes_ = 0;
    bool restorePrevious_ = false;
    uint8_t* older_ = nullptr;  // the screen two frames back
    uint8_t* last_ = nullptr;   // the screen of the frame before
};

}  // namespace orv::plugins::gif
