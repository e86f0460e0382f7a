// Sound managers and sounds on the tests' own back-end: loading, the format checks, the
// settings and their clamping, loops, byte and millisecond positions, and the operations on
// all sounds of a manager.
#include <gtest/gtest.h>

#include <memory>

#include "sound_backend_double.h"

namespace {

using namespace sound_test;

// At 32000 bytes a second the buffer for 1.2 seconds is 38400 bytes. Three seconds do not fit and
// are streamed, while half a second, 16000 bytes, fits and makes the sound static.
TEST_F(SoundWorld, LoadingFindsTheDecoderAndListsTheSound) {
    EXPECT_EQ(manager->GetSoundFilterMgr(), &filters);
    EXPECT_EQ(manager->HasSounds(), 0);
    CSound* a = Load(3.0);
    CSound* b = Load(0.5);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Recorded().chooseCalls, 2);
    EXPECT_EQ(manager->GetSoundCount(), 2);
    EXPECT_EQ(manager->HasSounds(), 1);
    int h = manager->GetFirstSoundHandle();
    // GetNextSound returns the sound at the handle and moves the handle on. After the last sound
    // the handle is 0, and a call with 0 returns null.
    EXPECT_EQ(manager->GetNextSound(&h), a);
    EXPECT_EQ(manager->GetNextSound(&h), b);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(manager->GetNextSound(&h), nullptr);
    WAVEFORMATEX f;
    ASSERT_EQ(a->GetFormat(&f), 1);
    EXPECT_EQ(static_cast<int>(f.nChannels), 2);
    EXPECT_EQ(static_cast<unsigned>(f.nSamplesPerSec), 8000u);
    EXPECT_EQ(a->bufferSize, 2 * 2 * 8000 * 120 / 100);
    EXPECT_EQ(a->isStatic, 0);
    EXPECT_EQ(b->isStatic, 1);
    EXPECT_EQ(a->volume, 1000);
    EXPECT_EQ(a->pan, 0);
    // Unload deletes the owned stream and releases the decoder.
    int before = OwnedStream::Deleted();
    a->Unload();
    EXPECT_EQ(OwnedStream::Deleted(), before + 1);
    EXPECT_EQ(manager->GetSoundCount(), 1);
    // The decoder still alive belongs to b. After Unload, a must not be used, as it has left the
    // manager's list.
    EXPECT_EQ(TpcmDecoder::Live(), 1);
}

TEST_F(SoundWorld, AStreamNoDecoderTakesLeavesTheListAndTheStreamAlone) {
    // The unique_ptr keeps the stream throughout. A refused load does not take ownership even with
    // 1 as the second argument; if it did, the stream would be deleted twice.
    auto junk = std::make_unique<OwnedStream>(std::vector<uint8_t>{'R', 'I', 'F', 'F', 0, 0});
    int before = OwnedStream::Deleted();
    EXPECT_EQ(manager->LoadSound(junk.get(), 1, 0), nullptr);
    EXPECT_EQ(manager->GetSoundCount(), 0);
    EXPECT_EQ(OwnedStream::Deleted(), before);
    // The position is back at the start, so the caller can offer the stream elsewhere without
    // rewinding it.
    EXPECT_EQ(junk->GetPosition(), 0);
    EXPECT_EQ(manager->LoadSound(nullptr, 0, 0), nullptr);
}

// Formats a decoder may report from a hostile file: each is refused with status 2, the decoder is
// released and the stream stays the caller's.
TEST_F(SoundWorld, SetFormatRefusesFormatsItCannotSizeOrPlay) {
    // Changes one field in a copy, leaving the rest as Pcm filled them in. The lambdas capture
    // nothing, so they convert to the plain function pointer.
    auto with = [](WAVEFORMATEX f, void (*change)(WAVEFORMATEX&)) {
        change(f);
        return f;
    };
    const WAVEFORMATEX base = Pcm(2, 16, 8000);
    // The rows sit just outside the accepted limits, such as 9 channels against 8 and 99 or 200001
    // Hz against 100 and 200000, or break one relation: 16-bit stereo needs a block of 2 * 16 / 8
    // = 4, so 3 is refused.
    const struct {
        const char* what;
        WAVEFORMATEX format;
    } refused[] = {
        {"no channels", with(base, [](WAVEFORMATEX& f) { f.nChannels = 0; })},
        {"nine channels", Pcm(9, 16, 8000)},
        {"0 bits", with(base, [](WAVEFORMATEX& f) { f.wBitsPerSample = 0; })},
        {"4 bits", Pcm(2, 4, 8000)},
        {"24 bits", Pcm(2, 24, 8000)},
        {"12 bits", Pcm(2, 12, 8000)},
        {"99 Hz", Pcm(2, 16, 99)},
        {"200001 Hz", Pcm(2, 16, 200001)},
        {"4294967295 Hz", with(base, [](WAVEFORMATEX& f) { f.nSamplesPerSec = 0xFFFFFFFFu; })},
        {"a block of 0", with(base, [](WAVEFORMATEX& f) { f.nBlockAlign = 0; })},
        {"a block that lies", with(base, [](WAVEFORMATEX& f) { f.nBlockAlign = 3; })},
        {"not PCM", with(base, [](WAVEFORMATEX& f) { f.wFormatTag = 3; })},
    };
    for (const auto& c : refused) {
        // The stream is a local object, which the library must not delete. With 1 as the second
        // argument a successful load would take it over, so this relies on the refusal.
        OwnedStream s(MakeTpcm(c.format, std::vector<uint8_t>(64)));
        int before = OwnedStream::Deleted();
        EXPECT_EQ(manager->LoadSound(&s, 1, 0), nullptr) << c.what;
        EXPECT_EQ(OwnedStream::Deleted(), before) << c.what;
        EXPECT_EQ(TpcmDecoder::Live(), 0) << c.what;
        EXPECT_EQ(manager->GetSoundCount(), 0) << c.what;
        DoubleSound direct(manager);
        // The qualified name calls the base class's body directly, past whatever the test's own
        // sound overrides.
        EXPECT_EQ(direct.CSound::SetFormat(&c.format, 100, 0), SOUND_ERR_FORMAT) << c.what;
    }
    DoubleSound direct(manager);
    EXPECT_EQ(direct.CSound::SetFormat(nullptr, 0, 0), SOUND_ERR_FORMAT);
    const WAVEFORMATEX ok = Pcm(1, 16, 8000);
    // A valid format is still refused when the second argument is negative.
    EXPECT_EQ(direct.CSound::SetFormat(&ok, -1, 0), SOUND_ERR_FORMAT);
    // The widest and the narrowest formats accepted.
    const WAVEFORMATEX widest = Pcm(8, 16, 200000);
    EXPECT_EQ(direct.CSound::SetFormat(&widest, 0, 0), SOUND_OK);
    // 8 channels of 2 bytes at 200000 Hz are 3200000 bytes a second. Multiplied by 120 that is
    // 384000000, which fits in an int, so the product can be formed before the division: 3840000
    // bytes.
    EXPECT_EQ(direct.bufferSize, 8 * 2 * 200000 * 120 / 100);
    const WAVEFORMATEX narrow = Pcm(1, 8, 100);
    EXPECT_EQ(direct.CSound::SetFormat(&narrow, 0, 0), SOUND_OK);
    // 100 bytes a second * 120 / 100.
    EXPECT_EQ(direct.bufferSize, 120);
    EXPECT_EQ(direct.isStatic, 0);
}

TEST_F(SoundWorld, SettingsAreClampedAndKept) {
    CSound* s = Load(3.0);
    ASSERT_NE(s, nullptr);
    // Each row names a setter, a value and the field that has to hold the result, so one loop
    // covers the three settings. Calls through these member pointers are still virtual. The
    // setters return 1 even when they clamp.
    const struct {
        int (CSound::*set)(int);
        int value, stored;
        int32_t CSound::*field;
    } cases[] = {
        {&CSound::SetVolume, 1500, 1000, &CSound::volume},   {&CSound::SetVolume, -5, 0, &CSound::volume},
        {&CSound::SetVolume, 500, 500, &CSound::volume},     {&CSound::SetPan, -2000, -1000, &CSound::pan},
        {&CSound::SetPan, 2000, 1000, &CSound::pan},         {&CSound::SetPan, -300, -300, &CSound::pan},
        {&CSound::SetFrequency, 50, 100, &CSound::frequency}, {&CSound::SetFrequency, 200000, 100000, &CSound::frequency},
        {&CSound::SetFrequency, 22050, 22050, &CSound::frequency}, {&CSound::SetFrequency, 0, 0, &CSound::frequency},
    };
    for (const auto& c : cases) {
        EXPECT_EQ((s->*c.set)(c.value), 1) << c.value;
        EXPECT_EQ(s->*c.field, c.stored) << c.value;
    }
    // Through the table, as callers reach it.
    EXPECT_EQ(s->SetVolume(700), 1);
    EXPECT_EQ(static_cast<DoubleSound*>(s)->sentVolume, 700);
    EXPECT_EQ(s->GetFrequency(), 8000);  // 0: the data's rate
    s->SetFrequency(11025);
    EXPECT_EQ(s->GetFrequency(), 11025);
    DoubleSound bare(manager);
    // Without data there is no rate to fall back on, so the result is 0, and GetFormat reports
    // failure in the same way.
    EXPECT_EQ(bare.GetFrequency(), 0);
    WAVEFORMATEX f;
    EXPECT_EQ(bare.GetFormat(&f), 0);
}

// Millisecond positions: on a whole block, within the data, and safe for headers whose average
// rate is 0 or below 1000 bytes a second.
TEST_F(SoundWorld, MillisecondPositionsUseTheDataRateAndBlock) {
    WAVEFORMATEX eightK = Pcm(1, 16, 4000);  // 8000 bytes a second, 2-byte blocks
    CSound* a = Load(1.0, 0, eightK);
    ASSERT_NE(a, nullptr);
    a->SetPositionMs(500);
    // 500 ms at 8000 bytes a second is 4000 bytes, already a whole number of 2-byte blocks.
    EXPECT_EQ(a->startPosition, 4000);
    EXPECT_EQ(a->GetLengthMs(), 1000);
    EXPECT_EQ(a->GetPositionMs(), 500);
    a->SetPositionMs(5000);  // beyond the end
    // One second of data is 8000 bytes, so the position is cut to the end; a negative time is cut
    // to 0.
    EXPECT_EQ(a->startPosition, 8000);
    a->SetPositionMs(-20);
    EXPECT_EQ(a->startPosition, 0);

    // 1000 bytes a second, 4-byte blocks.
    CSound* b = manager->LoadSound(new OwnedStream(MakeTpcm(Pcm(2, 16, 250), std::vector<uint8_t>(2000))), 1, 0);
    ASSERT_NE(b, nullptr);
    b->SetPositionMs(1001);
    // 1001 ms is byte 1001, which lies inside a 4-byte block and is taken down to 1000. Starting
    // at 1001 would split a sample and swap the bytes of what follows.
    EXPECT_EQ(b->startPosition, 1000);

    // The data is 4000 bytes: 4000 * 1000 / 500 is 8000 ms, and 4000 * 1000 / 999 is 4004 after
    // truncation. A rate of 0 has to give a length of 0 instead of a division by zero.
    const struct {
        const char* what;
        uint32_t average;
        int lengthMs;
    } rates[] = {{"a rate of 0", 0, 0}, {"500 bytes a second", 500, 8000}, {"999 bytes a second", 999, 4004}};
    for (const auto& r : rates) {
        WAVEFORMATEX f = Pcm(1, 8, 4000);
        // Set after Pcm, so the average no longer matches the rate and block. Unlike a wrong block
        // size, this does not make the load fail.
        f.nAvgBytesPerSec = r.average;
        CSound* s = manager->LoadSound(new OwnedStream(MakeTpcm(f, std::vector<uint8_t>(4000))), 1, 0);
        ASSERT_NE(s, nullptr) << r.what;
        EXPECT_EQ(s->GetLengthMs(), r.lengthMs) << r.what;
        EXPECT_EQ(s->GetPositionMs(), 0) << r.what;
        s->SetPositionMs(2);
        // Multiplying first keeps low rates usable: 500 * 2 / 1000 is 1, while 500 / 1000 would
        // already be 0.
        EXPECT_EQ(s->startPosition, static_cast<int>(r.average * 2 / 1000)) << r.what;
        s->Unload();
    }
    DoubleSound bare(manager);
    EXPECT_EQ(bare.GetLengthMs(), 0);
    bare.SetPositionMs(123);  // without a decoder: bytes
    EXPECT_EQ(bare.startPosition, 123);
}

TEST_F(SoundWorld, LoopSettingsCountPassesAndTurnShortSoundsIntoStreams) {
    CSound* s = Load(3.0);
    ASSERT_NE(s, nullptr);
    // Three passes in all. Play takes one off the count, pausing leaves it alone, and Stop with 1
    // as its second argument brings the full count back.
    s->SetLoop(1, 3);
    EXPECT_EQ(s->GetLoop(), 1);
    EXPECT_EQ(s->GetLoopsRemaining(), 3);
    ASSERT_EQ(s->Play(), 1);
    EXPECT_EQ(s->GetLoopsRemaining(), 2);  // the pass playing is not counted
    s->Pause();
    EXPECT_EQ(s->GetLoopsRemaining(), 2);
    s->Stop(0, 1);
    EXPECT_EQ(s->GetLoopsRemaining(), 3);
    s->SetLoop(1, 1);
    EXPECT_EQ(s->GetLoop(), 0);  // one pass remains
    // A count of 0 turns looping on without counting passes, so 0 from GetLoopsRemaining does not
    // mean that the loop is over; GetLoop tells the two apart.
    s->SetLoop(1, 0);
    EXPECT_EQ(s->GetLoop(), 1);
    EXPECT_EQ(s->GetLoopsRemaining(), 0);

    CSound* shortOne = Load(0.5);
    ASSERT_NE(shortOne, nullptr);
    ASSERT_EQ(shortOne->isStatic, 1);
    ASSERT_EQ(shortOne->Play(), 1);
    EXPECT_EQ(shortOne->HasEnded(), 0);
    // Set by hand to show that HasEnded looks at more than this flag.
    shortOne->ended = 1;
    EXPECT_EQ(shortOne->HasEnded(), 0);  // a short sound still playing has not ended
    // Looping a short sound rebuilds it as a stream: it stops, its device buffer is released, and
    // the size becomes the 38400 bytes of a streaming buffer. A caller that wants it to go on has
    // to call Play again.
    shortOne->SetLoop(1, 0);
    EXPECT_EQ(shortOne->IsPlaying(), 0);
    EXPECT_EQ(static_cast<DoubleSound*>(shortOne)->hasBuffer, 0);
    EXPECT_EQ(shortOne->isStatic, 0);
    EXPECT_EQ(shortOne->bufferSize, 2 * 2 * 8000 * 120 / 100);
    EXPECT_EQ(shortOne->HasEnded(), 1);
}

TEST_F(SoundWorld, ManagerOperationsReachTheRightSounds) {
    CSound* a = Load(3.0);
    CSound* b = Load(3.0);
    CSound* c = Load(0.5);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(manager->IsAnyPlaying(), 0);
    manager->PlayAll();
    EXPECT_EQ(Recorded().plays, 3);
    EXPECT_EQ(api->timerRunning, 1);  // streaming sounds started the timer
    EXPECT_EQ(manager->IsAnyPlaying(), 1);
    b->Stop(0, 1);
    // The counters add up over the test, so each check compares with a value taken just before the
    // operation.
    int stops = Recorded().stops;
    manager->PauseAll();
    // b was stopped before PauseAll and must not become paused, which leaves a and c.
    EXPECT_EQ(a->IsPaused() + b->IsPaused() + c->IsPaused(), 2);
    manager->StopAll(0);  // the stopped one is left alone
    // Paused sounds count as stopped by this call, though they were not playing; b adds nothing.
    EXPECT_EQ(Recorded().stops, stops + 2);
    EXPECT_EQ(manager->IsAnyPlaying(), 0);
    manager->PlayAll();
    manager->PauseAll();
    manager->ResumeAll();
    // ResumeAll brings back the sounds that PauseAll had paused, b included this time, as PlayAll
    // had started it again.
    EXPECT_EQ(a->IsPlaying() + b->IsPlaying() + c->IsPlaying(), 3);
    stops = Recorded().stops;
    manager->StopAll(1);  // every sound, buffers released, and the timer stops
    // With 1 the call reaches each of the three sounds, whatever its state, so that their buffers
    // are released too.
    EXPECT_EQ(Recorded().stops, stops + 3);
    EXPECT_EQ(static_cast<DoubleSound*>(c)->hasBuffer, 0);
    EXPECT_EQ(api->timerRunning, 0);
}

TEST_F(SoundWorld, TheTimerStaysWhileAnotherManagerPlays) {
    // Both managers hang on the one shared device object, which is why the count there becomes 2
    // and why they share a timer.
    CSoundManager* other = CreateSoundManager(nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->Activate(nullptr), 1);
    EXPECT_EQ(api->managerCount, 2);
    CSound* mine = Load(3.0);
    // 48000 bytes are 1.5 seconds, more than the 1.2 the buffer holds, so this sound is streamed
    // and depends on the timer.
    std::vector<uint8_t> data(48000, 0);
    CSound* theirs = other->LoadSound(new OwnedStream(MakeTpcm(Pcm(2, 16, 8000), data)), 1, 0);
    ASSERT_TRUE(mine && theirs);
    mine->Play();
    theirs->Play();
    manager->StopAll(1);
    // Stopping the timer with the first manager would leave the other one's stream without
    // refills.
    EXPECT_EQ(api->timerRunning, 1);
    other->StopAll(1);
    EXPECT_EQ(api->timerRunning, 0);
    other->Delete();
    EXPECT_EQ(api->managerCount, 1);
}

TEST_F(SoundWorld, DeactivationDestroysEverySoundAndLeavesTheDevice) {
    // Alternates streamed and static sounds, as the two kinds hold different resources. Each
    // destroyed sound leaves the list, so emptying it must not depend on entries that are already
    // gone.
    for (int i = 0; i < 40; ++i) ASSERT_NE(Load(i % 2 ? 0.5 : 2.0), nullptr);
    manager->PlayAll();
    EXPECT_EQ(api->managers.ListFind(manager) != 0, true);
    manager->Deactivate();
    EXPECT_EQ(Recorded().liveSounds, 0);
    EXPECT_EQ(TpcmDecoder::Live(), 0);
    EXPECT_EQ(manager->GetSoundCount(), 0);
    // ListFind gives 0 for a manager that is not listed, and a nonzero position before the
    // deactivation.
    EXPECT_EQ(api->managers.ListFind(manager), 0);
    EXPECT_EQ(manager->active, 0);
    EXPECT_EQ(api->timerRunning, 0);
    manager->Deactivate();  // inactive: nothing
    // Deactivation is not final: the same manager object can be activated again and load new
    // sounds.
    EXPECT_EQ(manager->Activate(nullptr), 1);
    EXPECT_NE(Load(1.0), nullptr);
}

TEST(SoundNoDevice, NoManagerWithoutALoadedSoundFilterManager) {
    // A plain TEST without the fixture, as it needs a state with no shared device. The ASSERT
    // stops the test if an earlier one left a device behind, since the checks after it would then
    // mean nothing.
    ASSERT_EQ(orv::sound::SharedSoundAPI(), nullptr);
    EXPECT_EQ(CreateSoundManager(nullptr), nullptr);
    // The built-in entry without a back-end makes no device, and nothing breaks.
    CSoundFilterMgr filters;
    filters.LoadSoundFiltersW(nullptr, 0);
    EXPECT_EQ(orv::sound::SharedSoundAPI(), nullptr);
    EXPECT_EQ(CreateSoundManager(nullptr), nullptr);
    filters.FreeFilters();
}

}  // namespace
