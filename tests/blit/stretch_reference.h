// An independent model of the stretch arithmetic for the tests: the accumulator walks of the
// nearest-neighbour stretch, the weight tables and the filter of the resampling stretch, written
// from the rules (64-bit steps; positions the walk leaves open take its last step again).
#pragma once

#include <math.h>
#include <stdint.h>

#include <functional>
#include <vector>

#include "blit_test_images.h"
#include "orvane/surface.h"

namespace sref {

inline uint64_t Step(int dest, int src) { return (static_cast<uint64_t>(dest) << 16) / static_cast<uint64_t>(src); }

// Destination row d shows source row Rows(S, D)[d]: every source row adds one step and makes a
// row per whole unit; rows left over copy the last one made (the last source row if none was).
inline std::vector<int> Rows(int S, int D) {
    const uint64_t step = Step(D, S);
    uint64_t acc = step;
    std::vector<int> out;
    for (int r = 0; r < S && static_cast<int>(out.size()) < D; ++r) {
        while (acc >= 0x10000 && static_cast<int>(out.size()) < D) {
            out.push_back(r);
            acc -= 0x10000;
        }
        acc += step;
    }
    const int fill = out.empty() ? S - 1 : out.back();
    while (static_cast<int>(out.size()) < D) out.push_back(fill);
    return out;
}

// Destination column d shows source column Columns(S, D)[d]. Enlarging: pixel i is repeated
// (acc >> 16) times, acc keeps its fraction; the rest takes the final pixel. Reducing: the first
// pixel of each group that closes when acc passes a unit; the rest the unfinished group's first.
inline std::vector<int> Columns(int S, int D) {
    const uint64_t step = Step(D, S);
    uint64_t acc = step;
    std::vector<int> out;
    auto full = [&] { return static_cast<int>(out.size()) >= D; };
    int fill = S - 1;
    if (step >= 0x10000) {
        for (int i = 0; i < S && !full(); ++i) {
            for (uint64_t n = acc >> 16; n > 0 && !full(); --n) out.push_back(i);
            acc = (acc & 0xFFFF) + step;
        }
    } else {
        int group = -1;
        for (int i = 0; i < S && !full(); ++i) {
            if (group < 0) group = i;
            if (acc >= 0x10000) {
                out.push_back(group);
                group = -1;
                acc &= 0xFFFF;
            }
            acc += step;
        }
        if (group >= 0) fill = group;
    }
    while (!full()) out.push_back(fill);
    return out;
}

// One destination index of a weight table: the source range and its 16.16 weights.
struct Taps {
    int first;
    std::vector<int32_t> w;
    int Last() const { return first + static_cast<int>(w.size()) - 1; }
};

inline std::vector<Taps> Weights(int S, int D) {
    const double x = double(D) / double(S);
    const double b = x < 1 ? 1 / x : 1, a = x < 1 ? x : 1;
    const int taps = int(2 * ceil(b) + 1);
    std::vector<Taps> table;
    for (int j = 0; j < D; ++j) {
        const double t = j / x;
        int first = std::max(int(floor(t - b)), 0), last = std::min(int(ceil(t + b)), S - 1);
        if (last - first + 1 > taps) ++first;
        std::vector<double> w;
        for (int k = first; k <= last; ++k) {
            const double h = fabs((t - k) * a);
            w.push_back(h < 1 ? (2 * (1 - h) * (1 - h) + (1 - h)) / 3 * a : 0.0);
        }
        while (w.size() > 1 && w.front() == 0) w.erase(w.begin()), ++first;
        while (w.size() > 1 && w.back() == 0) w.pop_back();
        double sum = 0;
        for (double v : w) sum += v;
        Taps entry{first, {}};
        for (double v : w) entry.w.push_back(int32_t((sum > 0 ? v / sum : v) * 65536));
        table.push_back(entry);
    }
    return table;
}

// A picture in channel words (blue bits 0-7, green 8-15, red 16-23) with an optional alpha plane.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> alpha;  // empty: none
    uint32_t& at(int x, int y) { return pixels[size_t(y) * width + x]; }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

inline uint32_t Channels(OrvColour c) { return ((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16); }
inline OrvColour Colour(uint32_t w) { return ORV_RGB((w >> 16) & 0xFF, (w >> 8) & 0xFF, w & 0xFF); }

// A filtered value from taps (channel word, transparent?) and weights.
inline uint32_t Filter(const std::vector<uint32_t>& c, const std::vector<bool>& clear, const std::vector<int32_t>& w,
                       bool keep, uint32_t key) {
    uint64_t sum[3] = {0x8000, 0x8000, 0x8000}, opaque = 0, transparent = 0;
    for (size_t k = 0; k < w.size(); ++k) {
        if (keep && clear[k]) {
            transparent += w[k];
            continue;
        }
        opaque += w[k];
        for (int ch = 0; ch < 3; ++ch) sum[ch] += uint64_t(w[k]) * ((c[k] >> (8 * ch)) & 0xFF);
    }
    uint32_t out = 0;
    for (int ch = 0; ch < 3; ++ch) {
        uint64_t v;
        if (!keep || transparent == 0)
            v = std::min<uint64_t>(sum[ch], 0xFF0000) >> 16;
        else if (opaque < transparent)
            return key;
        else
            v = std::min<uint64_t>(sum[ch] / opaque, 255);
        out |= uint32_t(v) << (8 * ch);
    }
    return out;
}

// How a format stores a channel word and reads it back (15/16 bits: low bits dropped, a
// non-black colour that would pack to 0 is stored as 1).
inline uint32_t Stored(int depth, uint32_t w) {
    const int r = (w >> 16) & 0xFF, g = (w >> 8) & 0xFF, b = w & 0xFF;
    if (depth == 15 || depth == 16) {
        const int gBits = depth == 15 ? 3 : 2;
        int rr = r >> 3, gg = g >> gBits, bb = b >> 3;
        if (rr == 0 && gg == 0 && bb == 0 && (w & 0xFFFFFF) != 0) bb = 1;
        return uint32_t(rr << 3) << 16 | uint32_t(gg << gBits) << 8 | uint32_t(bb << 3);
    }
    return w & 0xFFFFFF;
}

// One pass along rows or columns; transparent taps: alpha 0 (with alpha), else the key colour.
inline Picture Pass(const Picture& in, int out, bool rows, bool keep, uint32_t key, int depth) {
    Picture p;
    p.width = rows ? out : in.width;
    p.height = rows ? in.height : out;
    p.pixels.assign(size_t(p.width) * p.height, 0);
    const std::vector<Taps> table = Weights(rows ? in.width : in.height, out);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const Taps& t = table[rows ? x : y];
            std::vector<uint32_t> c;
            std::vector<bool> clear;
            for (int k = t.first; k <= t.Last(); ++k) {
                const int sx = rows ? k : x, sy = rows ? y : k;
                c.push_back(in.at(sx, sy));
                clear.push_back(in.alpha.empty() ? in.at(sx, sy) == key : in.alpha[size_t(sy) * in.width + sx] == 0);
            }
            p.at(x, y) = Stored(depth, Filter(c, clear, t.w, keep, key));
        }
    return p;
}

// The whole resampling: only the pass of a changing dimension (the horizontal one when neither
// changes); when both change the intermediate is stored at the source depth and has no alpha.
inline Picture Resample(const Picture& in, int dw, int dh, bool keep, uint32_t key, int depth) {
    if (dh == in.height) return Pass(in, dw, true, keep, key, depth);
    if (dw == in.width) return Pass(in, dh, false, keep, key, depth);
    return Pass(Pass(in, dw, true, keep, key, depth), dh, false, keep, key, depth);
}

// The alpha plane resampled as one exact channel.
inline std::vector<uint8_t> ResampleAlpha(const Picture& in, int dw, int dh) {
    Picture grey{in.width, in.height, {}, {}};
    for (uint8_t a : in.alpha) grey.pixels.push_back(a);
    Picture out = Resample(grey, dw, dh, false, 0, 32);
    std::vector<uint8_t> alpha;
    for (uint32_t v : out.pixels) alpha.push_back(uint8_t(v));
    return alpha;
}

}  // namespace sref
