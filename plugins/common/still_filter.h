// Readers of formats without frames: the whole image is decoded when the header is read, so
// that the alpha flag can say whether any pixel is translucent.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "plugins/common/raster_filter.h"

namespace orv::plugins {

class StillFilter : public RasterFilter {
public:
    ~StillFilter();

protected:
    // Decodes the file into *pixels (PluginAlloc): indices with info->palette, or R, G, B, A.
    // Fills info. Status.
    virtual int Decode(const uint8_t* data, size_t size, ImageInfo* info, uint8_t** pixels) = 0;

private:
    int Open(const uint8_t* data, size_t size, ImageInfo* info) override;
    int DecodeFrame(int index, Raster* raster) override;
    void Close() override;

    uint8_t* pixels_ = nullptr;
    bool indexed_ = false;
};

// Takes over what stb_image decoded with 4 requested channels (rgba may be null: it failed):
// checks it against the size the header promised, and sets info's size and alpha flag from the
// file's channel count and the pixels. Frees rgba on failure. Status.
int AdoptDecodedPixels(uint8_t* rgba, int width, int height, int channels, int expectedWidth, int expectedHeight,
                       ImageInfo* info, uint8_t** pixels);

}  // namespace orv::plugins
