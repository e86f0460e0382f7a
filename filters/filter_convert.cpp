// CFilterImpl::ConvertLine and ComputeLineSize: one line of pixels from the file's depth to the
// output depth. Every pair goes through a colour value, written once over the format traits; the
// pair's routine is picked from a table before the loop starts.
#include <limits.h>
#include <string.h>

#include "filters/filter_tables.h"
#include "orvane/filter_impl.h"
#include "surface/pixel_format.h"

using namespace orv::filters;

namespace {

// What the conversions of one filter object read and write besides the pixels.
struct Tables {
    const LOGPALETTE* source;
    const LOGPALETTE* target;
    uint8_t* inverse;
    const uint8_t* remap;
};

// An 8-bit pixel's colour from the source palette (black without one).
inline OrvColour IndexColour(const Tables& t, uint32_t index) {
    if (!t.source) return 0;
    const PALETTEENTRY& e = Entries(t.source)[index & 0xFF];
    return ORV_RGB(e.peRed, e.peGreen, e.peBlue);
}

// The nearest target index of a colour through the inverse table, which remembers what it finds.
inline uint8_t NearestIndex(const Tables& t, OrvColour c) {
    unsigned r = ORV_RED(c), g = ORV_GREEN(c), b = ORV_BLUE(c);
    if (!t.inverse) return static_cast<uint8_t>(FindNearestColor(t.target, r, g, b));
    uint8_t& slot = t.inverse[InverseKey(r, g, b)];
    if (slot == FILTER_INVERSE_UNSET) slot = static_cast<uint8_t>(FindNearestColor(t.target, r, g, b));
    return slot;
}

template <class F>
inline OrvColour Read(const Tables& t, const uint8_t* p) {
    if constexpr (F::kIndexed) {
        return IndexColour(t, *p);
    } else {
        return F::ToColour(F::Load(p));
    }
}

// A 32-bit output pixel gets 0 as its fourth byte.
template <class F>
inline void Write(const Tables& t, uint8_t* p, OrvColour c) {
    if constexpr (F::kIndexed) {
        *p = NearestIndex(t, c);
    } else if constexpr (F::kDepth == 32) {
        F::Store(p, F::FromColour(c));
        p[3] = 0;
    } else {
        F::Store(p, F::FromColour(c));
    }
}

typedef void (*LineConverter)(const Tables& t, uint8_t* dst, const uint8_t* src, int count);

template <class Dst, class Src>
void ConvertPixels(const Tables& t, uint8_t* dst, const uint8_t* src, int count) {
    for (int i = 0; i < count; ++i, dst += Dst::kBytes, src += Src::kBytes) Write<Dst>(t, dst, Read<Src>(t, src));
}

// Same depth: a plain copy, 8-bit indices through the remap when there is one.
template <class F>
void CopyPixels(const Tables& t, uint8_t* dst, const uint8_t* src, int count) {
    if (F::kIndexed && t.remap) {
        for (int i = 0; i < count; ++i) dst[i] = t.remap[src[i]];
    } else {
        memmove(dst, src, static_cast<size_t>(count) * F::kBytes);
    }
}

template <class Dst, class Src>
constexpr LineConverter Pick() {
    if constexpr (Dst::kDepth == Src::kDepth) {
        return &CopyPixels<Dst>;
    } else {
        return &ConvertPixels<Dst, Src>;
    }
}

template <class Dst>
constexpr LineConverter kRow[ORV_FORMAT_COUNT] = {Pick<Dst, orv::Format8>(), Pick<Dst, orv::Format15>(),
                                                  Pick<Dst, orv::Format16>(), Pick<Dst, orv::Format24>(),
                                                  Pick<Dst, orv::Format32>()};

// [output format][image format]
constexpr const LineConverter* kConverters[ORV_FORMAT_COUNT] = {
    kRow<orv::Format8>, kRow<orv::Format15>, kRow<orv::Format16>, kRow<orv::Format24>, kRow<orv::Format32>};

// The format index of a depth the conversions know, or -1.
int FormatOf(int depth) {
    switch (depth) {
        case 8:
            return ORV_FORMAT_8;
        case 15:
            return ORV_FORMAT_15;
        case 16:
            return ORV_FORMAT_16;
        case 24:
            return ORV_FORMAT_24;
        case 32:
            return ORV_FORMAT_32;
        default:
            return -1;
    }
}

// A byte count that cannot be held reads as INT_MAX, so that it fails where it is used.
int32_t Saturate(int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int32_t>(v); }

}  // namespace

void CFilterImpl::ConvertLine(void* destination, const void* source, int count) {
    int to = FormatOf(outputDepth), from = FormatOf(imageDepth);
    if (count <= 0 || to < 0 || from < 0 || !destination || !source) return;
    Tables t = {sourcePalette, targetPalette, inverseTable, paletteRemap};
    kConverters[to][from](t, static_cast<uint8_t*>(destination), static_cast<const uint8_t*>(source), count);
}

void CFilterImpl::ComputeLineSize() {
    bytesPerPixel = Saturate((int64_t{imageDepth} + 1) / 8);
    const int64_t w = width;
    switch (imageDepth) {
        case 1:
            bytesPerLine = Saturate(((w + 15) & ~int64_t{15}) / 8);
            break;
        case 4:
            bytesPerLine = Saturate((w + 1) / 2);
            break;
        case 15:
        case 16:
            bytesPerLine = Saturate(2 * w);
            break;
        case 24:
            bytesPerLine = Saturate(3 * w);
            break;
        case 32:
            bytesPerLine = Saturate(4 * w);
            break;
        default:
            bytesPerLine = width;
            break;
    }
}
