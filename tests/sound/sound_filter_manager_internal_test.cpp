// The sound filter manager: finding decoders in priority order, and the shared device's life
// across several managers, reloads and managers that never loaded.
#include <gtest/gtest.h>

#include "sound_backend_double.h"

namespace {

using namespace sound_test;

int g_refusedOpens = 0;

// Claims every stream and reads from it, but cannot open it.
class RefusingDecoder final : public CSoundFilter {
public:
    void Release() override {
        ++g_refusedOpens;
        delete this;
    }
    int Open(CInputFile* s) override {
        uint8_t skip[3];
        int got = 0;
        s->ReadCounted(skip, 3, &got);
        return 1;
    }
    void Close() override {}
    int GetLength() override { return 0; }
    int Reserved5() override { return 0; }
    void Seek(int) override {}
    int ReadRaw(void*, int, int* got) override {
        *got = 0;
        return 0;
    }
};
void* ORVANE_CDECL CreateRefusing(int) { return new RefusingDecoder(); }
int ORVANE_CDECL ClaimAll(CInputFile* s) {
    uint8_t b;
    s->ReadByte(&b);
    return 1;
}
int ORVANE_CDECL ClaimNone(CInputFile*) { return 0; }
void* ORVANE_CDECL CreateNothing(int) { return nullptr; }

class SoundFilters : public testing::Test {
protected:
    void SetUp() override {
        Recorded().Reset();
        TpcmDecoder::Live() = 0;
        g_refusedOpens = 0;
        orv::sound::SetBackEndFactory(CreateDoubleAPI);
    }
    void TearDown() override {
        orv::sound::SetBackEndFactory(nullptr);
        EXPECT_EQ(orv::sound::SharedSoundAPI(), nullptr);
        EXPECT_EQ(Recorded().apisMade, Recorded().apisDeleted);
    }
};

TEST_F(SoundFilters, TheEarlierPluginOpensAndOneThatFailsToOpenIsPassedOver) {
    CSoundFilterMgr filters;
    filters.LoadSoundFiltersW(nullptr, 0);
    AddTpcmEntry(filters, 200);
    AddTpcmEntry(filters, 300, CreateNothing, ClaimAll);
    AddTpcmEntry(filters, 100, CreateRefusing, ClaimAll);  // first in order, and fails to open
    AddTpcmEntry(filters, 50, CreateTpcm, ClaimNone);
    const auto bytes = MakeTpcm(Pcm(1, 16, 8000), std::vector<uint8_t>(80, 1));
    MemoryStream s(bytes);
    s.get()->Seek(0, 0);
    CSoundFilter* d = filters.FindDecoder(s.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(g_refusedOpens, 1);
    EXPECT_EQ(d->converting, 0);  // set to its native format
    EXPECT_EQ(memcmp(d->GetOutputFormat(), d->GetNativeFormat(), sizeof(WAVEFORMATEX)), 0);
    EXPECT_EQ(static_cast<unsigned>(d->GetNativeFormat()->nSamplesPerSec), 8000u);
    d->Close();
    d->Release();

    // Nothing takes a stream of another kind; its position is where it was.
    MemoryStream other(std::vector<uint8_t>{'O', 'g', 'g', 'S', 1, 2, 3, 4});
    other.get()->Seek(2, 0);
    filters.list->entries[0]->canRead = ClaimNone;
    filters.list->entries[1]->canRead = ClaimNone;
    EXPECT_EQ(filters.FindDecoder(other.get()), nullptr);
    EXPECT_EQ(other.get()->GetPosition(), 2);
    EXPECT_EQ(filters.FindDecoder(nullptr), nullptr);
    EXPECT_EQ(TpcmDecoder::Live(), 0);
    filters.FreeFilters();
}

TEST_F(SoundFilters, TheDeviceLivesUntilTheLastLoadedManagerIsFreed) {
    auto* first = new CSoundFilterMgr();
    auto* second = CSoundFilterMgr::NewSoundFilterMgr();
    first->LoadSoundFiltersW(nullptr, 0);
    CSoundAPI* api = orv::sound::SharedSoundAPI();
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(api->filterMgr, first);
    second->LoadSoundFiltersW(nullptr, 0);
    EXPECT_EQ(orv::sound::SharedSoundAPI(), api);
    EXPECT_EQ(Recorded().apisMade, 1);
    // A manager that never loaded, destroyed, and a reload: neither takes the device away.
    { CSoundFilterMgr never; }
    (new CSoundFilterMgr())->Delete();
    second->LoadSoundFiltersW(nullptr, 0);
    second->LoadSoundFilters(nullptr, 0);
    EXPECT_EQ(orv::sound::SharedSoundAPI(), api);
    EXPECT_EQ(Recorded().apisDeleted, 0);
    // Freeing the manager the device finds decoders in moves it to the one left.
    AddTpcmEntry(*second);
    first->Delete();
    EXPECT_EQ(orv::sound::SharedSoundAPI(), api);
    EXPECT_EQ(api->filterMgr, second);
    {
        CSoundManager* m = CreateSoundManager(nullptr);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->Activate(nullptr), 1);
        EXPECT_EQ(m->GetSoundFilterMgr(), second);
        CSound* s = m->LoadSound(new OwnedStream(MakeTpcm(Pcm(1, 8, 8000), std::vector<uint8_t>(100))), 1, 0);
        EXPECT_NE(s, nullptr);
        m->Delete();
    }
    // Freeing twice counts once.
    second->FreeFilters();
    EXPECT_EQ(orv::sound::SharedSoundAPI(), nullptr);
    EXPECT_EQ(Recorded().apisDeleted, 1);
    second->FreeFilters();
    second->Delete();
    // A new load makes a new device.
    CSoundFilterMgr again;
    again.LoadSoundFiltersW(nullptr, 0);
    EXPECT_NE(orv::sound::SharedSoundAPI(), nullptr);
    EXPECT_EQ(Recorded().apisMade, 2);
}

}  // namespace
