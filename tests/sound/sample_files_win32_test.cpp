// Samples in real files through the DLL: a deferred sample read on its first play from an open
// file, plain and compressed, and records that lie about the file, which leave it deferred.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "orvane.h"

namespace {

class SampleFiles : public ::testing::Test {
protected:
    void SetUp() override {
        app = CreateAppContext(GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(app, nullptr);
        char dir[MAX_PATH];
        GetTempPathA(MAX_PATH, dir);
        path = std::string(dir) + "orvane_samples_" + std::to_string(GetCurrentProcessId()) + ".bin";
        file = FileCreate(path.c_str());
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
    }
    void TearDown() override {
        DestroyAppContext(app);
        FileCloseHandle(file);
        DeleteFileA(path.c_str());
    }
    int AddDeferred(int offset, int size, int nameLength, int compressed) {
        SampleDeferredRecord r = {file, offset, size, nameLength, compressed};
        return AddSample(app, SAMPLE_WAVE | SAMPLE_DEFERRED, nullptr, &r, sizeof r);
    }
    AppContext* app = nullptr;
    HANDLE file = INVALID_HANDLE_VALUE;
    std::string path;
};

TEST_F(SampleFiles, DeferredSamplesLoadFromTheirFileRange) {
    // Junk, then a plain block (name "hi", its zero, the data), then a compressed one.
    const char junk[5] = {'j', 'u', 'n', 'k', '!'};
    const uint8_t block[] = {'h', 0, 'i', 0, 0, 0, 10, 20, 30, 40};
    ASSERT_EQ(FileWrite(file, junk, 5), 0u);
    ASSERT_EQ(FileWrite(file, block, sizeof block), 0u);
    std::vector<uint8_t> data(5000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i % 251);
    const int compressedAt = FileGetPosition(file);
    uint32_t stated = static_cast<uint32_t>(data.size());
    ASSERT_EQ(FileWrite(file, &stated, 4), 0u);
    ASSERT_EQ(CompressMemoryToFile(file, data.data(), static_cast<int>(data.size()), 9), 0u);
    const int compressedSize = FileGetPosition(file) - compressedAt;

    int plain = AddDeferred(5, sizeof block, 2, 0);
    ASSERT_EQ(PlaySample(nullptr, app, plain, nullptr, 0, 1, 0), 0);
    uint8_t got[4] = {};
    ASSERT_EQ(GetSampleData(app, plain, got), 4);
    EXPECT_EQ(got[0], 10);
    EXPECT_EQ(got[3], 40);
    char name[8];
    ASSERT_EQ(GetSampleName(app, plain, name, sizeof name), 1);
    EXPECT_STREQ(name, "hi");
    SampleInfo info;
    ASSERT_EQ(GetSampleInfo(app, plain, &info), 1);
    EXPECT_EQ(info.flags, static_cast<uint32_t>(SAMPLE_WAVE));

    int packed = AddDeferred(compressedAt, compressedSize, 0, 1);
    ASSERT_EQ(PlaySample(nullptr, app, packed, nullptr, 0, 1, 0), 0);
    std::vector<uint8_t> inflated(data.size());
    ASSERT_EQ(GetSampleData(app, packed, inflated.data()), static_cast<int>(data.size()));
    EXPECT_EQ(inflated, data);

    // Records that lie about the file fail and stay deferred.
    struct {
        const char* what;
        int offset, size, nameLength, compressed;
    } lies[] = {
        {"range past the end", 5, 4000, 0, 0},
        {"name past the block", 5, sizeof block, 40, 0},
        {"compressed length of a plain block", 5, sizeof block, 0, 1},
        {"compressed stream cut short", compressedAt, compressedSize - 8, 0, 1},
    };
    for (const auto& l : lies) {
        int h = AddDeferred(l.offset, l.size, l.nameLength, l.compressed);
        EXPECT_EQ(PlaySample(nullptr, app, h, nullptr, 0, 1, 0), -1) << l.what;
        ASSERT_EQ(GetSampleInfo(app, h, &info), 1);
        EXPECT_TRUE(info.flags & SAMPLE_DEFERRED) << l.what;
    }
    // Without a sound manager nothing plays on a channel.
    EXPECT_EQ(IsSamplePlaying(app, 0), 0);
    EXPECT_EQ(SetChannelCount(app, 40), 32);
    EXPECT_EQ(GetMasterVolume(app, SAMPLE_WAVE), 100);
}

}  // namespace
