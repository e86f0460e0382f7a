// Stopping, pausing and asking about channels, their settings and the master volume and pan.
#include "banks/sample_text.h"
#include "sound/music_player.h"
#include "sound/music_record.h"
#include "sound/sample_channels.h"

using namespace orv;
using namespace orv::sound;

namespace {

constexpr int kMusicType = SAMPLE_MIDI;

// The paused word is read only while a device is open, so a value left in the record of closed
// music does not count.
bool MusicPaused(AppContext* app) { return MusicOpen(app) && LoadMusic(app).paused; }

// A paused sound still counts as sounding, so its channel is neither reported silent nor cleared.
// ChannelSound may drop a destroyed sound, hence its result is taken once and tested for null.
bool Sounding(ChannelRecord* c) {
    CSound* s = ChannelInUse(c) ? ChannelSound(c) : nullptr;
    return s && (s->IsPlaying() || s->IsPaused());
}

bool Paused(ChannelRecord* c) {
    CSound* s = ChannelInUse(c) ? ChannelSound(c) : nullptr;
    return s && s->IsPaused();
}

// The IsPaused test keeps a repeated pause from reaching a sound that is already paused.
void PauseOne(ChannelRecord* c) {
    CSound* s = ChannelInUse(c) ? ChannelSound(c) : nullptr;
    if (s && s->IsPlaying() && !s->IsPaused()) s->Pause();
}

void ResumeOne(ChannelRecord* c) {
    CSound* s = ChannelInUse(c) ? ChannelSound(c) : nullptr;
    if (s && s->IsPaused()) s->Resume();
}

// Clears a channel whose sound ran out; whether it still sounds.
bool SoundingOrCleared(ChannelRecord* c) {
    // ChannelEnded is false for a channel not in use, so a free channel passes on to Sounding,
    // which answers false as well.
    if (ChannelEnded(c)) {
        ClearChannel(c);
        return false;
    }
    return Sounding(c);
}

// The channel the sample forms act on: none for music or a null key.
ChannelRecord* SampleChannel(AppContext* app, int type, SampleKey key) {
    // With null returned here, the setters below do nothing and the getters give 0.
    if (type == kMusicType || !key) return nullptr;
    return FirstChannelHolding(app, key);
}

// The clamped value is stored even when the channel has no sound, so it can be set ahead of a play
// that names this channel. ApplyChannelVolume then mixes in the master volume.
void SetVolume(AppContext* app, ChannelRecord* c, int v) {
    if (!c) return;
    c->volume = ClampTo(v, 0, 100);
    ApplyChannelVolume(app, c);
}

void SetPan(AppContext* app, ChannelRecord* c, int p) {
    if (!c) return;
    c->pan = ClampTo(p, -100, 100);
    ApplyChannelPan(app, c);
}

// The rate is stored as given, without a range check. A stored 0 makes the next play on the
// channel leave the sound at its own rate.
void SetFrequency(ChannelRecord* c, int hz) {
    if (!c) return;
    c->frequency = hz;
    if (CSound* s = ChannelSound(c)) s->SetFrequency(hz);
}

// Unlike volume, pan and frequency, the position is not recorded: without a sound the call has no
// effect, and a later play does not see it.
void SetPositionMs(ChannelRecord* c, int ms) {
    if (!c) return;
    if (CSound* s = ChannelSound(c)) s->SetPositionMs(ms);
}

// A live sound is asked for its actual rate; the stored value answers only when there is none, and
// may be 0 if no rate was set.
int FrequencyOf(ChannelRecord* c) {
    if (!c) return 0;
    CSound* s = ChannelSound(c);
    return s ? s->GetFrequency() : c->frequency;
}

int LengthMsOf(ChannelRecord* c) {
    CSound* s = c ? ChannelSound(c) : nullptr;
    return s ? s->GetLengthMs() : 0;
}

int PositionMsOf(ChannelRecord* c) {
    CSound* s = c ? ChannelSound(c) : nullptr;
    return s ? s->GetPositionMs() : 0;
}

}  // namespace

// A null key clears every wave channel, locked ones included, though their lock stays. The loop
// covers all APP_CHANNEL_COUNT records and not just the current count, so sounds on channels above
// a lowered count are stopped too. For music the key goes on to StopMusic, null as well, because
// there kMusicEndKey has a meaning of its own.
extern "C" void ORVANE_CDECL StopSample(AppContext* app, int type, SampleKey key) {
    if (!app) return;
    if (type == kMusicType) {
        StopMusic(app, key);
        return;
    }
    for (int i = 0; i < APP_CHANNEL_COUNT; ++i) {
        ChannelRecord* c = &Channels(app)[i];
        if (!key || ChannelHolds(c, key)) ClearChannel(c);
    }
}

extern "C" void ORVANE_CDECL StopChannel(AppContext* app, int n) {
    if (ChannelRecord* c = ChannelOf(app, n)) ClearChannel(c);
}

// With a key only the first channel holding it is paused; another channel playing the same sample
// goes on. For waves the result is 0 even when nothing matched, while music returns what
// PauseMusic reports.
extern "C" int ORVANE_CDECL PauseSample(AppContext* app, int type, SampleKey key) {
    if (!app) return -1;
    if (type == kMusicType) return PauseMusic(app);
    if (key) {
        if (ChannelRecord* c = FirstChannelHolding(app, key)) PauseOne(c);
        return 0;
    }
    for (int i = 0; i < APP_CHANNEL_COUNT; ++i) PauseOne(&Channels(app)[i]);
    return 0;
}

extern "C" void ORVANE_CDECL PauseChannel(AppContext* app, int n) {
    if (ChannelRecord* c = ChannelOf(app, n)) PauseOne(c);
}

// Mirrors PauseSample: a key resumes the first channel holding it, a null key all paused channels,
// including those a caller paused one by one through PauseChannel.
extern "C" int ORVANE_CDECL ResumeSample(AppContext* app, int type, SampleKey key) {
    if (!app) return -1;
    if (type == kMusicType) return ResumeMusic(app);
    if (key) {
        if (ChannelRecord* c = FirstChannelHolding(app, key)) ResumeOne(c);
        return 0;
    }
    for (int i = 0; i < APP_CHANNEL_COUNT; ++i) ResumeOne(&Channels(app)[i]);
    return 0;
}

extern "C" void ORVANE_CDECL ResumeChannel(AppContext* app, int n) {
    if (ChannelRecord* c = ChannelOf(app, n)) ResumeOne(c);
}

// With a key the answer is 0 or 1. With a null key it is a sum: 1 for wave channels, 2 for open
// music, so 3 means both. Music counts while its device is open, even when paused. Asking also
// changes state, as ended channels that match are cleared on the way.
extern "C" int ORVANE_CDECL IsSamplePlaying(AppContext* app, SampleKey key) {
    if (!app) return 0;
    if (key && IsMusicKey(app, key)) return 1;
    bool any = false;
    for (int i = 0; i < APP_CHANNEL_COUNT; ++i) {
        ChannelRecord* c = &Channels(app)[i];
        // The loop does not stop at the first hit, so every matching channel that has ended is
        // cleared.
        if ((!key || ChannelHolds(c, key)) && SoundingOrCleared(c)) any = true;
    }
    if (key) return any ? 1 : 0;
    return (any ? 1 : 0) + (MusicOpen(app) ? 2 : 0);
}

// A null key gives 1 for a paused channel plus 2 for paused music, so 3 when both are. A key
// naming the music gives 2 or 0, and any other key gives 1 or 0 from the first channel holding it.
extern "C" int ORVANE_CDECL GetPauseState(AppContext* app, SampleKey key) {
    if (!app) return 0;
    const int m = MusicPaused(app) ? 2 : 0;
    if (!key) {
        for (int i = 0; i < APP_CHANNEL_COUNT; ++i)
            if (Paused(&Channels(app)[i])) return 1 + m;
        return m;
    }
    if (IsMusicKey(app, key)) return m;
    ChannelRecord* c = FirstChannelHolding(app, key);
    return c && Paused(c) ? 1 : 0;
}

extern "C" int ORVANE_CDECL IsChannelPaused(AppContext* app, int n) {
    ChannelRecord* c = ChannelOf(app, n);
    return c && Paused(c) ? 1 : 0;
}

// Clears the channel if its sound ran out, so a later GetChannelLengthMs or FindChannel no longer
// sees that sample.
extern "C" int ORVANE_CDECL IsChannelPlaying(AppContext* app, int n) {
    ChannelRecord* c = ChannelOf(app, n);
    return c && SoundingOrCleared(c) ? 1 : 0;
}

// The lock keeps a channel out of the automatic choice in PlaySample, except when forcing finds no
// unlocked one. A play that names the channel still uses it, and a sound already on it is not
// touched.
extern "C" void ORVANE_CDECL LockChannel(AppContext* app, int n, int lock) {
    ChannelRecord* c = ChannelOf(app, n);
    if (!c) return;
    if (lock)
        c->flags |= CHANNEL_LOCKED;
    else
        c->flags &= ~uint32_t{CHANNEL_LOCKED};
}

// The count limits which numbers ChannelOf accepts and which channels PlaySample picks. Lowering
// it stops nothing: sounds above it play on and can still be reached by key. A request of 0 is
// stored as 1.
extern "C" int ORVANE_CDECL SetChannelCount(AppContext* app, int n) {
    if (!app) return 0;
    app->channelCount = ClampTo(n, 1, APP_CHANNEL_COUNT);
    return app->channelCount;
}

// Gives the 1-based number that the channel calls take, or 0 when no channel holds the key. The
// search ignores the count, so the number can lie above it, and ChannelOf then gives null for it.
extern "C" int ORVANE_CDECL FindChannel(AppContext* app, SampleKey key) {
    ChannelRecord* c = FirstChannelHolding(app, key);
    return c ? static_cast<int>(c - Channels(app)) + 1 : 0;
}

// A null application needs no test here: ChannelOf gives null for it, and SetVolume returns before
// it uses app.
extern "C" void ORVANE_CDECL SetChannelVolume(AppContext* app, int n, int v) { SetVolume(app, ChannelOf(app, n), v); }
extern "C" void ORVANE_CDECL SetChannelPan(AppContext* app, int n, int p) { SetPan(app, ChannelOf(app, n), p); }
extern "C" void ORVANE_CDECL SetChannelFrequency(AppContext* app, int n, int hz) {
    SetFrequency(ChannelOf(app, n), hz);
}
extern "C" void ORVANE_CDECL SetChannelPositionMs(AppContext* app, int n, int ms) {
    SetPositionMs(ChannelOf(app, n), ms);
}

extern "C" int ORVANE_CDECL GetChannelVolume(AppContext* app, int n) {
    ChannelRecord* c = ChannelOf(app, n);
    return c ? c->volume : 0;
}
extern "C" int ORVANE_CDECL GetChannelPan(AppContext* app, int n) {
    ChannelRecord* c = ChannelOf(app, n);
    return c ? c->pan : 0;
}
extern "C" int ORVANE_CDECL GetChannelFrequency(AppContext* app, int n) { return FrequencyOf(ChannelOf(app, n)); }
extern "C" int ORVANE_CDECL GetChannelLengthMs(AppContext* app, int n) { return LengthMsOf(ChannelOf(app, n)); }
extern "C" int ORVANE_CDECL GetChannelPositionMs(AppContext* app, int n) { return PositionMsOf(ChannelOf(app, n)); }

// Acts on the first channel holding the key only. If the sample sounds on channels 2 and 5,
// channel 2 changes and channel 5 keeps its volume.
extern "C" void ORVANE_CDECL SetSampleVolume(AppContext* app, int type, SampleKey key, int v) {
    SetVolume(app, SampleChannel(app, type, key), v);
}
extern "C" void ORVANE_CDECL SetSamplePan(AppContext* app, int type, SampleKey key, int p) {
    SetPan(app, SampleChannel(app, type, key), p);
}
extern "C" void ORVANE_CDECL SetSampleFrequency(AppContext* app, int type, SampleKey key, int hz) {
    SetFrequency(SampleChannel(app, type, key), hz);
}
extern "C" void ORVANE_CDECL SetSamplePositionMs(AppContext* app, int type, SampleKey key, int ms) {
    SetPositionMs(SampleChannel(app, type, key), ms);
}

extern "C" int ORVANE_CDECL GetSampleVolume(AppContext* app, int type, SampleKey key) {
    ChannelRecord* c = SampleChannel(app, type, key);
    return c ? c->volume : 0;
}
extern "C" int ORVANE_CDECL GetSamplePan(AppContext* app, int type, SampleKey key) {
    ChannelRecord* c = SampleChannel(app, type, key);
    return c ? c->pan : 0;
}
extern "C" int ORVANE_CDECL GetSampleFrequency(AppContext* app, int type, SampleKey key) {
    return FrequencyOf(SampleChannel(app, type, key));
}
extern "C" int ORVANE_CDECL GetSampleLengthMs(AppContext* app, int type, SampleKey key) {
    return LengthMsOf(SampleChannel(app, type, key));
}
extern "C" int ORVANE_CDECL GetSamplePositionMs(AppContext* app, int type, SampleKey key) {
    return PositionMsOf(SampleChannel(app, type, key));
}

// The channels keep their own volumes and only the product sent to each sound changes, so the
// balance between them survives. Types other than SAMPLE_WAVE change nothing and return 0, which
// is also the result of setting the volume to 0.
extern "C" int ORVANE_CDECL SetMasterVolume(AppContext* app, int type, int v) {
    if (!app || type != SAMPLE_WAVE) return 0;
    app->masterVolume = ClampTo(v, 0, 100);
    for (int i = 0; i < APP_CHANNEL_COUNT; ++i) ApplyChannelVolume(app, &Channels(app)[i]);
    return app->masterVolume;
}

// The stored channel pans stay as they are. Each sound is sent the sum of both, limited in
// ApplyChannelPan, so returning the master to 0 restores the earlier placement.
extern "C" int ORVANE_CDECL SetMasterPan(AppContext* app, int type, int p) {
    if (!app || type != SAMPLE_WAVE) return 0;
    app->masterPan = ClampTo(p, -100, 100);
    for (int i = 0; i < APP_CHANNEL_COUNT; ++i) ApplyChannelPan(app, &Channels(app)[i]);
    return app->masterPan;
}

extern "C" int ORVANE_CDECL GetMasterVolume(AppContext* app, int type) {
    return app && type == SAMPLE_WAVE ? app->masterVolume : 0;
}

extern "C" int ORVANE_CDECL GetMasterPan(AppContext* app, int type) {
    return app && type == SAMPLE_WAVE ? app->masterPan : 0;
}
