/*
 * Takes an image from a stream to the caller's buffers around a format's decoder. BeginRead loads
 * the stream into file_, lets Open describe it, then sets up the header fields, palette and line
 * buffer; it must succeed before ReadFrame, which gets a raster from DecodeFrame and passes it to
 * Deliver for conversion row by row. Failures after loading, a new BeginRead and EndRead all
 * release that state through Reset.
 */
#include "plugins/common/raster_filter.h"

#include <string.h>

#include "plugins/common/plugin_limits.h"
#include "plugins/common/plugin_memory.h"

namespace orv::plugins {

bool AnyTranslucent(const uint8_t* rgba, int64_t pixelCount) {
    for (int64_t i = 0; i < pixelCount; ++i)
        if (rgba[i * 4 + 3] != 255) return true;
    return false;
}

RasterFilter::~RasterFilter() { PluginFree(line_); }

// Close runs before file_ is cleared, as the format was handed a pointer into those bytes.
// Clearing open_ keeps a second Reset from closing twice.
void RasterFilter::Reset() {
    // Close is virtual: from the destructor it would no longer reach the format, which
    // releases its own state in its destructor instead.
    if (open_) Close();
    open_ = false;
    file_.Clear();
    PluginFree(line_);
    line_ = nullptr;
}

void RasterFilter::EndRead(CInputFile*) { Reset(); }

int RasterFilter::BeginRead(CInputFile* stream) {
    Reset();
    if (!stream) return FILTER_ERR_NOT_OPEN;
    if (int status = ReadToEnd(stream, &file_)) return status;
    ImageInfo info;
    // Set before Open runs, so that Reset also calls Close after a failed Open; a format's Close
    // must cope with half-prepared state.
    open_ = true;
    int status = Open(file_.data(), file_.size(), &info);
    if (status == 0 && (!DimensionsAllowed(info.width, info.height) || info.frames < 1 || info.paletteCount < 0 ||
                        info.paletteCount > 256))
        status = FILTER_ERR_UNKNOWN_FORMAT;
    // Has to precede the copy into sourcePalette below; the count was checked against 256 just
    // above.
    if (status == 0 && info.indexed && !InitPalette(info.paletteCount)) status = FILTER_ERR_NOMEM;
    if (status != 0) {
        Reset();
        return status;
    }
    width = info.width;
    height = info.height;
    imageDepth = info.indexed ? 8 : info.alpha ? 32 : 24;
    ComputeLineSize();
    lineSize = bytesPerLine;
    frameCount = info.frames;
    currentFrame = -1;
    SetAlphaFlag(info.alpha ? 1 : 0);
    if (info.indexed)
        memcpy(sourcePalette->palPalEntry, info.palette, sizeof(PALETTEENTRY) * static_cast<size_t>(info.paletteCount));
    // Four bytes a pixel hold a line of either true-colour depth.
    line_ = static_cast<uint8_t*>(PluginAlloc(static_cast<size_t>(width) * 4));
    if (!line_) {
        Reset();
        return FILTER_ERR_NOMEM;
    }
    // Until the caller chooses, frames come out in the image's own format.
    if (int s = SetOutputFormat(imageDepth, info.indexed ? GetPalette() : nullptr)) {
        Reset();
        return s;
    }
    return 0;
}

int RasterFilter::ReadFrame(CInputFile*, void* pixels, int pitch, void* alpha, int alphaPitch) {
    if (!open_) return FILTER_ERR_NOT_OPEN;
    // With three frames next runs 0, 1, 2, and then 3 ends the animation; a still image stays at
    // 0.
    const int next = frameCount > 1 ? currentFrame + 1 : 0;
    if (next >= frameCount) return static_cast<int>(STREAM_ERR_EOF);
    Raster raster;
    if (int status = DecodeFrame(next, &raster)) return status;
    if (!raster.pixels) return FILTER_ERR_UNKNOWN_FORMAT;
    // Advances only after a successful decode, so a failed frame is asked for again on the next
    // call.
    currentFrame = next;
    Deliver(raster, static_cast<uint8_t*>(pixels), pitch, static_cast<uint8_t*>(alpha), alphaPitch);
    return 0;
}

void RasterFilter::Deliver(const Raster& raster, uint8_t* pixels, int pitch, uint8_t* alpha, int alphaPitch) {
    const size_t rowBytes = raster.rowBytes ? raster.rowBytes : static_cast<size_t>(width) * (raster.indexed ? 1 : 4);
    const int lineBytes = imageDepth / 8;
    for (int y = 0; y < height; ++y) {
        const uint8_t* source = raster.pixels + static_cast<size_t>(y) * rowBytes;
        if (pixels) {
            const uint8_t* line = source;
            if (!raster.indexed) {
                // R, G, B, A to the B, G, R (and a zero fourth byte) of the file depth.
                uint8_t* out = line_;
                for (int x = 0; x < width; ++x, out += lineBytes) {
                    out[0] = source[x * 4 + 2];
                    out[1] = source[x * 4 + 1];
                    out[2] = source[x * 4 + 0];
                    if (lineBytes == 4) out[3] = 0;
                }
                line = line_;
            }
            // The signed offset lets a negative pitch walk upwards: row 2 at pitch -300 lies 600
            // bytes before pixels.
            ConvertLine(pixels + static_cast<intptr_t>(y) * pitch, line, width);
        }
        if (alpha) {
            uint8_t* row = alpha + static_cast<intptr_t>(y) * alphaPitch;
            if (raster.indexed) {
                // Indexed frames carry no alpha, so their plane is filled as opaque.
                memset(row, 255, static_cast<size_t>(width));
            } else {
                for (int x = 0; x < width; ++x) row[x] = source[x * 4 + 3];
            }
        }
    }
}

}  // namespace orv::plugins
