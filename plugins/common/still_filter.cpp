/*
 * Keeps one decoded image in pixels_ from Open to Close; DecodeFrame merely lends out that
 * pointer, so repeated reads cost no decoding.
 */
#include "plugins/common/still_filter.h"

#include "orvane/types.h"
#include "plugins/common/plugin_memory.h"

namespace orv::plugins {

// By the time the base destructor runs, this class's Close is out of reach, so the pixels are
// freed here.
StillFilter::~StillFilter() { Close(); }

int StillFilter::Open(const uint8_t* data, size_t size, ImageInfo* info) {
    Close();
    int status = Decode(data, size, info, &pixels_);
    if (status == 0 && !pixels_) status = FILTER_ERR_UNKNOWN_FORMAT;
    indexed_ = info->indexed;
    return status;
}

int StillFilter::DecodeFrame(int index, Raster* raster) {
    if (index != 0 || !pixels_) return FILTER_ERR_UNKNOWN_FORMAT;
    raster->pixels = pixels_;
    raster->indexed = indexed_;
    return 0;
}

void StillFilter::Close() {
    PluginFree(pixels_);
    pixels_ = nullptr;
}

int AdoptDecodedPixels(uint8_t* rgba, int width, int height, int channels, int expectedWidth, int expectedHeight,
                       ImageInfo* info, uint8_t** pixels) {
    if (!rgba) return FILTER_ERR_UNKNOWN_FORMAT;
    // From here rgba is owned: it is either freed or passed on through pixels.
    if (width != expectedWidth || height != expectedHeight) {
        PluginFree(rgba);
        return FILTER_ERR_UNKNOWN_FORMAT;
    }
    info->width = width;
    info->height = height;
    info->indexed = false;
    // Files with 1 or 3 channels have no alpha, so their pixels are not searched.
    info->alpha = (channels == 2 || channels == 4) && AnyTranslucent(rgba, int64_t{width} * height);
    *pixels = rgba;
    return 0;
}

}  // namespace orv::plugins
