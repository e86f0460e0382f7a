// The music record of an application (its musicDevice word and the musicState bytes after it),
// read and written whole, and what asks about it.
#pragma once

#include <string.h>

#include "orvane/sound.h"
#include "orvane/window.h"

namespace orv::sound {

constexpr int32_t kNoMusicDevice = -1;

struct MusicRecord {
    int32_t device;   // MCI device ID, kNoMusicDevice when none is open
    int32_t key;      // the sample handle, or the name pointer the music was played by
    uint32_t flags;   // the play's PLAY_ flags; PLAY_NAME_WIDE from PlaySampleW
    uint32_t notify;  // the window told when playback ends
    int32_t loops;    // passes still to come; 0 repeats for ever
    int32_t paused;
    int32_t position;  // where the last pause stopped, 0 if none
    void* name;        // owned copy of the file name (wide when PLAY_NAME_WIDE), or null
};
static_assert(sizeof(MusicRecord) == sizeof(AppContext::musicDevice) + sizeof(AppContext::musicState), "music record");
static_assert(offsetof(AppContext, musicState) == offsetof(AppContext, musicDevice) + 4, "music record");

inline MusicRecord LoadMusic(const AppContext* app) {
    MusicRecord m;
    memcpy(&m, &app->musicDevice, sizeof m);
    return m;
}

inline void StoreMusic(AppContext* app, const MusicRecord& m) {
    // Two stores, as the record spans two members of the application.
    memcpy(&app->musicDevice, &m.device, sizeof m.device);
    memcpy(app->musicState, &m.key, sizeof app->musicState);
}

inline HWND NotifyWindow(const MusicRecord& m) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(m.notify)); }

inline bool MusicOpen(const AppContext* app) { return app->musicDevice != kNoMusicDevice; }

// The key names the music: its handle (played by handle), or its name ignoring case.
bool IsMusicKey(const AppContext* app, SampleKey key);

}  // namespace orv::sound
