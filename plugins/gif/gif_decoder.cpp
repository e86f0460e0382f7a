// stb_image with its GIF reader only. Its internal single-frame decoder (stbi__gif_load_next)
// is reached directly: this file holds the implementation, and Debian's stb is pinned at 2.27.
#include "plugins/common/stb_setup.h"

#define STBI_ONLY_GIF
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <new>
#include <string.h>

#include "orvane/types.h"
#include "plugins/common/spliced_bytes.h"
#include "plugins/gif/gif_decoder.h"

namespace orv::plugins::gif {

namespace {

// Where the logical screen's width and height sit in the file.
constexpr size_t kScreenSizeOffset = 6;

}  // namespace

struct GifDecoder::State {
    stbi__context context;
    stbi__gif gif;
    // The file as stb reads it: its own bytes, but the canvas size in place of the screen's.
    uint8_t canvasSize[4];
    SplicedBytes source;
};

int GifDecoder::Start(const uint8_t* data, size_t size, int width, int height, bool restorePrevious) {
    Stop();
    data_ = data;
    size_ = size;
    screenBytes_ = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    restorePrevious_ = restorePrevious;
    if (size < kScreenSizeOffset + 4 || width < 1 || height < 1 || width > 0xFFFF || height > 0xFFFF)
        return FILTER_ERR_UNKNOWN_FORMAT;
    // stb's state holds its code table (32 KB): on the heap, zeroed as stb expects.
    state_ = static_cast<State*>(PluginAlloc(sizeof(State)));
    if (!state_) return FILTER_ERR_NOMEM;
    // stb refuses frames that reach past the screen; on a screen as large as the canvas they
    // fit, and the reader then shows the screen's corner of it.
    new (&state_->source) SplicedBytes();
    const uint8_t canvasSize[4] = {static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                                   static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8)};
    memcpy(state_->canvasSize, canvasSize, sizeof canvasSize);
    state_->source.Append(data_, kScreenSizeOffset);
    state_->source.Append(state_->canvasSize, sizeof canvasSize);
    state_->source.Append(data_ + kScreenSizeOffset + 4, size_ - kScreenSizeOffset - 4);
    stbi_io_callbacks callbacks = SplicedBytesCallbacks<stbi_io_callbacks>();
    stbi__start_callbacks(&state_->context, &callbacks, &state_->source);
    if (restorePrevious_) {
        older_ = static_cast<uint8_t*>(PluginAlloc(screenBytes_));
        last_ = static_cast<uint8_t*>(PluginAlloc(screenBytes_));
        if (!older_ || !last_) {
            Stop();
            return FILTER_ERR_NOMEM;
        }
    }
    return 0;
}

int GifDecoder::Next(const uint8_t** screen) {
    if (!state_) return FILTER_ERR_NOT_OPEN;
    stbi__gif& g = state_->gif;
    // The screen two frames back, for a frame disposed of by restoring what was there before.
    uint8_t* twoBack = restorePrevious_ && decoded_ >= 2 ? older_ : nullptr;
    int components = 0;
    stbi_uc* out = stbi__gif_load_next(&state_->context, &g, &components, 4, twoBack);
    if (out == reinterpret_cast<stbi_uc*>(&state_->context)) return static_cast<int>(STREAM_ERR_EOF);
    if (!out || out != g.out) return FILTER_ERR_UNKNOWN_FORMAT;
    // The screen must be the one the scan measured before anyone reads it.
    if (static_cast<size_t>(g.w) * static_cast<size_t>(g.h) * 4 != screenBytes_) return FILTER_ERR_UNKNOWN_FORMAT;
    if (restorePrevious_) {
        uint8_t* spare = older_;
        older_ = last_;
        last_ = spare;
        memcpy(last_, out, screenBytes_);
    }
    ++decoded_;
    *screen = out;
    return 0;
}

void GifDecoder::Stop() {
    if (state_) {
        STBI_FREE(state_->gif.out);
        STBI_FREE(state_->gif.background);
        STBI_FREE(state_->gif.history);
        PluginFree(state_);
        state_ = nullptr;
    }
    PluginFree(older_);
    PluginFree(last_);
    older_ = last_ = nullptr;
    decoded_ = 0;
}

}  // namespace orv::plugins::gif
