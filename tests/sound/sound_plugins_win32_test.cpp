// Sound plug-ins loaded from their directory by the sound filter manager: only the ".sft"
// libraries, in priority order, and the decoder of the first one whose decoder opens the stream.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "sound_test_util.h"

namespace {

using namespace sound_test;

std::string PluginDirectory() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path, n);
    return s.substr(0, s.find_last_of('\\') + 1) + "sound_plugins";
}

TEST(SoundPlugins, TheFirstPluginWhoseDecoderOpensTheStreamDecodesIt) {
    CSoundFilterMgr* filters = CSoundFilterMgr::NewSoundFilterMgr();
    ASSERT_NE(filters, nullptr);
    filters->LoadSoundFilters(PluginDirectory().c_str(), 5);
    ASSERT_EQ(filters->GetFilterCount(), 2) << "plug-ins in " << PluginDirectory();
    EXPECT_STREQ(filters->GetFilterNameAt(0), "TPCM refuser");
    EXPECT_STREQ(filters->GetFilterNameAt(1), "TPCM");

    std::vector<uint8_t> data(1000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
    MemoryStream stream(MakeTpcm(Pcm(1, 8, 11025), data));
    CSoundFilter* decoder = filters->FindDecoder(stream.get());
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(decoder->converting, 0);
    EXPECT_EQ(decoder->GetLength(), 1000);
    std::vector<uint8_t> out(1200);
    int got = 0;
    EXPECT_EQ(decoder->Read(out.data(), 1200, &got), 0);
    out.resize(static_cast<size_t>(got));
    EXPECT_EQ(out, data);
    // The library's converter, reached from a plug-in's decoder.
    decoder->Seek(0);
    const WAVEFORMATEX wide = Pcm(2, 16, 22050);
    ASSERT_EQ(decoder->SetOutputFormat(&wide), 0);
    std::vector<int16_t> samples(8);
    EXPECT_EQ(decoder->Read(samples.data(), 16, &got), 0);
    EXPECT_EQ(got, 16);
    EXPECT_EQ(samples[0], (data[0] - 128) * 256);
    EXPECT_EQ(samples[3], (data[0] - 128) * 256);  // frame 0 twice, both channels
    EXPECT_EQ(samples[4], (data[1] - 128) * 256);
    decoder->Close();
    decoder->Release();

    MemoryStream junk(std::vector<uint8_t>{'R', 'I', 'F', 'F', 1, 2, 3});
    EXPECT_EQ(filters->FindDecoder(junk.get()), nullptr);
    EXPECT_EQ(junk.get()->GetPosition(), 0);
    filters->Delete();
}

}  // namespace
