// The music part of the demo: a tune as a SAMPLE_MIDI sample, played with a notify window that
// answers the end of each pass as a program must, with StopSample(app, SAMPLE_MIDI, -1).
#include "demo/music_demo_win32.h"

#include <windows.h>
#include <mmsystem.h>
#include <stdio.h>
#include <string.h>

#include "orvane.h"

namespace demo {

namespace {

// A standard MIDI file of format 0 at 480 ticks a quarter note, 120 quarter notes a minute:
// eight notes on a piano, 2.25 s.
const uint8_t kHeader[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
const uint8_t kTrack[] = {
    0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,              // tempo: 500 000 us a quarter note
    0x00, 0xC0, 0x00,                                      // channel 1: piano
    0x00, 0x90, 0x3C, 0x64, 0x81, 0x70, 0x80, 0x3C, 0x00,  // C4, an eighth
    0x00, 0x90, 0x40, 0x64, 0x81, 0x70, 0x80, 0x40, 0x00,  // E4, an eighth
    0x00, 0x90, 0x43, 0x64, 0x81, 0x70, 0x80, 0x43, 0x00,  // G4, an eighth
    0x00, 0x90, 0x48, 0x64, 0x81, 0x70, 0x80, 0x48, 0x00,  // C5, an eighth
    0x00, 0x90, 0x43, 0x64, 0x81, 0x70, 0x80, 0x43, 0x00,  // G4, an eighth
    0x00, 0x90, 0x40, 0x64, 0x81, 0x70, 0x80, 0x40, 0x00,  // E4, an eighth
    0x00, 0x90, 0x3E, 0x64, 0x81, 0x70, 0x80, 0x3E, 0x00,  // D4, an eighth
    0x00, 0x90, 0x3C, 0x64, 0x87, 0x40, 0x80, 0x3C, 0x00,  // C4, a half
    0x00, 0xFF, 0x2F, 0x00,                                // end of track
};
constexpr int kPasses = 2;
constexpr DWORD kTimeoutMs = 15000;

struct Player {
    AppContext* app;
    int ends;
};

LRESULT CALLBACK NotifyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* player = reinterpret_cast<Player*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (message == MM_MCINOTIFY && player) {
        // Only a pass of the piece open now that ran to its end; a stop aborts a play, a pause
        // and resume supersede it.
        if (wParam == MCI_NOTIFY_SUCCESSFUL && lParam == player->app->musicDevice) {
            ++player->ends;
            printf("Music: pass %d ended (MM_MCINOTIFY from device %ld)\n", player->ends, static_cast<long>(lParam));
            StopSample(player->app, SAMPLE_MIDI, -1);
        }
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

bool WriteTune(const char* path) {
    FILE* f = fopen(path, "wb");
    if (!f) return false;
    const uint32_t size = sizeof kTrack;
    const uint8_t length[4] = {static_cast<uint8_t>(size >> 24), static_cast<uint8_t>(size >> 16),
                               static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size)};
    bool ok = fwrite(kHeader, 1, sizeof kHeader, f) == sizeof kHeader && fwrite(length, 1, 4, f) == 4 &&
              fwrite(kTrack, 1, sizeof kTrack, f) == sizeof kTrack;
    return fclose(f) == 0 && ok;
}

// Takes the notify window's messages for ms, or until the music closes.
void Pump(AppContext* app, DWORD ms) {
    const DWORD start = GetTickCount();
    while (app->musicDevice != -1 && GetTickCount() - start < ms) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

const char* NoteName(int key) {
    static const char* const names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    return names[key % 12];
}

// Prints the driver's lines with their time from the first one, and what each message means.
void PrintDriverLog(const char* path) {
    FILE* f = fopen(path, "r");
    if (!f) {
        printf("Music: no MIDI driver log (%s); the system's own MIDI driver played the tune\n", path);
        return;
    }
    printf("Music: what reached the MIDI driver (%s):\n", path);
    char line[700];
    long long first = -1;
    int notes = 0;
    while (fgets(line, sizeof line, f)) {
        long long us = 0;
        char what[16] = {}, data[660] = {};
        if (sscanf(line, "%lld %15s %659s", &us, what, data) < 2) continue;
        if (first < 0) first = us;
        const long ms = static_cast<long>((us - first) / 1000);
        if (strcmp(what, "data") != 0) {
            printf("  %6ld ms  %s\n", ms, what);
            continue;
        }
        const unsigned long m = strtoul(data, nullptr, 16);
        const int status = static_cast<int>(m & 0xF0), channel = static_cast<int>(m & 0x0F) + 1;
        const int a = static_cast<int>((m >> 8) & 0x7F), b = static_cast<int>((m >> 16) & 0x7F);
        if (status == 0x90 && b) {
            ++notes;
            printf("  %6ld ms  %06lx  note on   %s%d velocity %d, channel %d\n", ms, m, NoteName(a), a / 12 - 1, b,
                   channel);
        } else if (status == 0x80 || status == 0x90) {
            printf("  %6ld ms  %06lx  note off  %s%d, channel %d\n", ms, m, NoteName(a), a / 12 - 1, channel);
        } else if (status == 0xC0) {
            printf("  %6ld ms  %06lx  program %d, channel %d\n", ms, m, a + 1, channel);
        } else if (status == 0xB0 && a == 120) {
            printf("  %6ld ms  %06lx  all sound off, channel %d\n", ms, m, channel);
        } else {
            printf("  %6ld ms  %06lx\n", ms, m);
        }
    }
    fclose(f);
    printf("Music: %d notes reached the driver\n", notes);
}

}  // namespace

bool RunMusicDemo(const char* out) {
    char tune[MAX_PATH], logPath[MAX_PATH];
    snprintf(tune, sizeof tune, "%s\\tune.mid", out);
    snprintf(logPath, sizeof logPath, "%s\\midi_log.txt", out);
    if (!WriteTune(tune)) {
        printf("Music: could not write %s\n", tune);
        return false;
    }
    DeleteFileA(logPath);
    SetEnvironmentVariableA("ORVANE_MIDI_LOG", logPath);

    AppContext* app = CreateAppContext(GetModuleHandleA(nullptr), nullptr);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = NotifyProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "OrvaneDemoMusic";
    RegisterClassA(&wc);
    HWND notify = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    Player player = {app, 0};
    SetWindowLongPtrA(notify, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&player));
    bool ok = false;
    // The sample's data is the file name, its zero included.
    const int sample =
        app && notify ? AddSampleA(app, SAMPLE_MIDI, "tune", tune, static_cast<int>(strlen(tune) + 1)) : 0;
    if (!sample) {
        printf("Music: no application, notify window or sample\n");
    } else if (int result = PlaySample(nullptr, app, sample, notify, PLAY_LOOPS, kPasses, 0); result != 0) {
        printf("Music: PlaySample failed (%d)\n", result);
    } else {
        printf("Music: playing %s (sample %d) twice on MCI device %d\n", tune, sample, app->musicDevice);
        const DWORD start = GetTickCount();
        Pump(app, kTimeoutMs);
        ok = app->musicDevice == -1 && player.ends == kPasses;
        printf("Music: %s after %lu ms, %d passes\n", ok ? "closed" : "still open", GetTickCount() - start,
               player.ends);
        if (!ok) printf("Music: its end never came (Wine plays MIDI only through the null MIDI driver)\n");
        PrintDriverLog(logPath);
    }
    if (notify) DestroyWindow(notify);
    if (app) DestroyAppContext(app);
    SetEnvironmentVariableA("ORVANE_MIDI_LOG", nullptr);
    return ok;
}

}  // namespace demo
