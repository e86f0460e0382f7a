// The bands of a directional gradient: one solid band per colour step from colour1 towards
// colour2, positions along the gradient axis in double precision truncated to pixels.
#pragma once

#include <math.h>
#include <stdint.h>

#include "orvane/types.h"

namespace orv {

class GradientSteps {
public:
    GradientSteps(OrvColour colour1, OrvColour colour2) {
        const double r1 = ORV_RED(colour1), g1 = ORV_GREEN(colour1), b1 = ORV_BLUE(colour1);
        const double dr = static_cast<double>(ORV_RED(colour2)) - r1, dg = static_cast<double>(ORV_GREEN(colour2)) - g1,
                     db = static_cast<double>(ORV_BLUE(colour2)) - b1;
        double most = 1;
        if (fabs(dr) > most) most = fabs(dr);
        if (fabs(dg) > most) most = fabs(dg);
        if (fabs(db) > most) most = fabs(db);
        count_ = static_cast<int>(most);
        step_[0] = dr / count_;
        step_[1] = dg / count_;
        step_[2] = db / count_;
        value_[0] = r1;
        value_[1] = g1;
        value_[2] = b1;
    }

    int Count() const { return count_; }

    // Starts k steps further on (k may be far outside 0..count).
    void Skip(double k) {
        for (int i = 0; i < 3; ++i) value_[i] += k * step_[i];
    }

    // The colour of the current band. noBlack: a colour whose components are all below 8 gets 8
    // in its strictly largest one (blue, then green, else red), so black becomes red 8.
    OrvColour Colour(bool noBlack) const {
        int c[3];
        for (int i = 0; i < 3; ++i) c[i] = Byte(value_[i]);
        if (noBlack && c[0] < 8 && c[1] < 8 && c[2] < 8) {
            if (c[2] > c[0] && c[2] > c[1]) {
                c[2] = 8;
            } else if (c[1] > c[0] && c[1] > c[2]) {
                c[1] = 8;
            } else {
                c[0] = 8;
            }
        }
        return ORV_RGB(c[0], c[1], c[2]);
    }

    void Advance() {
        for (int i = 0; i < 3; ++i) value_[i] += step_[i];
    }

private:
    // trunc(v) AND 0xFF without leaving the integer range on the way.
    static int Byte(double v) {
        double r = fmod(trunc(v), 256.0);
        if (r < 0) r += 256.0;
        return static_cast<int>(r);
    }

    int count_;
    double step_[3];
    double value_[3];
};

// The bands of a gradient over start..start+length: band i covers start + trunc(i * size) to
// start + trunc((i + 1) * size) with size = length / count. paint(from, to, colour).
template <class Paint>
void GradientBands(OrvColour colour1, OrvColour colour2, int64_t start, int64_t length, bool noBlack, Paint paint) {
    GradientSteps steps(colour1, colour2);
    const double size = static_cast<double>(length) / steps.Count();
    for (int i = 0; i < steps.Count(); ++i) {
        paint(start + static_cast<int64_t>(trunc(i * size)), start + static_cast<int64_t>(trunc((i + 1) * size)),
              steps.Colour(noBlack));
        steps.Advance();
    }
}

// The bands of a gradient over 0..extent shifted by offset pixels along it: the first band is
// cut where the shifted pattern's next band begins. Bands that come out empty are not painted but
// still take their colour step. Nothing is painted for an extent of 0 or less.
template <class Paint>
void ShiftedGradientBands(OrvColour colour1, OrvColour colour2, int64_t extent, int offset, bool noBlack, Paint paint) {
    if (extent <= 0) return;
    GradientSteps steps(colour1, colour2);
    const double size = static_cast<double>(extent) / steps.Count();
    steps.Skip(trunc(offset / size));
    double u = size - fmod(offset, size);
    int64_t end = static_cast<int64_t>(trunc(u));
    paint(0, end, steps.Colour(noBlack));
    steps.Advance();
    const double further = trunc((static_cast<double>(extent) - u) / size) - 1;
    for (double n = 0; n < further; ++n) {
        u += size;
        const int64_t next = static_cast<int64_t>(trunc(u));
        if (next > end) paint(end, next, steps.Colour(noBlack));
        steps.Advance();
        end = next;
    }
    if (end != extent) paint(end, extent, steps.Colour(noBlack));
}

}  // namespace orv
