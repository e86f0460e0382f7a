// The channel records of an application and what every channel call needs of them.
#include <stdlib.h>
#include <string.h>

#include "banks/sample_text.h"
#include "sound/sample_channels.h"
#include "sound/sound_shared.h"

namespace orv::sound {

namespace {

// The low half of a channel's flags belongs to the current play and is wiped with it; bits above,
// such as the lock, outlast it.
constexpr uint32_t kPlayFlagsMask = 0xFFFF;

// Searches the sounds of all active managers for this pointer. s is only compared, never
// dereferenced, since it may point at a destroyed sound. The lock is held for the whole walk, and
// without a shared API no sound counts as live.
bool SoundIsLive(CSound* s) {
    os::LockGuard hold(SoundLock());
    CSoundAPI* api = SharedSoundAPI();
    if (!api) return false;
    int m = api->managers.usedHead;
    while (auto* manager = static_cast<CSoundManager*>(api->managers.ListGetNext(&m))) {
        int h = manager->GetFirstSoundHandle();
        while (CSound* each = manager->GetNextSound(&h)) {
            if (each == s) return true;
            // A cursor of 0 marks the end of the list. It is tested after the comparison, so the
            // last entry is still checked.
            if (h == 0) break;
        }
        if (m == 0) break;
    }
    return false;
}

}  // namespace

int ClampTo(int v, int low, int high) { return v < low ? low : v > high ? high : v; }

ChannelRecord* Channels(AppContext* app) { return reinterpret_cast<ChannelRecord*>(app->channels); }

int ChannelCount(AppContext* app) { return ClampTo(app->channelCount, 1, APP_CHANNEL_COUNT); }

ChannelRecord* ChannelOf(AppContext* app, int n) {
    if (!app || n < 1 || n > ChannelCount(app)) return nullptr;
    return &Channels(app)[n - 1];
}

// Only the sound pointer is forgotten. The sample or name stays, so the channel remains in use and
// ChannelEnded reports it as ended until it is cleared.
CSound* ChannelSound(ChannelRecord* c) {
    if (c->sound && !SoundIsLive(c->sound)) c->sound = nullptr;
    return c->sound;
}

// Both tests are needed: a play by name records sample 0, and a play by handle has no name.
bool ChannelInUse(const ChannelRecord* c) { return c->sample != 0 || c->name != nullptr; }

bool ChannelEnded(ChannelRecord* c) {
    if (!ChannelInUse(c)) return false;
    CSound* s = ChannelSound(c);
    return !s || (!s->IsPlaying() && !s->IsPaused());
}

void ClearChannel(ChannelRecord* c) {
    if (CSound* s = ChannelSound(c)) {
        s->Stop(1, 1);
        s->Unload();
    }
    free(c->name);
    c->name = nullptr;
    c->sound = nullptr;
    c->sample = 0;
    c->flags &= ~kPlayFlagsMask;
}

// The cast turns negative keys into large values, so -1, the music end key, has to be excluded by
// itself.
bool KeyIsName(SampleKey key) { return static_cast<uintptr_t>(key) > 0xFFFF && key != -1; }

void* CopyKeyName(SampleKey key, bool wide) {
    size_t bytes =
        wide ? (static_cast<size_t>(SampleNameUnits(reinterpret_cast<const OrvChar16*>(key))) + 1) * sizeof(OrvChar16)
             : strlen(reinterpret_cast<const char*>(key)) + 1;
    void* copy = malloc(bytes);
    if (copy) memcpy(copy, reinterpret_cast<const void*>(key), bytes);
    return copy;
}

// A handle never matches a channel played by name, nor a name one played by handle. The key is
// read in the form the channel recorded, so the caller must pass the name in that same form.
bool ChannelHolds(const ChannelRecord* c, SampleKey key) {
    if (!key || !ChannelInUse(c)) return false;
    if (!KeyIsName(key)) return c->name == nullptr && c->sample == static_cast<int32_t>(key);
    if (!c->name) return false;
    if (c->flags & PLAY_NAME_WIDE)
        return SampleNamesEqual(static_cast<const OrvChar16*>(c->name), reinterpret_cast<const OrvChar16*>(key));
    return SampleAnsiNamesEqual(static_cast<const char*>(c->name), reinterpret_cast<const char*>(key));
}

ChannelRecord* FirstChannelHolding(AppContext* app, SampleKey key) {
    if (!app || !key) return nullptr;
    for (int i = 0; i < APP_CHANNEL_COUNT; ++i)
        if (ChannelHolds(&Channels(app)[i], key)) return &Channels(app)[i];
    return nullptr;
}

// Two percentages become a scale of 0 to 1000: master 50 and channel 80 send 400, both at 100 send
// 1000.
void ApplyChannelVolume(AppContext* app, ChannelRecord* c) {
    if (CSound* s = ChannelSound(c)) s->SetVolume(app->masterVolume * c->volume / 10);
}

// The sum is limited before scaling: master 60 and channel 70 make 130, cut to 100 and sent as
// 1000.
void ApplyChannelPan(AppContext* app, ChannelRecord* c) {
    if (CSound* s = ChannelSound(c)) s->SetPan(ClampTo(app->masterPan + c->pan, -100, 100) * 10);
}

}  // namespace orv::sound
