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
#include "plugins/gif/gif_decoder.h"

namespace orv::plugins::gif {

struct GifDecoder::State {
    stbi__context context;
    stbi__gif gif;
};

int GifDecoder::Start(const uint8_t* data, size_t size, int width, int height, bool restorePrevious) {
    Stop();
    data_ = data;
    size_ = size;
    screenBytes_ = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    restorePrevious_ = restorePrevious;
    // stb's state holds its code table (32 KB): on the heap, zeroed as stb expects.
    state_ = static_cast<State*>(PluginAlloc(sizeof(State)));
    if (!state_) return FILTER_ERR_NOMEM;
    stbi__start_mem(&state_->context, data_, static_cast<int>(size_));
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
