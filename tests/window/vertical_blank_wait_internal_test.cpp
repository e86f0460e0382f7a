// When presentation waits for the beam, on a scripted display: the clock moves only when the
// wait sleeps, and the scan line answers come from the case's script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/vertical_blank_wait.h"

namespace {

// Runs orv::WaitForBeam against a fake display, so its timing decisions are checked without real
// time passing. A case supplies the poll answers, and ScriptedBeam hands them out in order while
// recording the sleeps, polls and blank waits asked of it. The returned time is then compared with
// the fake's own clock.
struct Answer {
    orv::BeamClock::PollResult result;
    int line;
};

class ScriptedBeam final : public orv::BeamClock {
public:
    ScriptedBeam(uint32_t now, std::vector<Answer> script) : now_(now), script_(std::move(script)) {}
    uint32_t NowMs() override { return now_; }
    void SleepMs(uint32_t ms) override {
        sleeps.push_back(ms);
        now_ += ms;
    }
    // Unscripted answers rise by one per poll (1, 2, 3 with an empty script), so the beam is seen
    // to move; a repeated line would end the wait through WaitForBlankStart.
    PollResult PollScanLine(int* line) override {
        // Past the script the beam stays short of every target.
        Answer a = polls < script_.size() ? script_[polls] : Answer{kLine, 1 + static_cast<int>(polls)};
        ++polls;
        *line = a.line;
        return a.result;
    }
    void WaitForBlankStart() override {
        ++blankWaits;
        // The 7 ms step makes a blank wait show in the returned time: starting at 1010 with a
        // failed poll, the result must be 1017.
        now_ += 7;
    }
    std::vector<uint32_t> sleeps;
    size_t polls = 0;
    int blankWaits = 0;

private:
    uint32_t now_;
    std::vector<Answer> script_;
};

constexpr auto L = orv::BeamClock::kLine;
constexpr auto B = orv::BeamClock::kInBlank;
constexpr auto F = orv::BeamClock::kFailed;

TEST(VerticalBlankWait, TimingRulesOnAScriptedDisplay) {
    struct Case {
        const char* what;
        uint32_t last, now;
        int target;
        std::vector<Answer> script;
        std::vector<uint32_t> sleeps;
        size_t polls;
        int blankWaits;
    };
    // Elapsed time is now minus last in unsigned arithmetic. At 20 ms there is no poll, at 19
    // there is; below 5 the rest is slept first, so 2 ms gives a sleep of 3. For the wrapped
    // counter, 2 - 0xFFFFFFF0 is 18, which polls without spacing.
    const std::vector<Case> cases = {
        {"a slow frame presents at once", 1000, 1020, 300, {}, {}, 0, 0},
        {"far apart", 0, 90000, 300, {}, {}, 0, 0},
        {"the beam below the window", 1000, 1010, 300, {{L, 350}}, {}, 1, 0},
        {"the beam on the window's bottom line", 1000, 1010, 300, {{L, 300}}, {}, 1, 0},
        {"in the blank", 1000, 1010, 479, {{B, 0}}, {}, 1, 0},
        {"rising to the target", 1000, 1010, 250, {{L, 100}, {L, 200}, {L, 300}}, {1, 1}, 3, 0},
        {"wrapped into the next frame", 1000, 1010, 400, {{L, 300}, {L, 350}, {L, 20}}, {1, 1}, 3, 0},
        {"a display that cannot tell", 1000, 1010, 300, {{F, 0}}, {}, 1, 1},
        {"no line", 1000, 1010, 300, {{L, -1}}, {}, 1, 1},
        {"a beam that does not move", 1000, 1010, 300, {{L, 120}, {L, 120}}, {1}, 2, 1},
        {"failing after a good answer", 1000, 1010, 300, {{L, 10}, {F, 0}}, {1}, 2, 1},
        {"too soon: spaced by 5 ms first", 1000, 1002, 300, {{L, 400}}, {3}, 1, 0},
        {"at the same millisecond", 1000, 1000, 300, {{L, 400}}, {5}, 1, 0},
        {"4 ms: one more", 1000, 1004, 300, {{L, 400}}, {1}, 1, 0},
        {"5 ms: no spacing", 1000, 1005, 300, {{L, 400}}, {}, 1, 0},
        {"19 ms still waits", 1000, 1019, 300, {{L, 400}}, {}, 1, 0},
        {"target 0 is always passed", 1000, 1010, 0, {{L, 0}}, {}, 1, 0},
        {"the counter wrapped", 0xFFFFFFF0u, 2, 300, {{L, 400}}, {}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedBeam beam(c.now, c.script);
        uint32_t stored = orv::WaitForBeam(beam, c.target, c.last);
        EXPECT_EQ(beam.sleeps, c.sleeps);
        EXPECT_EQ(beam.polls, c.polls);
        EXPECT_EQ(beam.blankWaits, c.blankWaits);
        EXPECT_EQ(stored, beam.NowMs()) << "the time stored is when the frame goes out";
    }
}

TEST(VerticalBlankWait, GivesUpAfterFortyPolls) {
    ScriptedBeam beam(1010, {});
    uint32_t stored = orv::WaitForBeam(beam, 100000, 1000);
    EXPECT_EQ(beam.polls, 40u);
    EXPECT_EQ(beam.blankWaits, 0);
    // Forty polls have 39 sleeps of 1 ms between them, with none after the last, so the clock ends
    // at 1049.
    EXPECT_EQ(beam.sleeps, std::vector<uint32_t>(39, 1));
    EXPECT_EQ(stored, 1010u + 39);
}

}  // namespace
