// MIDI music as a program hears it: played through the media control interface into the null
// MIDI driver, whose log gives every message and its time, with the end of playback told to a
// notify window. These run with the driver (see tests/sound/CMakeLists.txt).
#include <gtest/gtest.h>

#include "music_midi_win32.h"

namespace {

using namespace musictest;

constexpr int kOnTimeUs = 20000;  // how far a note may stray from its time
constexpr int kStartUs = 100000;  // how soon the first note follows the play

int32_t RecordField(AppContext* app, int index) {  // the music record after the device word
    int32_t v;
    memcpy(&v, app->musicState + 4 * index, 4);
    return v;
}
constexpr int kLoopsField = 3, kPausedField = 4, kPositionField = 5;

class MusicMci : public testing::Test {
public:
    void SetUp() override {
        app = CreateAppContext(GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(app, nullptr);
        window = new NotifyWindow(app);
        ASSERT_NE(window->hwnd(), nullptr);
    }
    void TearDown() override {
        delete window;
        if (app) DestroyAppContext(app);
        for (const std::string& f : files) DeleteFileA(f.c_str());
    }
    std::string Write(const char* name, const std::vector<Note>& notes) {
        std::string path = TempPath(name);
        EXPECT_TRUE(WriteFileBytes(path, MidiFile(notes))) << path;
        files.push_back(path);
        return path;
    }
    int PlayByName(const std::string& path, int flags = 0, int loops = 1) {
        return PlaySample(nullptr, app, reinterpret_cast<SampleKey>(path.c_str()), window->hwnd(),
                          flags | PLAY_NAME_ANSI | (SAMPLE_MIDI << 16), loops, 0);
    }
    bool WaitForEnd(int ms) {
        return window->PumpUntil([this] { return app->musicDevice == -1; }, ms);
    }
    // The note-ons of one pass of `notes` starting at on[first]: keys in order, each on time
    // against the first.
    static void ExpectPass(const std::vector<MidiMessage>& on, size_t first, const std::vector<Note>& notes,
                           const char* what) {
        ASSERT_GE(on.size(), first + notes.size()) << what;
        for (size_t i = 0; i < notes.size(); ++i) {
            const MidiMessage& m = on[first + i];
            EXPECT_EQ(m.Key(), notes[i].key) << what << ", note " << i;
            long long expected = on[first].us + (notes[i].onMs - notes[0].onMs) * 1000LL;
            EXPECT_NEAR(static_cast<double>(m.us), static_cast<double>(expected), kOnTimeUs) << what << ", note " << i;
        }
    }
    AppContext* app = nullptr;
    NotifyWindow* window = nullptr;
    MidiLog log;
    std::vector<std::string> files;
};

TEST_F(MusicMci, PlaySendsTheNotesInOrderAndOnTimeThenNotifies) {
    const std::vector<Note> notes = Scale(5, 150, 100, 60);
    const std::string path = Write("scale.mid", notes);
    std::wstring wide(path.begin(), path.end());
    const int handle = AddSampleA(app, SAMPLE_MIDI, "scale", path.c_str(), static_cast<int>(path.size() + 1));
    ASSERT_NE(handle, 0);
    struct Case {
        const char* what;
        int (*play)(MusicMci* t, const std::string& path, const std::wstring& wide, int handle);
        SampleKey (*key)(const std::string& path, const std::wstring& wide, int handle);
    };
    const Case cases[] = {
        {"by ANSI name", [](MusicMci* t, const std::string& p, const std::wstring&, int) { return t->PlayByName(p); },
         [](const std::string& p, const std::wstring&, int) { return reinterpret_cast<SampleKey>(p.c_str()); }},
        {"by UTF-16 name",
         [](MusicMci* t, const std::string&, const std::wstring& w, int) {
             return PlaySampleW(nullptr, t->app, reinterpret_cast<SampleKey>(w.c_str()), t->window->hwnd(),
                                PLAY_NAME_WIDE | (SAMPLE_MIDI << 16), 1, 0);
         },
         [](const std::string&, const std::wstring& w, int) { return reinterpret_cast<SampleKey>(w.c_str()); }},
        {"by sample handle",
         [](MusicMci* t, const std::string&, const std::wstring&, int h) {
             return PlaySample(nullptr, t->app, h, t->window->hwnd(), 0, 1, 0);
         },
         [](const std::string&, const std::wstring&, int h) { return static_cast<SampleKey>(h); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const long long start = Now();
        const size_t notices = window->notices().size();
        ASSERT_EQ(c.play(this, path, wide, handle), 0);
        const long long played = Now();
        EXPECT_NE(app->musicDevice, -1);
        EXPECT_EQ(IsSamplePlaying(app, c.key(path, wide, handle)), 1);
        EXPECT_EQ(IsSamplePlaying(app, 0), 2) << "music loaded, no channel";
        ASSERT_TRUE(WaitForEnd(5000)) << "no end of playback: " << (log.NoteOns(start).empty() ? DriverHint() : "");
        ASSERT_EQ(window->notices().size(), notices + 1);
        EXPECT_EQ(window->notices().back().code, static_cast<WPARAM>(MCI_NOTIFY_SUCCESSFUL));
        EXPECT_EQ(IsSamplePlaying(app, 0), 0);
        std::vector<MidiMessage> on = log.NoteOns(start);
        ASSERT_EQ(on.size(), notes.size());
        // The piece starts at once (the first play of a process also loads the MIDI driver,
        // about 20 ms here), and its notes keep their times from there.
        EXPECT_LT(on[0].us - played, kStartUs);
        ExpectPass(on, 0, notes, c.what);
        int offs = 0;
        for (const MidiMessage& m : log.Read())
            if (m.us >= start && m.IsNoteOff()) ++offs;
        EXPECT_EQ(offs, static_cast<int>(notes.size()));
    }
}

// Wine's sequencer reads its position ahead to the next event, and still sends the one event
// it was waiting for when the pause came: the notes at or before the saved position. At the
// resume, the paused play sends the event after that one as it ends, before the new play from
// the saved position sends it again; the pause lies where that event is a note-off.
TEST_F(MusicMci, PauseStopsTheNotesAndResumeGoesOnFromTheSavedPosition) {
    const std::vector<Note> notes = Scale(8, 200, 100, 60);
    const std::string path = Write("pause.mid", notes);
    EXPECT_NE(ResumeSample(app, SAMPLE_MIDI, -1), 0) << "no music";
    EXPECT_NE(PauseSample(app, SAMPLE_MIDI, -1), 0) << "no music";
    ASSERT_EQ(PlayByName(path), 0);
    EXPECT_NE(ResumeSample(app, SAMPLE_MIDI, -1), 0) << "resume without a pause";
    ASSERT_TRUE(window->PumpUntil([this] { return !log.NoteOns().empty(); }, 3000)) << DriverHint();
    const long long first = log.NoteOns()[0].us;
    // Half-way between the third note's end and the fourth note, and only once the third note's
    // end has reached the driver: on a loaded machine the sequencer can lag behind the clock,
    // and paused while still waiting for that note-off it would send the fourth note on twice.
    constexpr int kPauseMs = 550;
    auto thirdEnded = [this, &notes, first] {
        for (const MidiMessage& m : log.Read())
            if (m.us >= first && m.IsNoteOff() && m.Key() == notes[2].key) return true;
        return false;
    };
    window->PumpUntil([&] { return Now() >= first + kPauseMs * 1000LL && thirdEnded(); }, 2000);
    ASSERT_EQ(PauseSample(app, SAMPLE_MIDI, -1), 0);
    const long long paused = Now();
    const int saved = RecordField(app, kPositionField);
    EXPECT_EQ(RecordField(app, kPausedField), 1);
    EXPECT_GE(saved, kPauseMs - 20) << "the saved position is not where it paused";
    EXPECT_LE(saved, notes[3].onMs) << "the saved position is past the next note";
    EXPECT_EQ(GetPauseState(app, 0), 2);
    EXPECT_EQ(GetPauseState(app, reinterpret_cast<SampleKey>(path.c_str())), 2);
    EXPECT_EQ(IsSamplePlaying(app, reinterpret_cast<SampleKey>(path.c_str())), 1) << "paused music is still loaded";
    EXPECT_NE(PauseSample(app, SAMPLE_MIDI, -1), 0) << "paused already";
    window->Pump(700);
    for (const MidiMessage& m : log.NoteOns(paused))
        EXPECT_EQ(m.Key(), notes[3].key) << "a note after the pause, beyond the one due at " << saved << " ms";
    EXPECT_LE(log.NoteOns(paused).size(), static_cast<size_t>(saved >= notes[3].onMs ? 1 : 0));
    bool silenced = false;
    for (const MidiMessage& m : log.Read())
        if (m.us >= paused - 5000 && m.IsAllSoundOff()) silenced = true;
    EXPECT_TRUE(silenced) << "the pause did not silence the notes sounding";
    const size_t before = log.NoteOns().size();

    const long long resumed = Now();
    ASSERT_EQ(ResumeSample(app, SAMPLE_MIDI, -1), 0);
    EXPECT_EQ(RecordField(app, kPausedField), 0);
    EXPECT_EQ(RecordField(app, kPositionField), 0);
    EXPECT_EQ(GetPauseState(app, 0), 0);
    ASSERT_TRUE(WaitForEnd(5000));
    EXPECT_EQ(window->Count(MCI_NOTIFY_SUCCESSFUL), 1);
    std::vector<MidiMessage> on = log.NoteOns();
    ASSERT_EQ(on.size(), notes.size()) << "a note twice or skipped";
    for (size_t i = 0; i < notes.size(); ++i) EXPECT_EQ(on[i].Key(), notes[i].key) << "note " << i;
    // The next note comes as long after the resume as it lay after the saved position, and the
    // rest keep their spacing.
    ASSERT_LT(before, notes.size());
    EXPECT_NEAR(static_cast<double>(on[before].us - resumed), (notes[before].onMs - saved) * 1000.0, kOnTimeUs);
    std::vector<Note> rest(notes.begin() + static_cast<long>(before), notes.end());
    ExpectPass(on, before, rest, "after the resume");
}

TEST_F(MusicMci, LoopsRepeatThroughTheEndOfPlaybackHandler) {
    const std::vector<Note> notes = Scale(3, 120, 60, 70);
    const std::string path = Write("loop.mid", notes);
    // Two passes, then the second end notification closes it.
    ASSERT_EQ(PlayByName(path, PLAY_LOOPS, 2), 0);
    EXPECT_EQ(RecordField(app, kLoopsField), 2);
    ASSERT_TRUE(WaitForEnd(5000)) << DriverHint();
    const long long closed = Now();
    window->Pump(400);
    EXPECT_EQ(window->Count(MCI_NOTIFY_SUCCESSFUL), 2) << "one notification a pass, none after the last";
    std::vector<MidiMessage> on = log.NoteOns();
    ASSERT_EQ(on.size(), 2 * notes.size());
    ExpectPass(on, 0, notes, "first pass");
    ExpectPass(on, notes.size(), notes, "second pass");
    EXPECT_TRUE(log.NoteOns(closed).empty());

    // Loops 0 repeats until stopped.
    const long long start = Now();
    ASSERT_EQ(PlayByName(path, PLAY_LOOPS, 0), 0);
    ASSERT_TRUE(window->PumpUntil([&] { return log.NoteOns(start).size() >= 3 * notes.size() + 1; }, 5000));
    EXPECT_NE(app->musicDevice, -1) << "still playing after three passes";
    StopSample(app, SAMPLE_MIDI, 0);
    EXPECT_EQ(app->musicDevice, -1);
    const long long stopped = Now();
    window->Pump(400);
    EXPECT_TRUE(log.NoteOns(stopped).empty());
    on = log.NoteOns(start);
    for (size_t i = 0; i < on.size(); ++i) EXPECT_EQ(on[i].Key(), notes[i % notes.size()].key) << "note " << i;
}

TEST_F(MusicMci, StopProtectionAndForcing) {
    const std::vector<Note> low = Scale(6, 150, 80, 50), high = Scale(6, 150, 80, 80);
    const std::string a = Write("a.mid", low), b = Write("b.mid", high);
    const SampleKey keyA = reinterpret_cast<SampleKey>(a.c_str()), keyB = reinterpret_cast<SampleKey>(b.c_str());
    auto highNotes = [this](long long after) {
        int n = 0;
        for (const MidiMessage& m : log.NoteOns(after)) n += m.Key() >= 80;
        return n;
    };

    // A stop ends the piece at once.
    ASSERT_EQ(PlayByName(a), 0);
    ASSERT_TRUE(window->PumpUntil([this] { return log.NoteOns().size() >= 2; }, 3000)) << DriverHint();
    StopSample(app, SAMPLE_MIDI, 0);
    long long now = Now();
    EXPECT_EQ(app->musicDevice, -1);
    EXPECT_EQ(IsSamplePlaying(app, keyA), 0);
    window->Pump(400);
    EXPECT_TRUE(log.NoteOns(now).empty());
    EXPECT_EQ(window->Count(MCI_NOTIFY_SUCCESSFUL), 0);

    // Protected music stays against a plain play, and goes for a forced one.
    ASSERT_EQ(PlayByName(a, PLAY_PROTECT), 0);
    const int32_t device = app->musicDevice;
    ASSERT_TRUE(window->PumpUntil([this, now] { return !log.NoteOns(now).empty(); }, 3000));
    EXPECT_EQ(PlayByName(b), -1);
    EXPECT_EQ(app->musicDevice, device);
    EXPECT_EQ(IsSamplePlaying(app, keyA), 1);
    EXPECT_EQ(IsSamplePlaying(app, keyB), 0);
    now = Now();
    window->Pump(350);
    EXPECT_FALSE(log.NoteOns(now).empty()) << "the protected piece plays on";
    EXPECT_EQ(highNotes(0), 0);

    ASSERT_EQ(PlayByName(b, PLAY_FORCE), 0);
    now = Now();
    EXPECT_EQ(IsSamplePlaying(app, keyA), 0);
    EXPECT_EQ(IsSamplePlaying(app, keyB), 1);
    ASSERT_TRUE(WaitForEnd(5000));
    for (const MidiMessage& m : log.NoteOns(now)) EXPECT_GE(m.Key(), 80) << "the replaced piece sounded on";
    EXPECT_EQ(highNotes(now), 6);
    EXPECT_EQ(window->Count(MCI_NOTIFY_SUCCESSFUL), 1) << "only the forced piece ran to its end";

    // Destroying the application closes its music first.
    ASSERT_EQ(PlayByName(a), 0);
    const int32_t last = app->musicDevice;
    ASSERT_TRUE(window->PumpUntil([this] { return log.NoteOns().size() >= 2 + 12 + 1; }, 3000));
    DestroyAppContext(app);
    app = nullptr;
    now = Now();
    window->Pump(400);
    EXPECT_TRUE(log.NoteOns(now).empty());
    MCI_STATUS_PARMS status = {};
    status.dwItem = MCI_STATUS_MODE;
    EXPECT_EQ(mciSendCommandA(static_cast<MCIDEVICEID>(last), MCI_STATUS, MCI_STATUS_ITEM,
                              reinterpret_cast<DWORD_PTR>(&status)),
              static_cast<MCIERROR>(MCIERR_INVALID_DEVICE_ID))
        << "the device is still open";
}

// How many sequencer devices this program has open.
DWORD OpenSequencers() {
    MCI_SYSINFO_PARMSA p = {};
    DWORD count = 0;
    p.lpstrReturn = reinterpret_cast<char*>(&count);
    p.dwRetSize = sizeof count;
    p.wDeviceType = MCI_DEVTYPE_SEQUENCER;
    if (mciSendCommandA(MCI_ALL_DEVICE_ID, MCI_SYSINFO, MCI_SYSINFO_QUANTITY | MCI_SYSINFO_OPEN,
                        reinterpret_cast<DWORD_PTR>(&p)) != 0)
        return 0xFFFFFFFF;
    return count;
}

// The error MCI itself gives for opening the file as a sequencer.
int OpenError(const std::string& path) {
    MCI_OPEN_PARMSA p = {};
    p.lpstrDeviceType = "sequencer";
    p.lpstrElementName = path.c_str();
    MCIERROR e = mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&p));
    if (e == 0) mciSendCommandA(p.wDeviceID, MCI_CLOSE, 0, 0);
    return static_cast<int>(e);
}

TEST_F(MusicMci, MissingOrBrokenFilesFailAndLeaveNothingOpen) {
    const std::string missing = TempPath("missing.mid");
    const std::string broken = TempPath("broken.mid");
    files.push_back(broken);
    std::vector<uint8_t> junk = MidiFile(Scale(2, 100, 50, 60));
    junk.resize(20);  // the header, and a track cut short
    junk[8] = 0x7F;   // a lying header length
    ASSERT_TRUE(WriteFileBytes(broken, junk));
    const int brokenError = OpenError(broken);
    ASSERT_NE(brokenError, 0) << "MCI opens the broken file";
    const char unterminated[4] = {'a', '.', 'm', 'i'};
    const int noZero = AddSampleA(app, SAMPLE_MIDI, "unterminated", unterminated, 4);
    const int toMissing =
        AddSampleA(app, SAMPLE_MIDI, "missing", missing.c_str(), static_cast<int>(missing.size() + 1));
    const int empty = AddSampleA(app, SAMPLE_MIDI, "empty", nullptr, 0);
    ASSERT_NE(noZero, 0);
    ASSERT_NE(toMissing, 0);
    ASSERT_NE(empty, 0);
    const std::string good = Write("good.mid", Scale(8, 150, 80, 60));

    struct Case {
        const char* what;
        SampleKey key;
        int flags;
        int expected;
    };
    const int byName = PLAY_NAME_ANSI | (SAMPLE_MIDI << 16);
    const Case cases[] = {
        {"a missing file", reinterpret_cast<SampleKey>(missing.c_str()), byName, MCIERR_FILE_NOT_FOUND},
        {"a broken file", reinterpret_cast<SampleKey>(broken.c_str()), byName, brokenError},
        {"a sample naming a missing file", toMissing, 0, MCIERR_FILE_NOT_FOUND},
        {"a sample whose name has no end", noZero, 0, -1},
        {"a sample with no data", empty, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlaySample(nullptr, app, c.key, window->hwnd(), c.flags, 1, 0), c.expected);
        EXPECT_EQ(app->musicDevice, -1);
        EXPECT_EQ(IsSamplePlaying(app, 0), 0);
        EXPECT_EQ(OpenSequencers(), 0u);
    }
    // A failing forced play closes the music that played before it.
    ASSERT_EQ(PlayByName(good), 0);
    ASSERT_TRUE(window->PumpUntil([this] { return !log.NoteOns().empty(); }, 3000)) << DriverHint();
    EXPECT_EQ(OpenSequencers(), 1u);
    EXPECT_EQ(PlaySample(nullptr, app, reinterpret_cast<SampleKey>(missing.c_str()), window->hwnd(),
                         byName | PLAY_FORCE, 1, 0),
              MCIERR_FILE_NOT_FOUND);
    const long long now = Now();
    EXPECT_EQ(app->musicDevice, -1);
    EXPECT_EQ(OpenSequencers(), 0u);
    window->Pump(400);
    EXPECT_TRUE(log.NoteOns(now).empty());
}

TEST_F(MusicMci, ARepeatAfterItsDeviceWasClosedOpensTheNameItKept) {
    const std::vector<Note> notes = Scale(3, 120, 60, 64);
    const std::string path = Write("kept.mid", notes);
    // The caller's name goes away while the music plays.
    char* name = _strdup(path.c_str());
    ASSERT_EQ(PlaySample(nullptr, app, reinterpret_cast<SampleKey>(name), window->hwnd(),
                         PLAY_NAME_ANSI | PLAY_LOOPS | (SAMPLE_MIDI << 16), 3, 0),
              0);
    memset(name, 'x', strlen(name));
    free(name);
    ASSERT_TRUE(window->PumpUntil([this] { return log.NoteOns().size() >= 1; }, 3000)) << DriverHint();
    // Someone closes the device behind the library's back; the end of playback then finds it gone.
    ASSERT_EQ(mciSendCommandA(static_cast<MCIDEVICEID>(app->musicDevice), MCI_CLOSE, 0, 0), 0u);
    const long long reopened = Now();
    StopSample(app, SAMPLE_MIDI, -1);
    ASSERT_NE(app->musicDevice, -1) << "the piece was not opened again";
    EXPECT_EQ(IsSamplePlaying(app, reinterpret_cast<SampleKey>(path.c_str())), 1);
    EXPECT_EQ(RecordField(app, kLoopsField), 2);
    ASSERT_TRUE(WaitForEnd(5000));
    std::vector<MidiMessage> on = log.NoteOns(reopened);
    ASSERT_EQ(on.size(), 2 * notes.size()) << "the reopened piece and its last pass";
    ExpectPass(on, 0, notes, "reopened");
    ExpectPass(on, notes.size(), notes, "last pass");
}

}  // namespace
