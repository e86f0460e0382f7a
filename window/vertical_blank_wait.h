// When to present on a display that is drawing a frame: the timing rules apart from the system,
// so that they can be tested where nothing paces the display.
#pragma once

#include <stdint.h>

namespace orv {

// What the wait asks of the system.
class BeamClock {
public:
    enum PollResult { kLine, kInBlank, kFailed };
    virtual uint32_t NowMs() = 0;
    virtual void SleepMs(uint32_t ms) = 0;
    // The scan line the display is drawing (kLine, with *line), kInBlank during the vertical
    // blank, kFailed when the display cannot tell.
    virtual PollResult PollScanLine(int* line) = 0;
    // Blocks until the next vertical blank begins.
    virtual void WaitForBlankStart() = 0;

protected:
    ~BeamClock() = default;
};

constexpr uint32_t kMinPresentSpacingMs = 5;  // two presentations never share one refresh
constexpr uint32_t kSlowFrameMs = 20;         // frames this far apart gain nothing from waiting
constexpr int kMaxScanPolls = 40;             // with 1 ms sleeps: at most about 40 ms
constexpr int kInBlankLine = 32000;           // the blank is past every visible line

// Waits, if worth it, until the beam has passed targetLine (the window's bottom edge on the
// screen), and returns the time to store as this presentation's.
uint32_t WaitForBeam(BeamClock& clock, int targetLine, uint32_t lastPresentMs);

}  // namespace orv
