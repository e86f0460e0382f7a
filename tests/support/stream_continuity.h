// Whether a long streamed sound came out whole: no gap, no stretch played twice, none skipped.
// The sound is a rising chirp, whose frequency tells where in the data each moment of the
// recording comes from, and whose cycles, counted, tell where each crossing should fall. Three
// signs of a break are looked for in the recording:
//   - silence inside the sound (a gap);
//   - a rising zero crossing away from where the count of cycles puts it (data jumped);
//   - a stretch whose frequency belongs to another part of the data (a stale or skipped part,
//     as when a circular buffer's play cursor overtakes its refills).
// Breaks closer together than a merge distance are one event.
//
// A steady tone (a chirp that does not rise) tells nothing by its frequency of where in the data
// a moment comes from: it is searched for gaps and for crossings out of place only.
#pragma once

#include <math.h>
#include <stddef.h>
#include <stdint.h>

#include <vector>

namespace orvtest {

struct Chirp {
    double startHz = 200, hzPerSecond = 60, amplitude = 0.5;

    double FrequencyAt(double t) const { return startHz + hzPerSecond * t; }
    double CyclesAt(double t) const { return startHz * t + 0.5 * hzPerSecond * t * t; }
    double TimeOfCycle(double cycles) const {
        if (hzPerSecond == 0) return cycles / startHz;
        return (sqrt(startHz * startHz + 2 * hzPerSecond * cycles) - startHz) / hzPerSecond;
    }
    // 16-bit PCM at `rate` with `channels` a frame: the chirp in channel `only`, the others
    // silent, or in every channel when `only` is negative.
    std::vector<uint8_t> Pcm16(int rate, double seconds, int channels = 1, int only = -1) const {
        const size_t frames = static_cast<size_t>(llround(seconds * rate));
        std::vector<uint8_t> pcm(frames * 2 * static_cast<size_t>(channels));
        for (size_t i = 0; i < frames; ++i) {
            const double c = CyclesAt(static_cast<double>(i) / rate);
            const auto v = static_cast<int16_t>(lround(32767 * amplitude * sin(2 * 3.14159265358979323846 * (c - floor(c)))));
            for (int k = 0; k < channels; ++k) {
                const int16_t put = only < 0 || k == only ? v : 0;
                uint8_t* at = &pcm[(i * static_cast<size_t>(channels) + static_cast<size_t>(k)) * 2];
                at[0] = static_cast<uint8_t>(put);
                at[1] = static_cast<uint8_t>(static_cast<uint16_t>(put) >> 8);
            }
        }
        return pcm;
    }
};

struct StreamBreak {
    double atSeconds;  // from the start of the sound in the recording
    const char* kind;  // "gap", "phase" or "frequency"
    double sizeMs;     // the gap's length, or how far the data jumped
};

struct ContinuityLimits {
    double gapMs = 1.0;             // silence at least this long is a gap
    double silence = 0.01;          // of full scale
    // A crossing this far from its place. Crossings of whole data keep to their places within a
    // fraction of a microsecond; a jump in the data moves them by part of a period.
    double phaseMs = 0.01;
    double windowMs = 20;           // frequency measured over windows this long
    double frequencyJumpMs = 5.0;   // the data's time jumping this much between windows
    double mergeMs = 50;
    // The resampler's filter rings where the data starts and stops: crossings this close to
    // either end are not placed.
    double edgeMs = 2;
};

// Channel `channel` of interleaved `samples` at `rate`; the sound starts at frame `first` (the
// chirp's time 0) and lasts `frames`.
inline std::vector<StreamBreak> FindStreamBreaks(const std::vector<float>& samples, int channels, int channel,
                                                 double rate, size_t first, size_t frames, const Chirp& chirp,
                                                 const ContinuityLimits& limits = ContinuityLimits()) {
    std::vector<StreamBreak> breaks;
    auto at = [&](size_t frame) { return static_cast<double>(samples[frame * channels + channel]); };
    auto note = [&](double when, const char* kind, double size) { breaks.push_back({when, kind, size}); };
    const size_t end = first + frames;

    const size_t gapFrames = static_cast<size_t>(limits.gapMs * rate / 1000);
    for (size_t i = first, quiet = 0; i < end; ++i) {
        quiet = fabs(at(i)) <= limits.silence ? quiet + 1 : 0;
        if (quiet == gapFrames) {
            size_t j = i;
            while (j < end && fabs(at(j)) <= limits.silence) ++j;
            note(static_cast<double>(i + 1 - gapFrames - first) / rate, "gap", (j - (i + 1 - gapFrames)) * 1000 / rate);
        }
    }

    // Rising crossings, in seconds from the start, with sub-sample precision.
    std::vector<double> rises;
    const size_t edge = static_cast<size_t>(limits.edgeMs * rate / 1000);
    for (size_t i = first + 1 + edge; i + edge < end; ++i)
        if (at(i - 1) < 0 && at(i) >= 0)
            rises.push_back((static_cast<double>(i - 1 - first) + at(i - 1) / (at(i - 1) - at(i))) / rate);
    if (rises.size() < 2) return breaks;

    // The cycle of crossing n: the one that keeps the offsets of the crossings after it together
    // (a count off by a few cycles drifts slowly, which the phase test would take for breaks).
    // Placed from the local frequency, then chosen among its neighbours; again after each break.
    auto anchor = [&](size_t n) {
        size_t m = n;
        while (m + 1 < rises.size() && rises[m + 1] - rises[n] <= 0.02) ++m;
        double estimate = chirp.CyclesAt(rises[n]);
        if (m - n >= 2 && chirp.hzPerSecond != 0) {
            const double hz = static_cast<double>(m - n) / (rises[m] - rises[n]);
            const double dataTime = (hz - chirp.startHz) / chirp.hzPerSecond - 0.5 * (rises[m] - rises[n]);
            estimate = chirp.CyclesAt(dataTime > 0 ? dataTime : 0);
        }
        double best = floor(estimate + 0.5), bestSpread = 1e9;
        for (double c = floor(estimate + 0.5) - 12; c <= floor(estimate + 0.5) + 12; c += 1) {
            if (c < 0) continue;
            double low = 1e9, high = -1e9;
            for (size_t k = n; k < rises.size() && k < n + 200; ++k) {
                const double offset = rises[k] - chirp.TimeOfCycle(c + static_cast<double>(k - n));
                low = fmin(low, offset);
                high = fmax(high, offset);
            }
            if (high - low < bestSpread) bestSpread = high - low, best = c;
        }
        return best;
    };
    double cycle = anchor(0);
    double lastOffset = rises[0] - chirp.TimeOfCycle(cycle);
    for (size_t n = 1; n < rises.size(); ++n) {
        cycle += 1;
        double offset = rises[n] - chirp.TimeOfCycle(cycle);
        if (fabs(offset - lastOffset) * 1000 > limits.phaseMs) {
            note(rises[n], "phase", (offset - lastOffset) * 1000);
            cycle = anchor(n);
            offset = rises[n] - chirp.TimeOfCycle(cycle);
        }
        lastOffset = offset;
    }

    // Each window's frequency gives the data's time at its middle; against the recording's time
    // it stays constant while the data plays on in order.
    const double window = limits.windowMs / 1000;
    bool have = false;
    double lastLag = 0;
    for (size_t n = 0; chirp.hzPerSecond != 0 && n < rises.size();) {
        size_t m = n;
        while (m + 1 < rises.size() && rises[m + 1] - rises[n] <= window) ++m;
        // Only whole windows: a short one at the end measures too few cycles to place them.
        if (m - n >= 2 && rises[m] - rises[n] >= window / 2) {
            const double hz = static_cast<double>(m - n) / (rises[m] - rises[n]);
            const double middle = 0.5 * (rises[n] + rises[m]);
            const double lag = middle - (hz - chirp.startHz) / chirp.hzPerSecond;
            if (have && fabs(lag - lastLag) * 1000 > limits.frequencyJumpMs) note(middle, "frequency", (lastLag - lag) * 1000);
            lastLag = lag;
            have = true;
        }
        n = m > n ? m : n + 1;
    }
    std::vector<StreamBreak> sorted;
    for (const StreamBreak& b : breaks) {
        size_t i = sorted.size();
        while (i > 0 && sorted[i - 1].atSeconds > b.atSeconds) --i;
        sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(i), b);
    }
    // A break shows in several detectors, and in several crossings of one: one event each.
    std::vector<StreamBreak> merged;
    for (const StreamBreak& b : sorted)
        if (merged.empty() || (b.atSeconds - merged.back().atSeconds) * 1000 >= limits.mergeMs) merged.push_back(b);
    return merged;
}

}  // namespace orvtest
