// The reading side shared by the image plug-ins' filter objects. A format supplies the decoder
// (Open, DecodeFrame, Close); this class walks the library's protocol: BeginRead reads the file
// into memory and fills the header fields, ReadFrame hands each decoded frame over in the
// output format chosen through SetOutputFormat, one line at a time through ConvertLine.
//
// Decoded frames are 8-bit palette indices (imageDepth 8) or R, G, B, A bytes. The latter go
// out as 24-bit images, or as 32-bit ones with an alpha plane when the alpha carries anything.
#pragma once

#include <stdint.h>

#include "orvane/filter_impl.h"
#include "plugins/common/stream_bytes.h"

namespace orv::plugins {

// One decoded frame, top row first: width bytes of indices or 4 x width bytes of R, G, B, A a
// row, rows rowBytes apart (0: packed), so a frame may be the corner of a larger one.
struct Raster {
    const uint8_t* pixels = nullptr;
    size_t rowBytes = 0;
    bool indexed = false;
};

// What Open learns from the file.
struct ImageInfo {
    int width = 0;
    int height = 0;
    int frames = 1;
    bool indexed = false;  // frames are palette indices into palette
    bool alpha = false;    // R, G, B, A frames whose alpha matters
    int paletteCount = 0;
    PALETTEENTRY palette[256] = {};
};

// 1 when some alpha byte of the R, G, B, A pixels is below 255.
bool AnyTranslucent(const uint8_t* rgba, int64_t pixelCount);

class RasterFilter : public CFilterImpl {
public:
    RasterFilter() = default;
    ~RasterFilter();
    RasterFilter(const RasterFilter&) = delete;
    RasterFilter& operator=(const RasterFilter&) = delete;

    int Reserved4() override { return 0; }
    int GetSaveDepths() override { return 0; }
    int ReadsImages() override { return 1; }
    int IsAnimation() override { return frameCount > 1; }
    int BeginRead(CInputFile* stream) override;
    // Animations hand out their frames in order and then report STREAM_ERR_EOF; a still image
    // is handed out again on every call.
    int ReadFrame(CInputFile* stream, void* pixels, int pitch, void* alpha, int alphaPitch) override;
    void Rewind() override { currentFrame = -1; }
    void EndRead(CInputFile* stream) override;

protected:
    // Checks the file (which stays in memory until Close) and prepares decoding. Status.
    virtual int Open(const uint8_t* data, size_t size, ImageInfo* info) = 0;
    // Decodes frame index: 0 after Open or a rewind, then each next one. The raster stays
    // valid until the next call or Close. Status.
    virtual int DecodeFrame(int index, Raster* raster) = 0;
    // Lets go of everything Open and DecodeFrame hold.
    virtual void Close() = 0;

private:
    void Reset();
    void Deliver(const Raster& raster, uint8_t* pixels, int pitch, uint8_t* alpha, int alphaPitch);

    ByteBuffer file_;
    uint8_t* line_ = nullptr;
    bool open_ = false;
};

}  // namespace orv::plugins
