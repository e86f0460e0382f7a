// The sound plug-in libraries as a program meets them: LoadSoundFiltersW on the plugins folder
// finds the two ".sft" libraries (and none of the image plug-ins beside them), with their
// names, IDs and extensions, and each claims its own files only. It runs with the agreement
// test, in the folder of the files sox and oggenc made.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "filters/filter_test_util.h"
#include "sound_env.h"

namespace {

using namespace sound_plugin_test;

Bytes ReadFile(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SoundPluginLibraries, LoadFromThePluginsFolderAndClaimOnlyTheirOwnFiles) {
    CSoundFilterMgr* manager = CSoundFilterMgr::NewSoundFilterMgr();
    ASSERT_NE(manager, nullptr);
    const std::wstring folder = filter_test::ProgramDirectory() + L"plugins";
    manager->LoadSoundFiltersW(folder.c_str(), 7);
    ASSERT_EQ(manager->GetFilterCount(), 2);
    const int wav = manager->FindFilter(kWav), ogg = manager->FindFilter(kOgg);
    ASSERT_GE(wav, 0);
    ASSERT_GE(ogg, 0);
    EXPECT_STREQ(manager->GetFilterNameAt(wav), "WAV sound");
    EXPECT_STREQ(manager->GetFilterNameAt(ogg), "Ogg Vorbis sound");
    EXPECT_STREQ(manager->GetFilterExtsAt(wav)[0], "wav");
    EXPECT_EQ(manager->GetFilterExtsAt(wav)[1], nullptr);
    EXPECT_STREQ(manager->GetFilterExtsAt(ogg)[0], "ogg");
    EXPECT_NE(std::wstring(manager->GetFilterPathAtW(wav)).find(L"wav.sft"), std::wstring::npos);

    struct Case {
        const char* file;
        int claimedBy;
    } cases[] = {{"pcm16_stereo_22050.wav", wav}, {"vorbis_stereo_44100_q5.ogg", ogg}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Bytes bytes = ReadFile(c.file);
        ASSERT_FALSE(bytes.empty());
        CInputMemFile stream;
        stream.AttachMemory(bytes.data(), static_cast<int>(bytes.size()));
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(manager->CanReadFileAt(i, &stream), i == c.claimedBy ? 1 : 0) << "plug-in " << i;
            EXPECT_EQ(stream.GetPosition(), 0);
        }
        CSoundFilter* decoder = manager->FindDecoder(&stream);
        ASSERT_NE(decoder, nullptr);
        EXPECT_GT(decoder->GetLength(), 0);
        decoder->Close();
        decoder->Release();
    }
    manager->Delete();
}

}  // namespace
