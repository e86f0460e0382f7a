// MIDI music as a program hears it: played through the media control interface into the null
// MIDI driver, whose log gives every message and its time, with the end of playback told to a
// notify window. These run with the driver (see tests/sound/CMakeLists.txt).
#include <gtest/gtest.h>

#include "music_midi_win32.h"

namespace {

using namespace musictest;

constexpr int kOnTimeUs = 20000;  // how far a note may stray from its time

[[maybe_unused]] int32_t RecordField(AppContext* app, int index) {  // the music record after the device word
    int32_t v;
    memcpy(&v, app->musicState + 4 * index, 4);
    return v;
}
[[maybe_unused]] constexpr int kFlagsField = 1, kLoopsField = 3, kPausedField = 4, kPositionField = 5;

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
        EXPECT_NE(app->musicDevice, -1);
        EXPECT_EQ(IsSamplePlaying(app, c.key(path, wide, handle)), 1);
        EXPECT_EQ(IsSamplePlaying(app, 0), 2) << "music loaded, no channel";
        ASSERT_TRUE(WaitForEnd(5000)) << "no end of playback: " << (log.NoteOns(start).empty() ? DriverHint() : "");
        ASSERT_EQ(window->notices().size(), notices + 1);
        EXPECT_EQ(window->notices().back().code, static_cast<WPARAM>(MCI_NOTIFY_SUCCESSFUL));
        EXPECT_EQ(IsSamplePlaying(app, 0), 0);
        std::vector<MidiMessage> on = log.NoteOns(start);
        ASSERT_EQ(on.size(), notes.size());
        ExpectPass(on, 0, notes, c.what);
        int offs = 0;
        for (const MidiMessage& m : log.Read())
            if (m.us >= start && m.IsNoteOff()) ++offs;
        EXPECT_EQ(offs, static_cast<int>(notes.size()));
    }
}

}  // namespace
