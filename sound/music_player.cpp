// The application's MIDI music: one piece at a time, open on the music device from a file
// name or from a SAMPLE_MIDI sample whose data is the file name.
#include "sound/music_player.h"

#include <stdlib.h>
#include <string.h>

#include "banks/sample_bank.h"
#include "banks/sample_text.h"
#include "sound/music_device.h"
#include "sound/music_record.h"
#include "sound/sample_channels.h"

namespace orv::sound {

namespace {

constexpr uint32_t kPlayFlagsMask = 0xFFFF;
constexpr uint32_t kNameFlags = PLAY_NAME_ANSI | PLAY_NAME_WIDE;

bool Wide(const MusicRecord& m) { return (m.flags & PLAY_NAME_WIDE) != 0; }

// Closes the device and forgets the piece; flags, loops and the notify window stay for a
// repeat to read.
void CloseMusic(MusicRecord* m) {
    if (m->device != kNoMusicDevice) CurrentMusicDevice().close(static_cast<uint32_t>(m->device), Wide(*m));
    m->device = kNoMusicDevice;
    free(m->name);
    m->name = nullptr;
    m->key = 0;
    m->paused = 0;
    m->position = 0;
}

void ClearMusic(AppContext* app) {
    MusicRecord m = LoadMusic(app);
    CloseMusic(&m);
    m.flags = 0;
    m.loops = 0;
    StoreMusic(app, m);
}

// The file name a SAMPLE_MIDI item holds, or null when its data has no zero to end it (MCI
// would read on past the item).
const char* ItemFileName(AppContext* app, SampleKey key) {
    if (KeyIsName(key) || key <= 0) return nullptr;
    SampleItem* item = SampleItemOf(app, static_cast<int>(key));
    if (!item || SampleType(item) != SAMPLE_MIDI || item->bank.dataSize <= 0) return nullptr;
    const uint8_t* data = SampleData(item);
    return memchr(data, 0, static_cast<size_t>(item->bank.dataSize)) ? reinterpret_cast<const char*>(data) : nullptr;
}

// Plays the recorded piece again from its start, opening it anew when its device went away.
void Repeat(AppContext* app, MusicRecord m) {
    const MusicDevice& device = CurrentMusicDevice();
    if (m.device != kNoMusicDevice) {
        int error = device.play(static_cast<uint32_t>(m.device), NotifyWindow(m), true, 0, Wide(m));
        if (error == 0) {
            m.paused = 0;
            m.position = 0;
            StoreMusic(app, m);
            return;
        }
        if (error != kMciErrInvalidDeviceId) {
            StoreMusic(app, m);
            ClearMusic(app);
            return;
        }
        // Closed behind the library's back: that ID may belong to someone else by now.
        m.device = kNoMusicDevice;
    }
    // The caller's name pointer may be long gone, and the play frees the record's own copy
    // before it opens: open a private copy.
    void* name = m.name ? CopyKeyName(reinterpret_cast<SampleKey>(m.name), Wide(m)) : nullptr;
    StoreMusic(app, m);
    if (m.name && !name) {
        ClearMusic(app);
        return;
    }
    // A piece played by handle keeps the wide flag of PlaySampleW, which must not make the
    // handle a name.
    uint32_t flags = m.flags & ~kNameFlags;
    if (name) flags |= Wide(m) ? PLAY_NAME_WIDE : PLAY_NAME_ANSI;
    MusicPlay again = {name ? reinterpret_cast<SampleKey>(name) : m.key, NotifyWindow(m), static_cast<int>(flags),
                       m.loops, Wide(m)};
    if (PlayMusic(app, again) != 0) {
        ClearMusic(app);
    } else if (name) {
        MusicRecord now = LoadMusic(app);
        now.key = static_cast<int32_t>(reinterpret_cast<intptr_t>(now.name));
        StoreMusic(app, now);
    }
    free(name);
}

}  // namespace

bool IsMusicKey(const AppContext* app, SampleKey key) {
    if (!MusicOpen(app) || !key) return false;
    MusicRecord m = LoadMusic(app);
    if (!KeyIsName(key)) return m.name == nullptr && m.key == static_cast<int32_t>(key);
    if (!m.name) return false;
    if (Wide(m))
        return SampleNamesEqual(static_cast<const OrvChar16*>(m.name), reinterpret_cast<const OrvChar16*>(key));
    return SampleAnsiNamesEqual(static_cast<const char*>(m.name), reinterpret_cast<const char*>(key));
}

int PlayMusic(AppContext* app, const MusicPlay& play) {
    if (!app) return -1;
    MusicRecord m = LoadMusic(app);
    if (m.device != kNoMusicDevice && (m.flags & PLAY_PROTECT) && !(play.flags & PLAY_FORCE)) return -1;
    const bool byName = (static_cast<uint32_t>(play.flags) & kNameFlags) != 0;
    // The copy is made before the old piece closes, so a name that is the record's own copy
    // is still there to copy.
    void* copy = nullptr;
    const void* element;
    if (byName) {
        if (!KeyIsName(play.key) || !(copy = CopyKeyName(play.key, play.wide))) return -1;
        element = copy;
    } else if (!(element = ItemFileName(app, play.key))) {
        return -1;
    }
    CloseMusic(&m);
    StoreMusic(app, m);

    uint32_t recorded = static_cast<uint32_t>(play.flags) & kPlayFlagsMask & ~kNameFlags;
    if (byName) recorded |= play.wide ? PLAY_NAME_WIDE : PLAY_NAME_ANSI;
    if (play.wide) recorded |= PLAY_NAME_WIDE;
    const bool wideForm = (recorded & PLAY_NAME_WIDE) != 0;
    const MusicDevice& device = CurrentMusicDevice();
    uint32_t id = 0;
    int error = device.open(element, byName && play.wide, &id);
    if (error == 0) {
        m.device = static_cast<int32_t>(id);
        m.flags = recorded;
        StoreMusic(app, m);
        error = device.play(id, play.notify, false, 0, wideForm);
    }
    if (error != 0) {
        free(copy);
        ClearMusic(app);
        return error;
    }
    m.key = static_cast<int32_t>(play.key);
    m.flags = recorded;
    m.notify = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(play.notify));
    m.loops = play.loops;
    m.paused = 0;
    m.position = 0;
    m.name = copy;
    StoreMusic(app, m);
    return 0;
}

void StopMusic(AppContext* app, SampleKey key) {
    if (!app) return;
    MusicRecord m = LoadMusic(app);
    if (key == kMusicEndKey && m.key != 0 && (m.flags & PLAY_LOOPS)) {
        bool again = true;
        if (m.loops != 0) {
            again = m.loops != 1;
            --m.loops;
        }
        if (again) {
            Repeat(app, m);
            return;
        }
    }
    ClearMusic(app);
}

int PauseMusic(AppContext* app) {
    if (!app) return -1;
    MusicRecord m = LoadMusic(app);
    if (m.device == kNoMusicDevice || m.paused) return -1;
    const MusicDevice& device = CurrentMusicDevice();
    const auto id = static_cast<uint32_t>(m.device);
    uint32_t position = 0;
    if (device.position(id, &position, Wide(m)) != 0) position = 0;
    m.position = static_cast<int32_t>(position);
    int error = device.pause(id, Wide(m));
    if (error == 0) m.paused = 1;
    StoreMusic(app, m);
    return error;
}

int ResumeMusic(AppContext* app) {
    if (!app) return -1;
    MusicRecord m = LoadMusic(app);
    if (m.device == kNoMusicDevice || !m.paused) return -1;
    const MusicDevice& device = CurrentMusicDevice();
    const auto id = static_cast<uint32_t>(m.device);
    int error = -1;
    if (m.position != 0) error = device.play(id, NotifyWindow(m), true, static_cast<uint32_t>(m.position), Wide(m));
    // Without a saved position, or when the device refuses it, it goes on from where it stands.
    if (error != 0) error = device.play(id, NotifyWindow(m), false, 0, Wide(m));
    if (error == 0) {
        m.paused = 0;
        m.position = 0;
        StoreMusic(app, m);
    }
    return error;
}

}  // namespace orv::sound
