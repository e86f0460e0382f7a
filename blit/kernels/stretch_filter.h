// The resampling filter on rows of channel words (blue in bits 0-7, green 8-15, red 16-23: the
// 24-bit form every format passes through), and the row readers and writers between each format
// and that form. This is the reference arithmetic that the vector filters reproduce.
#pragma once

#include "orvane/surface.h"
#include "blit/kernels/format_convert.h"
#include "blit/stretch_weights.h"

namespace orv::kernels {

// The sums of one destination pixel: 0x8000 + the weighted channels of the taps that count,
// and, when transparency is kept apart, the weights of the opaque and of the transparent taps.
struct FilterSums {
    uint32_t blue = 0x8000, green = 0x8000, red = 0x8000;
    uint32_t opaque = 0, transparent = 0;

    void Add(uint32_t w, uint32_t c) {
        blue += w * (c & 0xFF);
        green += w * ((c >> 8) & 0xFF);
        red += w * ((c >> 16) & 0xFF);
    }
    static uint32_t Clamped(uint32_t sum) { return (sum < 0xFF0000u ? sum : 0xFF0000u) >> 16; }
    uint32_t Plain() const { return Clamped(blue) | (Clamped(green) << 8) | (Clamped(red) << 16); }
    // More transparent than opaque weight: the transparent colour; otherwise the opaque taps
    // renormalised by their own weight (the rounding term stays in the sums).
    uint32_t Kept(uint32_t key) const {
        if (transparent == 0) return Plain();
        if (opaque < transparent) return key;
        auto channel = [this](uint32_t sum) {
            const uint32_t v = sum / opaque;
            return v < 255 ? v : 255u;
        };
        return channel(blue) | (channel(green) << 8) | (channel(red) << 16);
    }
};

// How a pass tells transparent taps: alpha 0 with an alpha plane, else the key's channels.
struct FilterKey {
    bool keep;
    uint32_t channels;  // the transparent colour as a channel word
};

// The horizontal pass over one row: out[j] from in[first .. last] of record j. alpha holds the
// row's alpha bytes, or is null.
void FilterRow(uint32_t* out, const uint32_t* in, const uint8_t* alpha, const WeightTable& table, FilterKey key);

// The vertical pass for one destination row: out[x] from rows[i][x] (i = 0 .. last - first,
// the record's source rows in order) for x < width. alphaRows is null, or holds the rows'
// alpha bytes.
void FilterColumns(uint32_t* out, const uint32_t* const* rows, const uint8_t* const* alphaRows,
                   const WeightRecord& record, int width, FilterKey key);

// Row conversions to and from channel words, by format index, through the same conversion
// rules as the blit between formats (the 8-bit writer maps through the palette's lookup cache,
// the 15/16-bit writers keep a non-black colour off the value 0, 32-bit pixels get a zero fourth
// byte).
typedef void (*ReadChannelsFn)(const ConvertContext* context, uint32_t* out, const uint8_t* in, int count);
typedef void (*WriteChannelsFn)(const ConvertContext* context, uint8_t* out, const uint32_t* in, int count);
ReadChannelsFn ChannelReader(int formatIndex);
WriteChannelsFn ChannelWriter(int formatIndex);
// Alpha bytes as single-channel words (in the blue bits) and back.
void ReadAlphaChannel(const ConvertContext* context, uint32_t* out, const uint8_t* in, int count);
void WriteAlphaChannel(const ConvertContext* context, uint8_t* out, const uint32_t* in, int count);

}  // namespace orv::kernels
