// PlaySample: loading a deferred sample, choosing a channel and starting the sound on it; music
// goes to its own player.
#include <stdlib.h>
#include <string.h>

#include <new>

#include "banks/sample_bank.h"
#include "banks/sample_records.h"
#include "banks/sample_text.h"
#include "sound/music_player.h"
#include "sound/sample_channels.h"
#include "sound/sample_files.h"

using namespace orv;
using namespace orv::sound;

namespace {

constexpr int kNoChannelFree = 1;
constexpr uint32_t kPlayFlagsMask = 0xFFFF;

// Opens the byte range named by the item's deferred record and has the bank load from it. The
// stream is deleted here whether or not the load worked.
int LoadDeferred(AppContext* app, int handle, SampleItem* item) {
    SampleDeferredRecord record;
    if (!ReadDeferredRecord(item, &record)) return -1;
    CInputFile* file = OpenSampleFile({record.file, nullptr, false, record.offset, record.size});
    if (!file) return -1;
    int result = LoadDeferredSample(app, handle, file);
    file->Delete();
    return result;
}

// The channel to play on, or null with *result -1 (protected) or 1 (none free).
ChannelRecord* ChooseChannel(AppContext* app, int flags, int channel, int* result) {
    const int count = ChannelCount(app);
    ChannelRecord* all = Channels(app);
    // Naming a channel skips the lock test. A number outside 1..count is not an error but falls
    // through to the automatic choice.
    if (channel >= 1 && channel <= count) {
        ChannelRecord* c = &all[channel - 1];
        // Clearing comes before the protection test, so a protected sound that has run out no
        // longer blocks its channel.
        if (ChannelEnded(c)) ClearChannel(c);
        if (ChannelInUse(c) && (c->flags & PLAY_PROTECT) && !(flags & PLAY_FORCE)) {
            *result = -1;
            return nullptr;
        }
        return c;
    }
    // Unlocked channels are tried in order of least harm: the first one free or ended, then the
    // first whose sound is unprotected, which gets cut off. With channel 1 protected, 2 playing
    // unprotected and 3 free, 3 is taken; were 3 busy, it would be 2.
    ChannelRecord *firstUnlocked = nullptr, *firstUnprotected = nullptr;
    for (int i = 0; i < count; ++i) {
        ChannelRecord* c = &all[i];
        if (c->flags & CHANNEL_LOCKED) continue;
        if (!firstUnlocked) firstUnlocked = c;
        if (!ChannelInUse(c)) return c;
        if (ChannelEnded(c)) {
            ClearChannel(c);
            return c;
        }
        if (!(c->flags & PLAY_PROTECT) && !firstUnprotected) firstUnprotected = c;
    }
    if (firstUnprotected) return firstUnprotected;
    // Forcing takes a locked channel when every channel is locked.
    if (flags & PLAY_FORCE) return firstUnlocked ? firstUnlocked : &all[count - 1];
    *result = kNoChannelFree;
    return nullptr;
}

CInputFile* StreamOf(SampleItem* item, SampleKey key, bool byName, bool wide) {
    // Tested first because item is null for a play by name. Offset and length 0 ask for the whole
    // file.
    if (byName) return OpenSampleFile({INVALID_HANDLE_VALUE, reinterpret_cast<const void*>(key), wide, 0, 0});
    if (item->flags & SAMPLE_EXTERNAL) {
        SampleExternalRecord r;
        if (!ReadExternalRecord(item, &r)) return nullptr;
        // A length of 0 at offset 0 would ask for the whole file.
        if (r.size == r.skip) return nullptr;  // nothing to play
        // The skipped bytes move the start and shorten the range: offset 1000, size 500 and skip
        // 44 give 456 bytes from 1044.
        return OpenSampleFile({r.file, r.name, true, r.offset + r.skip, r.size - r.skip});
    }
    auto* s = new (std::nothrow) CInputMemFile();
    if (!s) return nullptr;
    if (s->AttachMemory(SampleData(item), item->bank.dataSize) != 0) {
        s->Delete();
        return nullptr;
    }
    return s;
}

// Shared by PlaySample and PlaySampleW, which differ only in wide. Returns 0 when started, 1 when
// no channel is free, -1 on other failures, or PlayMusic's result for music. notify is used for
// music only.
int Play(CSoundManager* mgr, AppContext* app, SampleKey key, HWND notify, int flags, int loops, int channel,
         bool wide) {
    if (!app) return -1;
    const bool byName = (flags & (PLAY_NAME_ANSI | PLAY_NAME_WIDE)) != 0;
    SampleItem* item = nullptr;
    int handle = 0, type;
    if (byName) {
        if (!KeyIsName(key)) return -1;
        // A name has no bank item to tell its type, so the caller passes it in the upper 16 bits
        // of flags. The unsigned cast keeps the shift from dragging in sign bits.
        type = static_cast<int>(static_cast<uint32_t>(flags) >> 16);
    } else {
        if (KeyIsName(key) || key <= 0) return -1;
        handle = static_cast<int>(key);
        item = SampleItemOf(app, handle);
        if (!item) return -1;
        type = SampleType(item);
    }
    if (!(flags & PLAY_LOOPS)) loops = 1;
    // Music takes neither the manager nor a channel.
    if (type == SAMPLE_MIDI) return PlayMusic(app, {key, notify, flags, loops, wide});
    if (type != SAMPLE_WAVE) return -1;
    if (item && (item->flags & SAMPLE_DEFERRED)) {
        if (LoadDeferred(app, handle, item) != 0) return -1;
        // The item is looked up again after loading, so that the pointer from before the load is
        // not relied on.
        item = SampleItemOf(app, handle);
        if (!item) return -1;
    }
    // Placed after the deferred load, so a call with a null manager loads the sample ahead of time
    // and succeeds without playing.
    if (!mgr) return 0;

    int refused = 0;
    ChannelRecord* c = ChooseChannel(app, flags, channel, &refused);
    if (!c) return refused;
    // An automatically chosen channel starts from default settings instead of those left by an
    // earlier sound. A channel named by number keeps what was set on it beforehand.
    if (!(channel >= 1 && channel <= ChannelCount(app))) {
        c->volume = 100;
        c->pan = 0;
        c->frequency = 0;
    }
    // Stops whatever the channel still played. From here on a failure leaves it empty; the earlier
    // sound does not come back.
    ClearChannel(c);

    CInputFile* stream = StreamOf(item, key, byName, wide);
    if (!stream) return -1;
    int loadFlags = SOUND_LOAD_STREAM | ((flags & PLAY_GLOBAL_FOCUS) ? SOUND_LOAD_GLOBAL_FOCUS : 0);
    CSound* sound = mgr->LoadSound(stream, 1, loadFlags);
    if (!sound) {
        stream->Delete();
        return -1;
    }
    // The channel needs its own copy, because later calls compare keys with it after the caller's
    // string may be gone.
    void* name = byName ? CopyKeyName(key, wide) : nullptr;
    if (byName && !name) {
        sound->Unload();
        return -1;
    }
    // The name form is recorded from the entry point, not from the caller's flags: PlaySample with
    // PLAY_NAME_WIDE is stored as ANSI. ChannelHolds depends on this bit matching the copy.
    uint32_t recorded = static_cast<uint32_t>(flags) & kPlayFlagsMask & ~uint32_t{PLAY_NAME_ANSI | PLAY_NAME_WIDE};
    if (byName) recorded |= wide ? PLAY_NAME_WIDE : PLAY_NAME_ANSI;
    c->sample = handle;
    c->name = name;
    // Bits above the mask are kept, so a lock set on the channel survives the play.
    c->flags = (c->flags & ~kPlayFlagsMask) | recorded;
    c->sound = sound;
    // 0 repeats for ever and 3 plays three passes; a single pass needs no loop.
    if (loops == 0 || loops > 1) sound->SetLoop(1, loops);
    ApplyChannelVolume(app, c);
    ApplyChannelPan(app, c);
    // A stored 0 means no rate was chosen, so the sound keeps its own.
    if (c->frequency) sound->SetFrequency(c->frequency);
    if (!sound->Play()) {
        // Nothing sounds (no device, no buffer): say so, and leave the channel free.
        sound->Unload();
        free(name);
        c->sample = 0;
        c->name = nullptr;
        c->sound = nullptr;
        c->flags &= ~kPlayFlagsMask;
        return -1;
    }
    return 0;
}

}  // namespace

extern "C" int ORVANE_CDECL PlaySample(CSoundManager* mgr, AppContext* app, SampleKey key, HWND notify, int flags,
                                       int loops, int channel) {
    return Play(mgr, app, key, notify, flags, loops, channel, false);
}

extern "C" int ORVANE_CDECL PlaySampleW(CSoundManager* mgr, AppContext* app, SampleKey key, HWND notify, int flags,
                                        int loops, int channel) {
    return Play(mgr, app, key, notify, flags, loops, channel, true);
}
