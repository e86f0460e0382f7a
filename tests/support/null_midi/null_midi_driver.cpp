// A null MIDI output driver for the music tests and the demo: Wine loads it as the MIDI mapper
// (midimap.dll, with WINEDLLOVERRIDES=midimap=n) where the machine has no MIDI device. It
// accepts every message and appends it, with the time it arrived, to the file that the
// environment variable ORVANE_MIDI_LOG names, read anew for each message so that every test
// can have a file of its own. One line per message:
//   <microseconds> open | close | reset | data <message, hex> | long <bytes, hex>
// The microseconds are QueryPerformanceCounter's, so a program in the same process can place
// its own moments among them.
#include <windows.h>
#include <mmsystem.h>
#include <mmddk.h>
#include <stdio.h>

extern "C" BOOL WINAPI DriverCallback(DWORD_PTR callback, DWORD flags, HDRVR device, DWORD message, DWORD_PTR user,
                                      DWORD_PTR param1, DWORD_PTR param2);

namespace {

CRITICAL_SECTION g_lock;
MIDIOPENDESC g_open;
DWORD g_callbackFlags;
bool g_isOpen;

long long Microseconds() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return now.QuadPart / frequency.QuadPart * 1000000 +
           now.QuadPart % frequency.QuadPart * 1000000 / frequency.QuadPart;
}

void Log(long long when, const char* what) {
    char path[MAX_PATH];
    DWORD n = GetEnvironmentVariableA("ORVANE_MIDI_LOG", path, sizeof path);
    if (n == 0 || n >= sizeof path) return;
    char line[640];
    int length = snprintf(line, sizeof line, "%lld %s\n", when, what);
    if (length <= 0 || length >= static_cast<int>(sizeof line)) return;
    EnterCriticalSection(&g_lock);
    HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written;
        WriteFile(file, line, static_cast<DWORD>(length), &written, nullptr);
        CloseHandle(file);
    }
    LeaveCriticalSection(&g_lock);
}

void Notify(DWORD message, DWORD_PTR param) {
    DriverCallback(g_open.dwCallback, g_callbackFlags, reinterpret_cast<HDRVR>(g_open.hMidi), message,
                   g_open.dwInstance, param, 0);
}

DWORD Capabilities(MIDIOUTCAPSW* out, DWORD size) {
    if (!out) return MMSYSERR_INVALPARAM;
    MIDIOUTCAPSW caps = {};
    caps.wMid = 0xFF;
    caps.wPid = 1;
    caps.vDriverVersion = 0x0100;
    lstrcpynW(caps.szPname, L"Orvane null MIDI", MAXPNAMELEN);
    caps.wTechnology = MOD_MAPPER;
    caps.wVoices = 16;
    caps.wNotes = 16;
    caps.wChannelMask = 0xFFFF;
    memcpy(out, &caps, size < sizeof caps ? size : sizeof caps);
    return MMSYSERR_NOERROR;
}

DWORD LongData(MIDIHDR* header) {
    long long when = Microseconds();
    if (!header || !(header->dwFlags & MHDR_PREPARED)) return MIDIERR_UNPREPARED;
    char text[600] = "long ";
    size_t at = 5;
    for (DWORD i = 0; i < header->dwBufferLength && at + 3 < sizeof text; ++i)
        at += snprintf(text + at, sizeof text - at, "%02x", static_cast<unsigned char>(header->lpData[i]));
    Log(when, text);
    header->dwFlags = (header->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
    Notify(MOM_DONE, reinterpret_cast<DWORD_PTR>(header));
    return MMSYSERR_NOERROR;
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) InitializeCriticalSection(&g_lock);
    if (reason == DLL_PROCESS_DETACH) DeleteCriticalSection(&g_lock);
    return TRUE;
}

extern "C" LRESULT CALLBACK DriverProc(DWORD_PTR, HDRVR driver, UINT message, LPARAM p1, LPARAM p2) {
    switch (message) {
        case DRV_LOAD:
        case DRV_FREE:
        case DRV_OPEN:
        case DRV_CLOSE:
        case DRV_ENABLE:
        case DRV_DISABLE:
            return 1;
        default:
            return DefDriverProc(0, driver, message, p1, p2);
    }
}

extern "C" DWORD WINAPI modMessage(UINT, UINT message, DWORD_PTR, DWORD_PTR p1, DWORD_PTR p2) {
    switch (message) {
        case DRVM_INIT:
        case DRVM_EXIT:
        case DRVM_ENABLE:
        case DRVM_DISABLE:
            return MMSYSERR_NOERROR;
        case MODM_GETNUMDEVS:
            return 1;
        case MODM_GETDEVCAPS:
            return Capabilities(reinterpret_cast<MIDIOUTCAPSW*>(p1), static_cast<DWORD>(p2));
        case MODM_OPEN: {
            if (g_isOpen) return MMSYSERR_ALLOCATED;
            const auto* desc = reinterpret_cast<const MIDIOPENDESC*>(p1);
            if (!desc) return MMSYSERR_INVALPARAM;
            g_open = *desc;
            g_callbackFlags = HIWORD(static_cast<DWORD>(p2) & CALLBACK_TYPEMASK);
            g_isOpen = true;
            Log(Microseconds(), "open");
            Notify(MOM_OPEN, 0);
            return MMSYSERR_NOERROR;
        }
        case MODM_CLOSE:
            if (!g_isOpen) return MMSYSERR_ERROR;
            Log(Microseconds(), "close");
            Notify(MOM_CLOSE, 0);
            g_isOpen = false;
            return MMSYSERR_NOERROR;
        case MODM_DATA: {
            char text[32];
            long long when = Microseconds();
            snprintf(text, sizeof text, "data %06lx", static_cast<unsigned long>(p1 & 0xFFFFFF));
            Log(when, text);
            return MMSYSERR_NOERROR;
        }
        case MODM_LONGDATA:
            return LongData(reinterpret_cast<MIDIHDR*>(p1));
        case MODM_RESET:
            Log(Microseconds(), "reset");
            return MMSYSERR_NOERROR;
        case MODM_PREPARE:
        case MODM_UNPREPARE:
            // winmm prepares the headers itself.
            return MMSYSERR_NOTSUPPORTED;
        default:
            return MMSYSERR_NOTSUPPORTED;
    }
}
