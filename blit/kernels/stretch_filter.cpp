/*
 * Turns pixels into 32-bit channel words, takes weighted sums of them along a row or down columns,
 * and writes the words out in a destination format. Both filters take and give channel words, so
 * the output of one can feed the other. Alpha bytes pass through functions of the same signature,
 * each byte being its own channel word.
 */
#include "blit/kernels/stretch_filter.h"

namespace orv::kernels {

namespace {

template <class S>
void ReadChannels(const ConvertContext* c, uint32_t* out, const uint8_t* in, int count) {
    for (int i = 0; i < count; ++i, in += S::kBytes) out[i] = Format24::FromColour(SourceColour<S>(c, in));
}

template <class D>
void WriteChannels(const ConvertContext* c, uint8_t* out, const uint32_t* in, int count) {
    for (int i = 0; i < count; ++i, out += D::kBytes)
        KernelPixel<D>::StoreStored(out, ConvertedPixel<D>(c, ColourOfChannels(in[i])));
}

constexpr ReadChannelsFn kReaders[ORV_FORMAT_COUNT] = {
    ReadChannels<Format8>,  ReadChannels<Format15>, ReadChannels<Format16>,
    ReadChannels<Format24>, ReadChannels<Format32>,
};
constexpr WriteChannelsFn kWriters[ORV_FORMAT_COUNT] = {
    WriteChannels<Format8>,  WriteChannels<Format15>, WriteChannels<Format16>,
    WriteChannels<Format24>, WriteChannels<Format32>,
};

// An alpha byte, when present, decides alone: only 0 is transparent and the key colour is ignored.
// Without one the low 24 bits are compared, so key.channels must have a clear top byte to match.
inline bool Transparent(uint32_t channels, const uint8_t* alpha, FilterKey key) {
    return alpha ? *alpha == 0 : (channels & 0xFFFFFFu) == key.channels;
}

}  // namespace

ReadChannelsFn ChannelReader(int formatIndex) {
    return formatIndex >= 0 && formatIndex < ORV_FORMAT_COUNT ? kReaders[formatIndex] : nullptr;
}
WriteChannelsFn ChannelWriter(int formatIndex) {
    return formatIndex >= 0 && formatIndex < ORV_FORMAT_COUNT ? kWriters[formatIndex] : nullptr;
}

void ReadAlphaChannel(const ConvertContext*, uint32_t* out, const uint8_t* in, int count) {
    for (int i = 0; i < count; ++i) out[i] = in[i];
}
void WriteAlphaChannel(const ConvertContext*, uint8_t* out, const uint32_t* in, int count) {
    for (int i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(in[i]);
}

void FilterRow(uint32_t* out, const uint32_t* in, const uint8_t* alpha, const WeightTable& table, FilterKey key) {
    for (int j = 0; j < table.count; ++j) {
        const WeightRecord& r = table.records[j];
        FilterSums sums;
        for (int k = r.first; k <= r.last; ++k) {
            // Weights count from r.first: with first 5 and last 7, in[5] to in[7] take weights[0]
            // to weights[2].
            const uint32_t w = static_cast<uint32_t>(r.weights[k - r.first]);
            if (key.keep && Transparent(in[k], alpha ? alpha + k : nullptr, key)) {
                // Only the weight is counted, so the key colour never bleeds into the mix.
                sums.transparent += w;
            } else {
                sums.opaque += w;
                sums.Add(w, in[k]);
            }
        }
        out[j] = key.keep ? sums.Kept(key.channels) : sums.Plain();
    }
}

// Unlike FilterRow, the inputs are not offset by r.first: rows[0] must already be the row for
// r.first, and alphaRows, if given, needs one entry per tap in the same order.
void FilterColumns(uint32_t* out, const uint32_t* const* rows, const uint8_t* const* alphaRows, const WeightRecord& r,
                   int width, FilterKey key) {
    const int taps = r.last - r.first + 1;
    for (int x = 0; x < width; ++x) {
        FilterSums sums;
        for (int i = 0; i < taps; ++i) {
            const uint32_t w = static_cast<uint32_t>(r.weights[i]);
            const uint32_t c = rows[i][x];
            if (key.keep && Transparent(c, alphaRows ? alphaRows[i] + x : nullptr, key)) {
                sums.transparent += w;
            } else {
                sums.opaque += w;
                sums.Add(w, c);
            }
        }
        out[x] = key.keep ? sums.Kept(key.channels) : sums.Plain();
    }
}

}  // namespace orv::kernels
