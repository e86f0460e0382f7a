// Samples played on an application's channels through the tests' own back-end: channel choice,
// protection and forcing (a locked channel too when all are locked), loops, the volume and pan
// scaled by the master ones, pause and queries, plays by name, deferred and external samples
// through an opener of the tests, and channels whose manager went away.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "orvane/window.h"
#include "banks/sample_bank.h"
#include "sound/music_device.h"
#include "sound/sample_files.h"
#include "sound_backend_double.h"

namespace {

using namespace sound_test;

// Plays short silent TPCM samples on the channels of an AppContext, then checks the channel
// records and the sounds they hold. SoundWorld supplies the manager and the back-end; on top of it
// the fixture sets up the context, a two-second tone and an opener that answers file requests from
// memory. The opener is a plain function, so the file it serves and the requests it got sit in the
// shared Files(). Tests end a sound early by calling Stop on it, and the channel is cleared by a
// later play or query.
std::vector<uint8_t> Tone(double seconds) {
    WAVEFORMATEX f = Pcm(1, 16, 8000);
    return MakeTpcm(f, std::vector<uint8_t>(static_cast<size_t>(seconds * f.nAvgBytesPerSec), 0));
}

// What the tests' opener was asked, and the file it serves for every request.
struct Opened {
    std::vector<uint8_t> file;
    std::vector<orv::sound::SampleFileRequest> requests;
};
// Outlives each test, so SetUp empties both members; an old request would upset the counts.
Opened& Files() {
    static Opened o;
    return o;
}

// The request is recorded even if no file is served, which lets tests count failed attempts.
// Nothing here keeps the stream, so the caller has to release it.
CInputFile* OpenFromMemory(const orv::sound::SampleFileRequest& r) {
    Files().requests.push_back(r);
    if (Files().file.empty()) return nullptr;
    auto* s = new OwnedStream(Files().file);
    return s;
}

class Channels : public SoundWorld {
protected:
    void SetUp() override {
        SoundWorld::SetUp();
        memset(&app, 0, sizeof app);
        app.masterVolume = 100;
        app.channelCount = APP_CHANNEL_COUNT;
        // -1 means no music; the 0 left by memset would count as a device ID and change the
        // null-key answers.
        app.musicDevice = -1;
        Files().file.clear();
        Files().requests.clear();
        orv::sound::SetSampleFileOpener(OpenFromMemory);
        tone = Tone(2.0);
        sample = AddSample(&app, SAMPLE_WAVE, nullptr, tone.data(), static_cast<int>(tone.size()));
        ASSERT_NE(sample, 0);
    }
    // Channels are stopped before the base class ends the world that their manager and sounds
    // belong to.
    void TearDown() override {
        StopSample(&app, SAMPLE_WAVE, 0);
        orv::sound::SetSampleFileOpener(nullptr);
        for (int t = 0; t < 6; ++t) BankFreeTable(&app, t);
        SoundWorld::TearDown();
    }
    // Channel numbers start at 1. The 0 that asks PlaySample for an automatic choice must not be
    // passed here: it would give an address before the array.
    ChannelRecord* Channel(int n) { return &reinterpret_cast<ChannelRecord*>(app.channels)[n - 1]; }
    int Play(int flags = 0, int channel = 0, int loops = 1) {
        return PlaySample(manager, &app, sample, nullptr, flags, loops, channel);
    }
    AppContext app;
    std::vector<uint8_t> tone;
    int sample = 0;
};

TEST_F(Channels, AnAutomaticPlayTakesTheFirstFreeChannelAtFullVolume) {
    ASSERT_EQ(Play(), 0);
    ChannelRecord* c = Channel(1);
    ASSERT_NE(c->sound, nullptr);
    EXPECT_EQ(c->sample, sample);
    EXPECT_EQ(c->volume, 100);
    EXPECT_EQ(c->pan, 0);
    EXPECT_EQ(c->sound->IsPlaying(), 1);
    // Channels count volume to 100 and sounds to 1000: 100 under a master of 100 gives 1000.
    EXPECT_EQ(c->sound->volume, 1000);
    EXPECT_EQ(c->sound->GetLoop(), 0) << "without PLAY_LOOPS one pass";
    EXPECT_EQ(IsSamplePlaying(&app, sample), 1);
    EXPECT_EQ(IsChannelPlaying(&app, 1), 1);
    EXPECT_EQ(FindChannel(&app, sample), 1);
    ASSERT_EQ(Play(), 0);
    EXPECT_EQ(FindChannel(&app, sample), 1) << "the first channel holding it";
    EXPECT_NE(Channel(2)->sound, nullptr);
    // The tone is 32 000 bytes of 16-bit mono at 8000 Hz, 16 000 bytes a second, so 2000 ms.
    EXPECT_EQ(GetChannelLengthMs(&app, 1), 2000);
    EXPECT_EQ(GetChannelFrequency(&app, 1), 8000);
    EXPECT_EQ(IsSamplePlaying(&app, 0), 1);

    StopSample(&app, SAMPLE_WAVE, sample);
    EXPECT_EQ(Channel(1)->sound, nullptr);
    EXPECT_EQ(Channel(2)->sound, nullptr);
    EXPECT_EQ(IsSamplePlaying(&app, sample), 0);
    EXPECT_EQ(manager->GetSoundCount(), 0) << "cleared channels unload their sounds";
}

TEST_F(Channels, NullContextBadKeysAndNullManager) {
    EXPECT_EQ(PlaySample(manager, nullptr, sample, nullptr, 0, 1, 0), -1);
    EXPECT_EQ(PlaySample(manager, &app, 99, nullptr, 0, 1, 0), -1);
    EXPECT_EQ(PlaySample(manager, &app, 0, nullptr, 0, 1, 0), -1);
    int midi = AddSampleA(&app, SAMPLE_MIDI, "tune", "tune.mid", 9);
    EXPECT_EQ(PlaySample(manager, &app, midi, nullptr, 0, 1, 0), orv::sound::kMciErrDeviceNotInstalled)
        << "music goes to the music device, of which the host has none";
    EXPECT_EQ(app.musicDevice, -1);
    // The data is good, so the refusal comes from type 5 alone.
    int other = AddSampleA(&app, 5, "odd", tone.data(), static_cast<int>(tone.size()));
    EXPECT_EQ(PlaySample(manager, &app, other, nullptr, 0, 1, 0), -1);
    EXPECT_EQ(PlaySample(nullptr, &app, sample, nullptr, 0, 1, 0), 0) << "loaded, nothing plays";
    EXPECT_EQ(Channel(1)->sound, nullptr);
    // Data no decoder takes: -1 and the chosen channel left clear.
    const uint8_t junk[8] = {'R', 'I', 'F', 'F'};
    int bad = AddSample(&app, SAMPLE_WAVE, nullptr, junk, 8);
    // A good sound goes on channel 3 first, so the clear record afterwards shows that the failed
    // play removed it.
    ASSERT_EQ(Play(0, 3), 0);
    sample = bad;
    EXPECT_EQ(Play(0, 3), -1);
    EXPECT_EQ(Channel(3)->sound, nullptr);
    EXPECT_EQ(Channel(3)->sample, 0);
}

TEST_F(Channels, ProtectionAndForcing) {
    ASSERT_EQ(Play(PLAY_PROTECT, 3), 0);
    CSound* first = Channel(3)->sound;
    EXPECT_EQ(Play(0, 3), -1) << "protected against a plain play";
    EXPECT_EQ(Channel(3)->sound, first);
    EXPECT_EQ(Play(PLAY_FORCE, 3), 0);
    EXPECT_NE(Channel(3)->sound, nullptr);
    EXPECT_EQ(manager->GetSoundCount(), 1) << "the old sound stopped and went";
    StopChannel(&app, 3);

    // Two channels, both protected: automatic plays find none, forcing takes the first unlocked.
    EXPECT_EQ(SetChannelCount(&app, 2), 2);
    ASSERT_EQ(Play(1), 0);
    ASSERT_EQ(Play(1), 0);
    // An automatic play that finds no channel returns 1, unlike the -1 for a chosen channel that
    // is protected.
    EXPECT_EQ(Play(0), 1);
    // Both channels are protected, so the lock alone makes the forced play below pass over channel
    // 1.
    LockChannel(&app, 1, 1);
    EXPECT_EQ(Channel(1)->flags & CHANNEL_LOCKED, static_cast<uint32_t>(CHANNEL_LOCKED));
    CSound* onTwo = Channel(2)->sound;
    ASSERT_EQ(Play(PLAY_FORCE), 0);
    EXPECT_NE(Channel(2)->sound, onTwo) << "channel 2, the first unlocked";
    // All locked: forcing takes the last channel, locked or not.
    LockChannel(&app, 2, 1);
    CSound* onOne = Channel(1)->sound;
    onTwo = Channel(2)->sound;
    EXPECT_EQ(Play(0), 1);
    ASSERT_EQ(Play(PLAY_FORCE), 0);
    EXPECT_EQ(Channel(1)->sound, onOne);
    EXPECT_NE(Channel(2)->sound, onTwo);
    EXPECT_EQ(Channel(2)->flags & CHANNEL_LOCKED, static_cast<uint32_t>(CHANNEL_LOCKED)) << "the lock stays";
    LockChannel(&app, 2, 0);
    EXPECT_EQ(Channel(2)->flags & CHANNEL_LOCKED, 0u);
}

TEST_F(Channels, AnUnprotectedBusyChannelOrOneThatEndedIsTaken) {
    SetChannelCount(&app, 2);
    ASSERT_EQ(Play(1), 0);  // protected on 1
    ASSERT_EQ(Play(0), 0);  // plain on 2
    CSound* plain = Channel(2)->sound;
    // No channel is free and 1 is protected, so the play replaces the plain sound on 2.
    ASSERT_EQ(Play(0), 0);
    EXPECT_NE(Channel(2)->sound, plain) << "the unprotected busy channel";
    // A sound that ran out counts as free: the channel is cleared and taken, even protected.
    Channel(1)->sound->Stop(0, 1);
    // Set to 30 so that the reset to 100 shows; a play on a chosen channel would have kept it.
    SetChannelVolume(&app, 1, 30);
    ASSERT_EQ(Play(0), 0);
    EXPECT_EQ(Channel(1)->volume, 100) << "an automatic choice resets the settings";
    EXPECT_NE(Channel(1)->sound, nullptr);
    // IsChannelPlaying clears a channel whose sound ended.
    Channel(2)->sound->Stop(0, 1);
    // This query changes state: it clears the record of the ended sound, and the two checks after
    // it depend on that.
    EXPECT_EQ(IsChannelPlaying(&app, 2), 0);
    EXPECT_EQ(Channel(2)->sample, 0);
    EXPECT_EQ(Channel(2)->sound, nullptr);
}

TEST_F(Channels, LoopsAndTheChannelCount) {
    ASSERT_EQ(Play(PLAY_LOOPS, 1, 0), 0);
    EXPECT_EQ(Channel(1)->sound->defaultLoop, 1);
    EXPECT_EQ(Channel(1)->sound->defaultLoopCount, 0) << "until stopped";
    ASSERT_EQ(Play(PLAY_LOOPS, 2, 3), 0);
    EXPECT_EQ(Channel(2)->sound->defaultLoopCount, 3);
    ASSERT_EQ(Play(0, 3, 3), 0);
    EXPECT_EQ(Channel(3)->sound->defaultLoop, 0) << "loops count only with PLAY_LOOPS";
    struct {
        // The stored count is held between 1 and 32: -5 and 0 give 1, 40 gives 32.
        int asked, stored;
    } counts[] = {{0, 1}, {-5, 1}, {1, 1}, {17, 17}, {32, 32}, {40, 32}};
    for (auto c : counts) EXPECT_EQ(SetChannelCount(&app, c.asked), c.stored) << c.asked;
    EXPECT_EQ(SetChannelCount(nullptr, 3), 0);
    SetChannelCount(&app, 2);
    EXPECT_EQ(IsChannelPlaying(&app, 3), 0) << "numbers above the count are ignored";
    EXPECT_EQ(FindChannel(&app, sample), 1);
}

TEST_F(Channels, VolumeAndPanScaleWithTheMasterOnes) {
    ASSERT_EQ(Play(0, 1), 0);
    CSound* s = Channel(1)->sound;
    EXPECT_EQ(SetMasterVolume(&app, SAMPLE_WAVE, 50), 50);
    // Volumes multiply: 50 percent of the master's 50 percent is 25 percent, 250 of the sound's
    // 1000.
    SetChannelVolume(&app, 1, 50);
    EXPECT_EQ(s->volume, 250);
    EXPECT_EQ(GetChannelVolume(&app, 1), 50);
    // 150 is cut to 100 before the scaling, so the master's 50 percent gives 500, not 750.
    SetChannelVolume(&app, 1, 150);
    EXPECT_EQ(GetChannelVolume(&app, 1), 100);
    EXPECT_EQ(s->volume, 500);
    EXPECT_EQ(SetMasterPan(&app, SAMPLE_WAVE, 80), 80);
    SetChannelPan(&app, 1, 50);
    EXPECT_EQ(s->pan, 1000) << "80 + 50 clamped to 100";
    // Pans add rather than multiply. The channel's -300 is cut to -100 first, then 80 - 100 = -20
    // gives -200; cutting only the sum would give -1000.
    SetChannelPan(&app, 1, -300);
    EXPECT_EQ(GetChannelPan(&app, 1), -100);
    EXPECT_EQ(s->pan, -200);
    // The master is cut to -100; with the channel's -100 the sum is -200, cut again to -100, so
    // -1000.
    EXPECT_EQ(SetMasterPan(&app, SAMPLE_WAVE, -150), -100);
    EXPECT_EQ(s->pan, -1000) << "re-applied to the playing sound";
    EXPECT_EQ(SetMasterVolume(&app, SAMPLE_WAVE, 120), 100);
    EXPECT_EQ(s->volume, 1000);
    EXPECT_EQ(SetMasterVolume(&app, SAMPLE_MIDI, 10), 0);
    EXPECT_EQ(GetMasterVolume(&app, SAMPLE_WAVE), 100);
    EXPECT_EQ(GetMasterVolume(&app, SAMPLE_MIDI), 0);
    EXPECT_EQ(GetMasterPan(&app, SAMPLE_WAVE), -100);

    SetChannelFrequency(&app, 1, 11025);
    EXPECT_EQ(GetChannelFrequency(&app, 1), 11025);
    // The frequency is 11025 by now, but the position is reckoned from the sample's own rate: half
    // of 16 000 is 8000 bytes.
    SetChannelPositionMs(&app, 1, 500);
    EXPECT_EQ(s->startPosition, 8000) << "500 ms of 16 000 bytes a second";
    // The sample forms act on the first channel holding the key; type 2 and null keys not.
    SetSampleVolume(&app, SAMPLE_WAVE, sample, 20);
    EXPECT_EQ(GetSampleVolume(&app, SAMPLE_WAVE, sample), 20);
    // Neither of these two calls may reach the channel: one gives the music type, the other no
    // key, so 20 stays.
    SetSampleVolume(&app, SAMPLE_MIDI, sample, 70);
    SetSampleVolume(&app, SAMPLE_WAVE, 0, 70);
    EXPECT_EQ(GetChannelVolume(&app, 1), 20);
    EXPECT_EQ(GetSampleVolume(&app, SAMPLE_MIDI, sample), 0);
    SetSamplePan(&app, SAMPLE_WAVE, sample, 10);
    EXPECT_EQ(GetSamplePan(&app, SAMPLE_WAVE, sample), 10);
    SetSampleFrequency(&app, SAMPLE_WAVE, sample, 22050);
    EXPECT_EQ(GetSampleFrequency(&app, SAMPLE_WAVE, sample), 22050);
    EXPECT_EQ(GetSampleLengthMs(&app, SAMPLE_WAVE, sample), 2000);
    SetSamplePositionMs(&app, SAMPLE_WAVE, sample, 250);
    EXPECT_EQ(s->startPosition, 4000);
    EXPECT_EQ(GetSamplePositionMs(&app, SAMPLE_WAVE, 12345), 0);

    // A new play on a chosen channel keeps its settings.
    ASSERT_EQ(Play(0, 1), 0);
    EXPECT_EQ(Channel(1)->sound->frequency, 22050);
    EXPECT_EQ(Channel(1)->sound->volume, 200);
}

TEST_F(Channels, PauseResumeAndThePauseState) {
    ASSERT_EQ(Play(0, 1), 0);
    ASSERT_EQ(Play(0, 2), 0);
    EXPECT_EQ(GetPauseState(&app, 0), 0);
    PauseSample(&app, SAMPLE_WAVE, sample);
    EXPECT_EQ(IsChannelPaused(&app, 1), 1);
    EXPECT_EQ(IsChannelPaused(&app, 2), 0) << "only the first channel holding the key";
    EXPECT_EQ(GetPauseState(&app, sample), 1);
    // One paused channel is enough for 1, though channel 2 still plays.
    EXPECT_EQ(GetPauseState(&app, 0), 1);
    EXPECT_EQ(IsSamplePlaying(&app, sample), 1) << "paused still counts";
    PauseChannel(&app, 2);
    ResumeSample(&app, SAMPLE_WAVE, 0);
    EXPECT_EQ(IsChannelPaused(&app, 1), 0);
    EXPECT_EQ(IsChannelPaused(&app, 2), 0);
    PauseSample(&app, SAMPLE_WAVE, 0);
    EXPECT_EQ(IsChannelPaused(&app, 2), 1);
    ResumeChannel(&app, 2);
    EXPECT_EQ(Channel(2)->sound->IsPlaying(), 1);
    PauseSample(&app, SAMPLE_MIDI, sample);
    EXPECT_EQ(IsChannelPaused(&app, 1), 1) << "type 2 leaves the channels alone";
    // Music loaded and paused shows in the null-key answers.
    app.musicDevice = 7;
    int32_t paused = 1;
    // The paused mark lies at byte 16 of the music state. Channel 1, still paused, gives 1 and the
    // music adds 2, so 3; the playing answer adds up the same way.
    memcpy(app.musicState + 16, &paused, 4);
    EXPECT_EQ(GetPauseState(&app, 0), 3);
    EXPECT_EQ(IsSamplePlaying(&app, 0), 3);
}

TEST_F(Channels, PlaysByNameKeepACopyFoundIgnoringCase) {
    Files().file = Tone(1.0);
    char name[] = "Shot.tpcm";
    // The low half of the flags gives the kind of name and the high half the sample type, which a
    // bare name cannot tell.
    ASSERT_EQ(PlaySample(manager, &app, reinterpret_cast<SampleKey>(name), nullptr,
                         PLAY_NAME_ANSI | (SAMPLE_WAVE << 16), 1, 4),
              0);
    ASSERT_EQ(Files().requests.size(), 1u);
    EXPECT_EQ(Files().requests[0].file, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(Files().requests[0].wide);
    // The key is 0 for a channel played by name, which is then found by its copied text alone.
    EXPECT_EQ(Channel(4)->sample, 0);
    EXPECT_EQ(Channel(4)->flags & 0xFFFF, static_cast<uint32_t>(PLAY_NAME_ANSI));
    ASSERT_NE(Channel(4)->name, nullptr);
    EXPECT_NE(Channel(4)->name, static_cast<void*>(name)) << "a copy";
    // Turns the caller's buffer into Xhot.tpcm; a channel that had kept this pointer would no
    // longer match the lookups.
    name[0] = 'X';
    const char* upper = "SHOT.TPCM";
    EXPECT_EQ(FindChannel(&app, reinterpret_cast<SampleKey>(upper)), 4);
    EXPECT_EQ(IsSamplePlaying(&app, reinterpret_cast<SampleKey>(upper)), 1);
    static const char16_t wide[] = u"Boom.tpcm";
    ASSERT_EQ(PlaySampleW(manager, &app, reinterpret_cast<SampleKey>(wide), nullptr, PLAY_NAME_WIDE | (1 << 16), 1, 0),
              0);
    EXPECT_TRUE(Files().requests.back().wide);
    EXPECT_EQ(Channel(1)->flags & 0xFFFF, static_cast<uint32_t>(PLAY_NAME_WIDE));
    static const char16_t wideUpper[] = u"BOOM.TPCM";
    EXPECT_EQ(FindChannel(&app, reinterpret_cast<SampleKey>(wideUpper)), 1);
    // Only channel 4 matches; the wide name on channel 1 has to survive.
    StopSample(&app, SAMPLE_WAVE, reinterpret_cast<SampleKey>(upper));
    EXPECT_EQ(Channel(4)->name, nullptr);
    EXPECT_NE(Channel(1)->name, nullptr);
    // A name of another type (music goes to the music device, which the host lacks, not to a
    // channel), and a file that does not open.
    EXPECT_EQ(PlaySample(manager, &app, reinterpret_cast<SampleKey>(upper), nullptr, PLAY_NAME_ANSI | (2 << 16), 1, 0),
              orv::sound::kMciErrDeviceNotInstalled);
    EXPECT_EQ(PlaySample(manager, &app, reinterpret_cast<SampleKey>(upper), nullptr, PLAY_NAME_ANSI | (5 << 16), 1, 0),
              -1);
    // With nothing to serve, the opener returns null and the play fails, with no name left on
    // channel 6.
    Files().file.clear();
    EXPECT_EQ(PlaySample(manager, &app, reinterpret_cast<SampleKey>(upper), nullptr, PLAY_NAME_ANSI | (1 << 16), 1, 6),
              -1);
    EXPECT_EQ(Channel(6)->name, nullptr);
}

TEST_F(Channels, DeferredSamplesLoadOnFirstPlayAndExternalOnesStreamTheirRange) {
    // The opener serves the block for the deferred record's range: no name, then the data.
    Files().file = tone;
    SampleDeferredRecord deferred = {reinterpret_cast<HANDLE>(5), 100, static_cast<int32_t>(tone.size()), 0, 0};
    int h = AddSample(&app, SAMPLE_WAVE | SAMPLE_DEFERRED, nullptr, &deferred, sizeof deferred);
    // Even without a manager the play loads the data, so the one request is made here; the next
    // play uses the loaded block.
    EXPECT_EQ(PlaySample(nullptr, &app, h, nullptr, 0, 1, 0), 0);
    ASSERT_EQ(Files().requests.size(), 1u);
    EXPECT_EQ(Files().requests[0].file, reinterpret_cast<HANDLE>(5));
    EXPECT_EQ(Files().requests[0].offset, 100);
    EXPECT_EQ(Files().requests[0].length, static_cast<int>(tone.size()));
    EXPECT_EQ(GetSampleData(&app, h, nullptr), static_cast<int>(tone.size()));
    EXPECT_EQ(PlaySample(manager, &app, h, nullptr, 0, 1, 0), 0);
    EXPECT_EQ(Files().requests.size(), 1u) << "loaded once";
    EXPECT_EQ(Channel(1)->sample, h);
    // A deferred record that lies fails the play.
    SampleDeferredRecord lying = {reinterpret_cast<HANDLE>(5), 0, static_cast<int32_t>(tone.size()), 1 << 20, 0};
    // The fourth field, 0 in the good record, is 1 048 576 here, far beyond the size of the block
    // served.
    int bad = AddSample(&app, SAMPLE_WAVE | SAMPLE_DEFERRED, nullptr, &lying, sizeof lying);
    EXPECT_EQ(PlaySample(manager, &app, bad, nullptr, 0, 1, 0), -1);

    static const OrvChar16 file[] = {'b', 'i', 'g', 0};
    // The skip moves the start and shortens the range: offset 64 + 10 = 74, and the size less 10
    // leaves the tone's own length.
    SampleExternalRecord external = {INVALID_HANDLE_VALUE, 64, static_cast<int32_t>(tone.size()) + 10, 10, 0, file};
    int e = AddSample(&app, SAMPLE_WAVE | SAMPLE_EXTERNAL, nullptr, &external, sizeof external);
    ASSERT_EQ(PlaySample(manager, &app, e, nullptr, 0, 1, 0), 0);
    const auto& r = Files().requests.back();
    EXPECT_EQ(r.name, static_cast<const void*>(file));
    EXPECT_TRUE(r.wide);
    EXPECT_EQ(r.offset, 74);
    EXPECT_EQ(r.length, static_cast<int>(tone.size()));
    size_t asked = Files().requests.size();
    // One past the size would leave a length of -1 to read.
    external.skip = external.size + 1;
    int worse = AddSample(&app, SAMPLE_WAVE | SAMPLE_EXTERNAL, nullptr, &external, sizeof external);
    EXPECT_EQ(PlaySample(manager, &app, worse, nullptr, 0, 1, 0), -1);
    // 23 bytes cannot hold a whole record, whose last field is the name pointer.
    EXPECT_EQ(PlaySample(manager, &app, AddSample(&app, SAMPLE_WAVE | SAMPLE_EXTERNAL, nullptr, &external, 23), nullptr,
                         0, 1, 0),
              -1);
    EXPECT_EQ(Files().requests.size(), asked) << "bad records open nothing";
}

TEST_F(Channels, ChannelsForgetSoundsTheirManagerDestroyed) {
    ASSERT_EQ(Play(0, 1), 0);
    ASSERT_EQ(Play(0, 2), 0);
    // The sounds go with their manager, although neither channel was stopped first.
    manager->Delete();
    manager = nullptr;
    // Every call below would reach freed sounds if the channels trusted their pointers.
    EXPECT_EQ(IsChannelPaused(&app, 1), 0);
    EXPECT_EQ(GetChannelLengthMs(&app, 1), 0);
    // A master volume is re-applied to playing sounds, so this call too has to find out that they
    // are gone.
    SetMasterVolume(&app, SAMPLE_WAVE, 40);
    EXPECT_EQ(IsSamplePlaying(&app, sample), 0);
    StopSample(&app, SAMPLE_WAVE, 0);
    EXPECT_EQ(Channel(1)->sample, 0);
    EXPECT_EQ(Channel(2)->sound, nullptr);
}

}  // namespace
