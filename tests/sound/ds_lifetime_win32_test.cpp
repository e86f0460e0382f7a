// Sounds and managers destroyed while their streams play and the update tick refills them:
// nothing of a freed sound is touched afterwards, the timer stops when nothing plays, and what
// still plays goes on sounding.
#include "ds_sound_fixture_win32.h"

namespace {

using namespace ds_test;

TEST_F(DsWorld, SoundsAndManagersFreedWhileTheyStream) {
    const WAVEFORMATEX f = Pcm(2, 16, 22050);
    const std::vector<uint8_t> tone = Sine(f, 900, 0.05, 6.0);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        CSoundManager* other = CreateSoundManager(nullptr);
        ASSERT_NE(other, nullptr);
        ASSERT_EQ(other->Activate(nullptr), 1);
        std::vector<CSound*> mine, theirs;
        for (int i = 0; i < 6; ++i) {
            streams.push_back(std::make_unique<MemoryStream>(MakeTpcm(f, tone)));
            CSound* s = (i % 2 ? other : manager)->LoadSound(streams.back()->get(), 0, 0);
            ASSERT_NE(s, nullptr);
            ASSERT_EQ(s->isStatic, 0);
            ASSERT_EQ(s->Play(), 1);
            (i % 2 ? theirs : mine).push_back(s);
        }
        EXPECT_EQ(manager->api->timerRunning, 1);
        Sleep(60 + 20 * round);
        mine[0]->Unload();  // while it streams
        mine[1]->Stop(1, 1);
        other->Delete();  // with three streams playing
        Sleep(60);
        EXPECT_EQ(mine[2]->IsPlaying(), 1);
        EXPECT_GT(mine[2]->GetPosition(), 0);
        EXPECT_EQ(manager->GetSoundCount(), 2);
        mine[2]->Stop(0, 1);
        mine[1]->Unload();
        mine[2]->Unload();
        EXPECT_EQ(manager->GetSoundCount(), 0);
        // Nothing plays: the last Stop stopped the timer.
        EXPECT_EQ(manager->api->timerRunning, 0);
    }
}

}  // namespace
