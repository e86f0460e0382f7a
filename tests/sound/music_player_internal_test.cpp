// The music player's state through a music device of the tests' own, which records every call
// and fails when told to: what opens and plays, protection and forcing, the end-of-playback
// handler with its loop counts and its reopening of a piece whose device went away (under
// AddressSanitizer, so that a name freed by its caller cannot be read unnoticed), pause and
// resume with the saved position, and the errors passed back.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <deque>
#include <string>
#include <vector>

#include "banks/sample_text.h"
#include "orvane/window.h"
#include "sound/music_device.h"
#include "sound/music_record.h"

namespace {

using orv::sound::LoadMusic;
using orv::sound::MusicRecord;

// Drives the music calls of the sample interface and checks both what reaches the device and what
// the player keeps. The fixture installs kFake, whose functions note each call before they answer
// from the scripted errors, so a failed call is on record too. A test scripts an outcome, plays,
// stops, pauses or resumes, then reads the recorded calls and the music record taken from the
// context. A scripted open or play error is taken by the next such call, so it has to be queued
// just before the call it is meant for.
struct Call {
    std::string op;  // open play pause position close
    uint32_t id;
    std::string name;  // open: the name as UTF-8 of its units
    bool wide;
    bool seek;
    uint32_t from;
    HWND notify;
};

struct FakeDevice {
    std::vector<Call> calls;
    // A queued 0 lets one call succeed, so {0, 263} would fail only the second.
    std::deque<int> openErrors, playErrors;  // taken one per call; none left: success
    // Unlike the queues, these hold for each call until a test sets them back to 0.
    int pauseError = 0, positionError = 0;
    uint32_t position = 0;
    uint32_t nextId = 1;
    // Tests clear this list to make a device go away without a close call; the player still holds
    // the ID and learns of it at its next play.
    std::vector<uint32_t> open;  // IDs open now

    static int Take(std::deque<int>& q) {
        if (q.empty()) return 0;
        int e = q.front();
        q.pop_front();
        return e;
    }
    bool IsOpen(uint32_t id) const {
        for (uint32_t o : open)
            if (o == id) return true;
        return false;
    }
    int Count(const char* op) const {
        int n = 0;
        for (const Call& c : calls) n += c.op == op;
        return n;
    }
    // Searches from the newest call back and gives null if there is none. The pointer leads into
    // calls, so the next recorded call may invalidate it: use it at once.
    const Call* Last(const char* op) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->op == op) return &*it;
        return nullptr;
    }
};

// The device functions take no context argument, so they reach the running test's FakeDevice
// through this pointer.
FakeDevice* g_fake = nullptr;

// Copies the text during the call, while the name must still be readable. Wide units are cut to
// one char each, which suits only ASCII names.
std::string NameOf(const void* name, bool wide) {
    std::string s;
    if (!wide) return static_cast<const char*>(name);
    for (const auto* p = static_cast<const OrvChar16*>(name); *p; ++p) s += static_cast<char>(*p);
    return s;
}

int FakeOpen(const void* name, bool wide, uint32_t* id) {
    g_fake->calls.push_back({"open", 0, NameOf(name, wide), wide, false, 0, nullptr});
    if (int e = FakeDevice::Take(g_fake->openErrors)) return e;
    *id = g_fake->nextId++;
    g_fake->open.push_back(*id);
    g_fake->calls.back().id = *id;
    return 0;
}
int FakePlay(uint32_t id, HWND notify, bool seek, uint32_t from, bool wide) {
    g_fake->calls.push_back({"play", id, "", wide, seek, from, notify});
    // A missing device answers before the queue is looked at, so a play on a gone ID does not use
    // up a scripted error.
    if (!g_fake->IsOpen(id)) return orv::sound::kMciErrInvalidDeviceId;
    return FakeDevice::Take(g_fake->playErrors);
}
int FakePause(uint32_t id, bool wide) {
    g_fake->calls.push_back({"pause", id, "", wide, false, 0, nullptr});
    return g_fake->IsOpen(id) ? g_fake->pauseError : orv::sound::kMciErrInvalidDeviceId;
}
// Writes the position even when it returns an error, so a player that ignored the error would save
// a wrong value instead of 0.
int FakePosition(uint32_t id, uint32_t* position, bool wide) {
    g_fake->calls.push_back({"position", id, "", wide, false, 0, nullptr});
    *position = g_fake->position;
    return g_fake->positionError;
}
void FakeClose(uint32_t id, bool wide) {
    g_fake->calls.push_back({"close", id, "", wide, false, 0, nullptr});
    for (auto it = g_fake->open.begin(); it != g_fake->open.end(); ++it)
        if (*it == id) {
            g_fake->open.erase(it);
            break;
        }
}
const orv::sound::MusicDevice kFake = {FakeOpen, FakePlay, FakePause, FakePosition, FakeClose};

// The kind of name sits in the low half and the sample type in the high 16 bits, as a name has no
// bank item to give its type.
constexpr int kByName = PLAY_NAME_ANSI | (SAMPLE_MIDI << 16);
constexpr int kByWideName = PLAY_NAME_WIDE | (SAMPLE_MIDI << 16);
const HWND kWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234));

class Music : public testing::Test {
protected:
    // Zeroing is not enough: -1 marks no music, while a 0 left in musicDevice would read as a
    // device ID.
    void SetUp() override {
        memset(&app, 0, sizeof app);
        app.masterVolume = 100;
        app.channelCount = APP_CHANNEL_COUNT;
        app.musicDevice = -1;
        g_fake = &fake;
        orv::sound::SetMusicDevice(&kFake);
    }
    // The stop needs the fake to take its close, so it comes before the device and g_fake are
    // removed. Key 0 closes whatever a test left, paused or not.
    void TearDown() override {
        StopSample(&app, SAMPLE_MIDI, 0);
        EXPECT_TRUE(fake.open.empty()) << "a device left open";
        orv::sound::SetMusicDevice(nullptr);
        g_fake = nullptr;
        for (int t = 0; t < 6; ++t) BankFreeTable(&app, t);
    }
    int PlayName(const char* name, int flags = 0, int loops = 1) {
        return PlaySample(nullptr, &app, reinterpret_cast<SampleKey>(name), kWindow, flags | kByName, loops, 0);
    }
    // The length counts the terminating zero, since a play refuses data that does not end its
    // name.
    int AddMidi(const char* file) {
        return AddSampleA(&app, SAMPLE_MIDI, "tune", file, static_cast<int>(strlen(file) + 1));
    }
    MusicRecord Record() const { return LoadMusic(&app); }
    AppContext app;
    FakeDevice fake;
};

TEST_F(Music, APlayOpensTheFileAndPlaysItWithNotification) {
    char name[] = "Tune.mid";
    ASSERT_EQ(PlayName(name, PLAY_LOOPS, 4), 0);
    ASSERT_EQ(fake.calls.size(), 2u);
    EXPECT_EQ(fake.calls[0].op, "open");
    EXPECT_EQ(fake.calls[0].name, "Tune.mid");
    EXPECT_FALSE(fake.calls[0].wide);
    EXPECT_EQ(fake.calls[1].op, "play");
    EXPECT_EQ(fake.calls[1].id, fake.calls[0].id);
    EXPECT_FALSE(fake.calls[1].seek);
    EXPECT_EQ(fake.calls[1].notify, kWindow);
    MusicRecord m = Record();
    EXPECT_EQ(m.device, static_cast<int32_t>(fake.calls[0].id));
    // The record keeps 32 bits of the address, so the expected value is cut the same way.
    EXPECT_EQ(m.key, static_cast<int32_t>(reinterpret_cast<intptr_t>(name)));
    EXPECT_EQ(m.flags, static_cast<uint32_t>(PLAY_LOOPS | PLAY_NAME_ANSI)) << "the type stays out of the flags";
    EXPECT_EQ(reinterpret_cast<HWND>(static_cast<uintptr_t>(m.notify)), kWindow);
    EXPECT_EQ(m.loops, 4);
    ASSERT_NE(m.name, nullptr);
    EXPECT_NE(m.name, static_cast<void*>(name)) << "a copy of its own";
    EXPECT_STREQ(static_cast<const char*>(m.name), "Tune.mid");
    // A name key is matched by its text, ignoring case, and gives 1; the null key gives 2 for
    // music.
    EXPECT_EQ(IsSamplePlaying(&app, reinterpret_cast<SampleKey>("tUNE.MID")), 1);
    EXPECT_EQ(IsSamplePlaying(&app, 0), 2);
    EXPECT_EQ(GetPauseState(&app, 0), 0);
    EXPECT_EQ(PlaySample(nullptr, nullptr, reinterpret_cast<SampleKey>(name), kWindow, kByName, 1, 0), -1);
}

TEST_F(Music, WidePlaysAndPlaysByHandle) {
    const OrvChar16 wide[] = {'s', 'o', 'n', 'g', '.', 'm', 'i', 'd', 0};
    ASSERT_EQ(PlaySampleW(nullptr, &app, reinterpret_cast<SampleKey>(wide), kWindow, kByWideName, 1, 0), 0);
    EXPECT_TRUE(fake.Last("open")->wide);
    EXPECT_EQ(fake.Last("open")->name, "song.mid");
    EXPECT_TRUE(fake.Last("play")->wide) << "the UTF-16 form throughout";
    EXPECT_EQ(Record().flags, static_cast<uint32_t>(PLAY_NAME_WIDE));
    const OrvChar16 upper[] = {'S', 'O', 'N', 'G', '.', 'M', 'I', 'D', 0};
    EXPECT_EQ(IsSamplePlaying(&app, reinterpret_cast<SampleKey>(upper)), 1);

    // The item's data is an ANSI name, whichever entry plays it; the play replaces the last.
    const int handle = AddMidi("item.mid");
    ASSERT_NE(handle, 0);
    ASSERT_EQ(PlaySampleW(nullptr, &app, handle, kWindow, 0, 1, 0), 0);
    EXPECT_EQ(fake.Count("close"), 1);
    EXPECT_FALSE(fake.Last("open")->wide);
    EXPECT_EQ(fake.Last("open")->name, "item.mid");
    MusicRecord m = Record();
    EXPECT_EQ(m.key, handle);
    EXPECT_EQ(m.name, nullptr);
    EXPECT_EQ(m.flags, static_cast<uint32_t>(PLAY_NAME_WIDE)) << "marked by the UTF-16 entry";
    EXPECT_EQ(IsSamplePlaying(&app, handle), 1);
    EXPECT_EQ(fake.open.size(), 1u);
}

TEST_F(Music, FailuresReturnTheErrorAndLeaveNothingOpen) {
    fake.openErrors = {275};
    EXPECT_EQ(PlayName("missing.mid"), 275);
    EXPECT_EQ(app.musicDevice, -1);
    EXPECT_EQ(fake.Count("play"), 0);
    fake.playErrors = {263};
    EXPECT_EQ(PlayName("broken.mid", PLAY_LOOPS, 3), 263);
    EXPECT_EQ(app.musicDevice, -1);
    EXPECT_EQ(fake.Count("close"), 1) << "the device that would not play is closed";
    MusicRecord m = Record();
    // The record is cleared as a whole, so the 3 loops of the failed play cannot start a repeat
    // later.
    EXPECT_EQ(m.key, 0);
    EXPECT_EQ(m.name, nullptr);
    EXPECT_EQ(m.loops, 0);
    EXPECT_EQ(IsSamplePlaying(&app, 0), 0);

    // A sample whose data does not end its name is refused before anything is touched.
    ASSERT_EQ(PlayName("playing.mid"), 0);
    const uint32_t playing = static_cast<uint32_t>(app.musicDevice);
    const size_t calls = fake.calls.size();
    const char unterminated[3] = {'a', 'b', 'c'};
    const int bad = AddSampleA(&app, SAMPLE_MIDI, "bad", unterminated, 3);
    const int empty = AddSampleA(&app, SAMPLE_MIDI, "empty", nullptr, 0);
    ASSERT_NE(bad, 0);
    ASSERT_NE(empty, 0);
    // PLAY_FORCE rules out protection as the reason for the -1, which leaves only the data.
    EXPECT_EQ(PlaySample(nullptr, &app, bad, kWindow, PLAY_FORCE, 1, 0), -1);
    EXPECT_EQ(PlaySample(nullptr, &app, empty, kWindow, PLAY_FORCE, 1, 0), -1);
    EXPECT_EQ(fake.calls.size(), calls);
    EXPECT_EQ(app.musicDevice, static_cast<int32_t>(playing));
    EXPECT_EQ(PlaySample(nullptr, &app, reinterpret_cast<SampleKey>(12), kWindow, kByName, 1, 0), -1)
        << "a handle where a name belongs";
}

TEST_F(Music, ProtectionAndForcing) {
    struct Case {
        int first, second;
        int result;
    };
    // Each row plays one piece over another; -1 means the first one stays. A forced play replaces
    // a protected piece, while PLAY_LOOPS in the last row gives no such right.
    const Case cases[] = {
        {0, 0, 0},
        {PLAY_PROTECT, 0, -1},
        {PLAY_PROTECT, PLAY_FORCE, 0},
        {PLAY_FORCE, 0, -1},  // a forced piece is protected itself
        {0x01, PLAY_LOOPS, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "first " << c.first << ", second " << c.second);
        ASSERT_EQ(PlayName("first.mid", c.first), 0);
        const int32_t first = app.musicDevice;
        const int closes = fake.Count("close");
        EXPECT_EQ(PlayName("second.mid", c.second), c.result);
        if (c.result == 0) {
            EXPECT_EQ(fake.Count("close"), closes + 1);
            EXPECT_FALSE(fake.IsOpen(static_cast<uint32_t>(first)));
            EXPECT_EQ(IsSamplePlaying(&app, reinterpret_cast<SampleKey>("second.mid")), 1);
        } else {
            EXPECT_EQ(app.musicDevice, first);
            EXPECT_EQ(IsSamplePlaying(&app, reinterpret_cast<SampleKey>("first.mid")), 1);
        }
        StopSample(&app, SAMPLE_MIDI, 0);
        EXPECT_EQ(app.musicDevice, -1);
    }
}

TEST_F(Music, TheEndOfPlaybackRepeatsWhileLoopsRemain) {
    struct Case {
        int flags, loops;
        int ends;     // end notifications handled
        int repeats;  // plays from the start they give
        bool open;    // music still open after them
    };
    // The first play is itself a pass: with 3 loops the first end leaves 2 and repeats, the second
    // leaves 1 and repeats, the third closes. So 3 gives 2 repeats, while with 0 all 12 ends
    // repeat.
    const Case cases[] = {
        {0, 5, 1, 0, false},  // without PLAY_LOOPS the loop count is not used
        {PLAY_LOOPS, 1, 1, 0, false}, {PLAY_LOOPS, 2, 2, 1, false},
        {PLAY_LOOPS, 3, 3, 2, false}, {PLAY_LOOPS, 0, 12, 12, true},  // for ever
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << ", loops " << c.loops);
        fake.calls.clear();
        ASSERT_EQ(PlayName("loop.mid", c.flags, c.loops), 0);
        for (int i = 0; i < c.ends; ++i) StopSample(&app, SAMPLE_MIDI, -1);
        // Only a play that seeks is a repeat; the first play of the row has no seek and is left
        // out.
        int repeats = 0;
        for (const Call& call : fake.calls)
            if (call.op == "play" && call.seek) {
                ++repeats;
                EXPECT_EQ(call.from, 0u);
                EXPECT_EQ(call.notify, kWindow);
            }
        EXPECT_EQ(repeats, c.repeats);
        EXPECT_EQ(fake.Count("open"), 1) << "repeats play the open device";
        EXPECT_EQ(app.musicDevice != -1, c.open);
        if (!c.open) {
            MusicRecord m = Record();
            EXPECT_EQ(m.key, 0);
            EXPECT_EQ(m.flags, 0u);
            EXPECT_EQ(m.loops, 0);
            EXPECT_EQ(m.name, nullptr);
            StopSample(&app, SAMPLE_MIDI, -1);
            EXPECT_EQ(fake.Count("open"), 1) << "an end with no music does nothing";
        }
        StopSample(&app, SAMPLE_MIDI, 0);
    }
    // Any other key closes the music, loops or not.
    ASSERT_EQ(PlayName("loop.mid", PLAY_LOOPS, 0), 0);
    StopSample(&app, SAMPLE_MIDI, 77);
    EXPECT_EQ(app.musicDevice, -1);
}

TEST_F(Music, ARepeatWhoseDeviceWentAwayOpensTheNameItKept) {
    // Played by a name the caller frees at once; then the device is closed behind the
    // library's back, so the repeat finds it gone and opens the piece again.
    char* name = strdup("Kept.mid");
    ASSERT_EQ(PlayName(name, PLAY_LOOPS, 3), 0);
    free(name);
    // The player keeps its ID, so its repeat gets kMciErrInvalidDeviceId from FakePlay and has to
    // open the name again.
    fake.open.clear();
    StopSample(&app, SAMPLE_MIDI, -1);
    ASSERT_EQ(fake.Count("open"), 2);
    EXPECT_EQ(fake.Last("open")->name, "Kept.mid");
    EXPECT_FALSE(fake.Last("open")->wide);
    // A newly opened device already stands at the start, so the play after it asks for no seek.
    EXPECT_FALSE(fake.Last("play")->seek);
    EXPECT_EQ(fake.Last("play")->notify, kWindow);
    MusicRecord m = Record();
    EXPECT_EQ(m.device, static_cast<int32_t>(fake.Last("open")->id));
    // One end takes one loop, 3 to 2, although the player tried two plays for it.
    EXPECT_EQ(m.loops, 2);
    EXPECT_EQ(m.flags, static_cast<uint32_t>(PLAY_LOOPS | PLAY_NAME_ANSI));
    ASSERT_NE(m.name, nullptr);
    // The caller's address is stale after the free, so the key must not go on pointing there.
    EXPECT_EQ(m.key, static_cast<int32_t>(reinterpret_cast<intptr_t>(m.name))) << "the key is the kept name now";
    EXPECT_EQ(IsSamplePlaying(&app, reinterpret_cast<SampleKey>("kept.mid")), 1);
    StopSample(&app, SAMPLE_MIDI, -1);
    EXPECT_EQ(fake.Count("open"), 2) << "this time the device was there";
    StopSample(&app, SAMPLE_MIDI, -1);
    EXPECT_EQ(app.musicDevice, -1) << "three passes";

    // A device ID cleared by the program is closed too; a piece played by handle through the
    // UTF-16 entry opens its item again, its handle still a handle.
    const int handle = AddMidi("item.mid");
    ASSERT_EQ(PlaySampleW(nullptr, &app, handle, kWindow, PLAY_LOOPS, 2, 0), 0);
    // Once its ID is overwritten the player cannot close this device; clearing the list keeps
    // TearDown from finding it open.
    fake.open.clear();
    app.musicDevice = -1;
    // The device is -1 but the record still holds the key and the loops, so this end repeats; with
    // the record cleared it would do nothing.
    StopSample(&app, SAMPLE_MIDI, -1);
    EXPECT_EQ(fake.Last("open")->name, "item.mid");
    EXPECT_FALSE(fake.Last("open")->wide);
    m = Record();
    EXPECT_NE(m.device, -1);
    EXPECT_EQ(m.key, handle);
    EXPECT_EQ(m.name, nullptr);
    EXPECT_EQ(m.flags, static_cast<uint32_t>(PLAY_LOOPS | PLAY_NAME_WIDE));
    StopSample(&app, SAMPLE_MIDI, 0);

    // Reopening fails: nothing is left; a repeat that fails otherwise closes the device.
    ASSERT_EQ(PlayName("gone.mid", PLAY_LOOPS, 0), 0);
    fake.open.clear();
    // Set after the first open, so that the reopening takes it.
    fake.openErrors = {275};
    StopSample(&app, SAMPLE_MIDI, -1);
    EXPECT_EQ(app.musicDevice, -1);
    EXPECT_EQ(Record().name, nullptr);
    ASSERT_EQ(PlayName("stuck.mid", PLAY_LOOPS, 0), 0);
    // The device is still open here, so the player gets this error and not the one for a missing
    // ID.
    fake.playErrors = {263};
    StopSample(&app, SAMPLE_MIDI, -1);
    EXPECT_EQ(app.musicDevice, -1);
    EXPECT_TRUE(fake.open.empty());
}

TEST_F(Music, PauseSavesThePositionAndResumeStartsFromIt) {
    EXPECT_NE(PauseSample(&app, SAMPLE_MIDI, 0), 0) << "no music";
    EXPECT_NE(ResumeSample(&app, SAMPLE_MIDI, 0), 0) << "no music";
    ASSERT_EQ(PlayName("tune.mid"), 0);
    EXPECT_NE(ResumeSample(&app, SAMPLE_MIDI, 0), 0) << "not paused";
    fake.position = 1500;
    ASSERT_EQ(PauseSample(&app, SAMPLE_MIDI, 0), 0);
    EXPECT_EQ(fake.calls[fake.calls.size() - 2].op, "position");
    EXPECT_EQ(fake.calls.back().op, "pause");
    EXPECT_EQ(Record().paused, 1);
    EXPECT_EQ(Record().position, 1500);
    // Music gives 2 here; a paused channel would give 1.
    EXPECT_EQ(GetPauseState(&app, 0), 2);
    EXPECT_EQ(GetPauseState(&app, reinterpret_cast<SampleKey>("TUNE.mid")), 2);
    EXPECT_EQ(IsSamplePlaying(&app, 0), 2);
    const size_t calls = fake.calls.size();
    EXPECT_NE(PauseSample(&app, SAMPLE_MIDI, 0), 0) << "paused already";
    EXPECT_EQ(fake.calls.size(), calls);

    ASSERT_EQ(ResumeSample(&app, SAMPLE_MIDI, 0), 0);
    EXPECT_TRUE(fake.Last("play")->seek);
    EXPECT_EQ(fake.Last("play")->from, 1500u);
    EXPECT_EQ(fake.Last("play")->notify, kWindow);
    EXPECT_EQ(Record().paused, 0);
    EXPECT_EQ(Record().position, 0);
    EXPECT_EQ(GetPauseState(&app, 0), 0);

    // The device refuses the position: it goes on from where it stands.
    ASSERT_EQ(PauseSample(&app, SAMPLE_MIDI, 0), 0);
    // One error only: the play that seeks to 1500 takes 277, and the second play, without seek,
    // finds the queue empty and succeeds.
    fake.playErrors = {277};
    ASSERT_EQ(ResumeSample(&app, SAMPLE_MIDI, 0), 0);
    EXPECT_FALSE(fake.Last("play")->seek);
    // No position to be had: 0 is saved, and the resume plays on.
    fake.positionError = 263;
    ASSERT_EQ(PauseSample(&app, SAMPLE_MIDI, 0), 0);
    EXPECT_EQ(Record().position, 0);
    // Counted to show that a saved 0 leads to a single play. fake.position is still 1500, so the 0
    // comes from the failed query.
    const int plays = fake.Count("play");
    ASSERT_EQ(ResumeSample(&app, SAMPLE_MIDI, 0), 0);
    EXPECT_EQ(fake.Count("play"), plays + 1);
    EXPECT_FALSE(fake.Last("play")->seek);

    // Errors come back unchanged and change nothing.
    fake.positionError = 0;
    fake.pauseError = 262;
    EXPECT_EQ(PauseSample(&app, SAMPLE_MIDI, 0), 262);
    EXPECT_EQ(Record().paused, 0);
    fake.pauseError = 0;
    ASSERT_EQ(PauseSample(&app, SAMPLE_MIDI, 0), 0);
    // The saved position is 1500 again, so the resume makes two plays: the seek takes 264, the
    // plain one 265. With 0 saved there would be only one.
    fake.playErrors = {264, 265};
    EXPECT_EQ(ResumeSample(&app, SAMPLE_MIDI, 0), 265) << "the error of the play from where it stands";
    EXPECT_EQ(Record().paused, 1);
    EXPECT_EQ(PauseSample(&app, SAMPLE_WAVE, 0), 0) << "type 1 is the channels'";
    EXPECT_EQ(Record().paused, 1);
}

}  // namespace
