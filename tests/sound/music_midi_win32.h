// What the music tests need around the library: standard MIDI files written from a list of
// notes, the null MIDI driver's log (tests/support/null_midi) read back as timed messages, and
// a message-only notify window that answers the end of playback as a program must, with
// StopSample(app, SAMPLE_MIDI, -1).
#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "orvane.h"

namespace musictest {

// The clock the null driver stamps its lines with, in microseconds.
inline long long Now() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return now.QuadPart / frequency.QuadPart * 1000000 +
           now.QuadPart % frequency.QuadPart * 1000000 / frequency.QuadPart;
}

struct Note {
    int onMs;
    int offMs;
    uint8_t key;
};

// Notes `gapMs` apart from 0, each `lengthMs` long, keys from `first` up.
inline std::vector<Note> Scale(int count, int gapMs, int lengthMs, uint8_t first) {
    std::vector<Note> notes;
    for (int i = 0; i < count; ++i) notes.push_back({i * gapMs, i * gapMs + lengthMs, static_cast<uint8_t>(first + i)});
    return notes;
}

// A format 0 standard MIDI file, channel 1, at 1000 ticks a quarter note and a quarter note a
// second, so that a tick is a millisecond.
inline std::vector<uint8_t> MidiFile(const std::vector<Note>& notes) {
    struct Event {
        int ms;
        int order;  // note-offs before note-ons at the same time
        uint8_t bytes[3];
    };
    std::vector<Event> events;
    for (const Note& n : notes) {
        events.push_back({n.onMs, 1, {0x90, n.key, 100}});
        events.push_back({n.offMs, 0, {0x80, n.key, 0}});
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.ms != b.ms ? a.ms < b.ms : a.order < b.order; });
    std::vector<uint8_t> track = {0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40};  // tempo: 1 000 000 us a quarter
    auto delta = [&track](int ticks) {
        uint8_t groups[5];
        int n = 0;
        do {
            groups[n++] = static_cast<uint8_t>(ticks & 0x7F);
            ticks >>= 7;
        } while (ticks);
        while (n > 1) track.push_back(static_cast<uint8_t>(groups[--n] | 0x80));
        track.push_back(groups[0]);
    };
    int at = 0;
    for (const Event& e : events) {
        delta(e.ms - at);
        at = e.ms;
        track.insert(track.end(), e.bytes, e.bytes + 3);
    }
    delta(0);
    track.insert(track.end(), {0xFF, 0x2F, 0x00});
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x03, 0xE8, 'M', 'T', 'r', 'k'};
    const auto size = static_cast<uint32_t>(track.size());
    for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<uint8_t>(size >> shift));
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

inline std::string TempPath(const char* name) {
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%sorvane_music_%lu_%s", folder, GetCurrentProcessId(), name);
    return path;
}

inline bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

// One line of the driver's log.
struct MidiMessage {
    long long us;
    std::string what;  // open, close, reset, data, long
    uint32_t data;     // the short message: status | first byte << 8 | second << 16
    bool IsNoteOn() const { return what == "data" && (data & 0xF0) == 0x90 && ((data >> 16) & 0x7F) != 0; }
    bool IsNoteOff() const {
        return what == "data" && ((data & 0xF0) == 0x80 || ((data & 0xF0) == 0x90 && ((data >> 16) & 0x7F) == 0));
    }
    bool IsAllSoundOff() const { return what == "data" && (data & 0xF0) == 0xB0 && ((data >> 8) & 0x7F) == 120; }
    int Key() const { return static_cast<int>((data >> 8) & 0x7F); }
};

// The null driver's log of this test: a file of its own, named to the driver through the
// environment it reads for every message.
class MidiLog {
public:
    MidiLog() : path_(TempPath("midi.log")) {
        DeleteFileA(path_.c_str());
        SetEnvironmentVariableA("ORVANE_MIDI_LOG", path_.c_str());
    }
    ~MidiLog() {
        SetEnvironmentVariableA("ORVANE_MIDI_LOG", nullptr);
        DeleteFileA(path_.c_str());
    }
    std::vector<MidiMessage> Read() const {
        std::vector<MidiMessage> out;
        FILE* f = fopen(path_.c_str(), "r");
        if (!f) return out;
        char line[700];
        while (fgets(line, sizeof line, f)) {
            MidiMessage m = {};
            char what[16] = {};
            char rest[660] = {};
            if (sscanf(line, "%lld %15s %659s", &m.us, what, rest) < 2) continue;
            m.what = what;
            if (m.what == "data") m.data = static_cast<uint32_t>(strtoul(rest, nullptr, 16));
            out.push_back(m);
        }
        fclose(f);
        return out;
    }
    std::vector<MidiMessage> NoteOns(long long after = 0) const {
        std::vector<MidiMessage> out;
        for (const MidiMessage& m : Read())
            if (m.IsNoteOn() && m.us >= after) out.push_back(m);
        return out;
    }

private:
    std::string path_;
};

// Why nothing reached the driver, for the failure message.
inline std::string DriverHint() {
    return "no MIDI message reached the null driver: the music tests run with midimap.dll "
           "(tests/support/null_midi) beside the program and ORVANE_WINEDLLOVERRIDES=midimap=n";
}

// A message-only window told of the end of playback; it answers as a program must.
class NotifyWindow {
public:
    struct Notice {
        WPARAM code;
        LPARAM device;
        long long us;
    };

    explicit NotifyWindow(AppContext* app) : app_(app) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "OrvaneMusicNotify";
        RegisterClassA(&wc);
        hwnd_ = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~NotifyWindow() { DestroyWindow(hwnd_); }
    HWND hwnd() const { return hwnd_; }
    const std::vector<Notice>& notices() const { return notices_; }
    int Count(WPARAM code) const {
        return static_cast<int>(
            std::count_if(notices_.begin(), notices_.end(), [code](const Notice& n) { return n.code == code; }));
    }

    // Takes the window's messages until done() holds or ms pass; whether done() held.
    template <typename Done>
    bool PumpUntil(Done done, int ms) {
        const long long end = Now() + ms * 1000LL;
        for (;;) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            if (done()) return true;
            if (Now() >= end) return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
        }
    }
    void Pump(int ms) {
        PumpUntil([] { return false; }, ms);
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<NotifyWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (message == MM_MCINOTIFY && self) {
            self->notices_.push_back({wParam, lParam, Now()});
            if (wParam == MCI_NOTIFY_SUCCESSFUL && lParam == self->app_->musicDevice)
                StopSample(self->app_, SAMPLE_MIDI, -1);
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }

    AppContext* app_;
    HWND hwnd_ = nullptr;
    std::vector<Notice> notices_;
};

}  // namespace musictest
