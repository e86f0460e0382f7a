// Presenting once the beam has passed the window keeps a frame from being shown half old, half
// new; when the display cannot say where its beam is, the start of the next blank serves.
#include "window/vertical_blank_wait.h"

namespace orv {

uint32_t WaitForBeam(BeamClock& clock, int targetLine, uint32_t lastPresentMs) {
    const uint32_t dt = clock.NowMs() - lastPresentMs;  // the counter wraps after 49 days
    if (dt < kMinPresentSpacingMs) clock.SleepMs(kMinPresentSpacingMs - dt);
    if (dt < kSlowFrameMs) {
        int previous = 0;
        for (int poll = 0; poll < kMaxScanPolls; ++poll) {
            int line = -1;
            BeamClock::PollResult result = clock.PollScanLine(&line);
            if (result == BeamClock::kInBlank) line = kInBlankLine;
            // A beam that does not move is a position that cannot be used.
            if (result == BeamClock::kFailed || line == -1 || (poll > 0 && line == previous)) {
                clock.WaitForBlankStart();
                break;
            }
            // Past the window, or wrapped into the next frame.
            if (line >= targetLine || (poll > 0 && line < previous)) break;
            previous = line;
            if (poll + 1 < kMaxScanPolls) clock.SleepMs(1);
        }
    }
    return clock.NowMs();
}

}  // namespace orv
