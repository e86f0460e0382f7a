// The music device under Windows: the media control interface's "sequencer".
#include <windows.h>
#include <mmsystem.h>

#include "sound/music_device.h"

// Implements the music device table by turning each request into one MCI command with a zeroed
// parameter block. Open yields the ID that the other functions pass on through Send, and MCI
// errors go back unchanged as int. The player compares results with its own two constants, so
// these checks stop the build if they differ from the system's.
static_assert(orv::sound::kMciErrInvalidDeviceId == MCIERR_INVALID_DEVICE_ID, "MCI error");
static_assert(orv::sound::kMciErrDeviceNotInstalled == MCIERR_DEVICE_NOT_INSTALLED, "MCI error");

namespace orv::sound {

namespace {

// The blocks sent through here hold no text, so one struct serves both forms; Open's do, so it
// makes its own calls.
int Send(bool wide, uint32_t id, UINT message, DWORD flags, void* parms) {
    auto p = reinterpret_cast<DWORD_PTR>(parms);
    return static_cast<int>(wide ? mciSendCommandW(id, message, flags, p) : mciSendCommandA(id, message, flags, p));
}

// The name must match wide, as the cast is unchecked. The command goes to ID 0 because no device
// exists yet.
int Open(const void* name, bool wide, uint32_t* id) {
    MCIERROR error;
    if (wide) {
        MCI_OPEN_PARMSW p = {};
        p.lpstrDeviceType = L"sequencer";
        p.lpstrElementName = static_cast<const wchar_t*>(name);
        error = mciSendCommandW(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&p));
        *id = p.wDeviceID;
    } else {
        MCI_OPEN_PARMSA p = {};
        p.lpstrDeviceType = "sequencer";
        p.lpstrElementName = static_cast<const char*>(name);
        error = mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&p));
        *id = p.wDeviceID;
    }
    return static_cast<int>(error);
}

// Returns without waiting for the end, which MCI reports to the notify window. MCI reads dwFrom
// only when MCI_FROM is set, so without seek the value of from has no effect.
int Play(uint32_t id, HWND notify, bool seek, uint32_t from, bool wide) {
    MCI_PLAY_PARMS p = {};
    p.dwCallback = reinterpret_cast<DWORD_PTR>(notify);
    p.dwFrom = from;
    return Send(wide, id, MCI_PLAY, MCI_NOTIFY | (seek ? MCI_FROM : 0), &p);
}

int Pause(uint32_t id, bool wide) {
    MCI_GENERIC_PARMS p = {};
    return Send(wide, id, MCI_PAUSE, 0, &p);
}

// The value is in the device's current time format, the same units Play takes as from, so a saved
// position can be handed straight back.
int Position(uint32_t id, uint32_t* position, bool wide) {
    MCI_STATUS_PARMS p = {};
    p.dwItem = MCI_STATUS_POSITION;
    int error = Send(wide, id, MCI_STATUS, MCI_STATUS_ITEM, &p);
    *position = static_cast<uint32_t>(p.dwReturn);
    return error;
}

void Close(uint32_t id, bool wide) {
    MCI_GENERIC_PARMS p = {};
    Send(wide, id, MCI_CLOSE, 0, &p);
}

const MusicDevice kMci = {Open, Play, Pause, Position, Close};

}  // namespace

const MusicDevice& PlatformMusicDevice() { return kMci; }

}  // namespace orv::sound
