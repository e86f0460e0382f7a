// Measures a sine tone in recorded sound: where it sounds, its frequency, its level and how much
// of its energy sits at the expected frequency. Works on one channel of interleaved samples.
#pragma once

#include <math.h>
#include <stddef.h>

#include <vector>

namespace orvtest {

constexpr double kPi = 3.14159265358979323846;

struct ToneMeasure {
    size_t firstFrame = 0;  // first frame louder than the threshold
    size_t frames = 0;      // frames from the first to the last loud one
    double frequency = 0;   // Hz, from the rising zero crossings
    double peak = 0;        // largest magnitude, full scale 1.0
    double rms = 0;
};

// Channel `channel` of `samples` (interleaved, `channels` per frame) at `rate` frames a second.
// Frames quieter than `threshold` before and after the tone are left out.
inline ToneMeasure MeasureTone(const std::vector<float>& samples, int channels, int channel, double rate,
                               double threshold = 0.01) {
    ToneMeasure m;
    const size_t count = samples.size() / channels;
    auto at = [&](size_t frame) { return static_cast<double>(samples[frame * channels + channel]); };
    size_t first = count, last = 0;
    for (size_t i = 0; i < count; ++i) {
        if (fabs(at(i)) > threshold) {
            if (first == count) first = i;
            last = i;
        }
    }
    if (first == count) return m;
    m.firstFrame = first;
    m.frames = last - first + 1;

    double sumSquares = 0, firstRise = -1, lastRise = -1;
    int rises = 0;
    for (size_t i = first; i <= last; ++i) {
        double v = at(i);
        m.peak = fmax(m.peak, fabs(v));
        sumSquares += v * v;
        if (i > first && at(i - 1) < 0 && v >= 0) {
            // Where the line between the two samples crosses zero, for sub-sample precision.
            double t = static_cast<double>(i - 1) + at(i - 1) / (at(i - 1) - v);
            if (firstRise < 0) firstRise = t;
            lastRise = t;
            ++rises;
        }
    }
    m.rms = sqrt(sumSquares / static_cast<double>(m.frames));
    if (rises >= 2) m.frequency = (rises - 1) * rate / (lastRise - firstRise);
    return m;
}

// The share (0..1) of the energy of frames [first, first + frames) that lies at `frequency`,
// by a Goertzel filter: near 1 for a clean sine of that frequency, near 0 for anything else.
inline double EnergyShareAt(const std::vector<float>& samples, int channels, int channel, double rate, size_t first,
                            size_t frames, double frequency) {
    const double w = 2.0 * kPi * frequency / rate, coefficient = 2.0 * cos(w);
    double s1 = 0, s2 = 0, energy = 0;
    for (size_t i = first; i < first + frames; ++i) {
        double x = samples[i * channels + channel];
        energy += x * x;
        double s0 = x + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    if (energy <= 0 || frames == 0) return 0;
    double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;  // |X(frequency)|^2
    return 2.0 * power / (static_cast<double>(frames) * energy);
}

}  // namespace orvtest
