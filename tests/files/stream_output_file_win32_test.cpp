// COutputBufFile on real files: the write-behind buffer, seeks in and out of buffering, write
// failures, unbuffered streams, and names.
#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "files/stream_test_util.h"
#include "orvane/streams.h"
#include "orvane/wide.h"

namespace {

using stream_test::Pattern;
using stream_test::ReadWholeFile;
using stream_test::TempDir;

class OutputBufFileTest : public ::testing::Test {
protected:
    TempDir dir;
};

// What the file holds so far, read through the stream's own (unshared) handle.
std::vector<uint8_t> FileBytes(HANDLE h) {
    int here = FileGetPosition(h);
    std::vector<uint8_t> bytes(FileGetLength(h));
    FileSeekBegin(h, 0);
    EXPECT_EQ(FileRead(h, bytes.data(), static_cast<int>(bytes.size())), 0u);
    FileSeekBegin(h, here);
    return bytes;
}

TEST_F(OutputBufFileTest, LargeWritesPassThroughTheBufferInBufferSizedPieces) {
    const std::wstring name = dir.Name(L"out.bin");
    const std::vector<uint8_t> bytes = Pattern(10000);
    {
        COutputBufFile out;
        ASSERT_EQ(out.CreateW(name.c_str(), 4096), 0u);
        EXPECT_EQ(out.Write(bytes.data(), 10000), 0u);
        EXPECT_EQ(out.pending, 1808);
        EXPECT_EQ(FileGetLength(out.handle), 8192);  // two system writes so far
        EXPECT_EQ(out.GetLength(), 10000);
        EXPECT_EQ(out.GetPosition(), 10000);
        // A write that exactly fills the buffer stays pending.
        EXPECT_EQ(out.Write(bytes.data(), 4096 - 1808), 0u);
        EXPECT_EQ(out.pending, 4096);
        EXPECT_EQ(out.Flush(), 0u);
        EXPECT_EQ(out.pending, 0);
        EXPECT_EQ(out.Flush(), 0u);
        EXPECT_EQ(out.Write(bytes.data(), 10), 0u);
    }  // destruction writes the last 10 bytes and closes the file
    std::vector<uint8_t> expected = bytes;
    expected.insert(expected.end(), bytes.begin(), bytes.begin() + (4096 - 1808));
    expected.insert(expected.end(), bytes.begin(), bytes.begin() + 10);
    EXPECT_EQ(ReadWholeFile(name), expected);
}

TEST_F(OutputBufFileTest, SeekingBackWritesPendingDataAndLaterWritesGoStraightToTheFile) {
    const std::wstring name = dir.Name(L"seek.bin");
    {
        COutputBufFile out;
        ASSERT_EQ(out.CreateW(name.c_str(), 64), 0u);
        ASSERT_EQ(out.Write("0123456789", 10), 0u);
        EXPECT_EQ(out.pending, 10);
        EXPECT_EQ(out.Seek(0, 0), 0);
        EXPECT_EQ(out.buffering, 0);
        EXPECT_EQ(FileGetLength(out.handle), 10);
        ASSERT_EQ(out.Write("ab", 2), 0u);
        EXPECT_EQ(out.pending, 0);
        EXPECT_EQ(out.GetPosition(), 2);
        EXPECT_EQ(out.Seek(3, 1), 5);
        ASSERT_EQ(out.Write("X", 1), 0u);
        EXPECT_EQ(FileBytes(out.handle), std::vector<uint8_t>({'a', 'b', '2', '3', '4', 'X', '6', '7', '8', '9'}));
        // At or past the end: appending again, buffered; never a position past the end.
        EXPECT_EQ(out.Seek(5, 2), 10);
        EXPECT_EQ(out.buffering, 1);
        ASSERT_EQ(out.Write("yz", 2), 0u);
        EXPECT_EQ(out.pending, 2);
        EXPECT_EQ(out.GetLength(), 12);
        EXPECT_EQ(out.Seek(-100, 1), 0);  // negative targets become 0
        EXPECT_EQ(out.Seek(12, 0), 12);
    }
    EXPECT_EQ(ReadWholeFile(name), std::vector<uint8_t>({'a', 'b', '2', '3', '4', 'X', '6', '7', '8', '9', 'y', 'z'}));
}

// A zero buffer size would make every buffered write loop forever on empty system writes.
TEST_F(OutputBufFileTest, ABufferSizeOfZeroOrLessWritesUnbuffered) {
    for (int size : {0, -5}) {
        const std::wstring name = dir.Name(L"unbuffered" + std::to_wstring(-size) + L".bin");
        COutputBufFile out;
        ASSERT_EQ(out.CreateW(name.c_str(), size), 0u);
        EXPECT_EQ(out.buffering, 0);
        EXPECT_EQ(out.Write("hello", 5), 0u);
        EXPECT_EQ(FileGetLength(out.handle), 5);
        EXPECT_EQ(out.Seek(0, 2), 5);
        EXPECT_EQ(out.buffering, 0);  // no buffer to collect in
        EXPECT_EQ(out.Write("!", 1), 0u);
        EXPECT_EQ(FileGetLength(out.handle), 6);
    }
}

TEST_F(OutputBufFileTest, WritesToAFileOpenedReadOnlyFail) {
    const std::wstring name = dir.Write(L"readonly.bin", Pattern(10));
    HANDLE h = FileOpenW(name.c_str(), 0);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    {
        COutputBufFile buffered;
        ASSERT_EQ(buffered.AttachHandle(h, 16), 0u);
        EXPECT_EQ(buffered.Write("abc", 3), 0u);  // collected only
        EXPECT_EQ(buffered.Flush(), STREAM_ERR_WRITE);
        EXPECT_EQ(buffered.pending, 3);  // kept for a later attempt
        EXPECT_EQ(buffered.Write(Pattern(40).data(), 40), STREAM_ERR_WRITE);
        COutputBufFile direct;
        ASSERT_EQ(direct.AttachHandle(h, 0), 0u);
        EXPECT_EQ(direct.Write("abc", 3), STREAM_ERR_WRITE);
        EXPECT_EQ(direct.GetFileName(), nullptr);
    }  // the failing flush at destruction is ignored, and the caller's handle stays open
    EXPECT_EQ(FileGetLength(h), 10);
    EXPECT_TRUE(FileCloseHandle(h));
    EXPECT_EQ(ReadWholeFile(name), Pattern(10));
}

TEST_F(OutputBufFileTest, CreatingFailsWithoutADirectoryAndTruncatesAnExistingFile) {
    COutputBufFile out;
    EXPECT_EQ(out.CreateW(dir.Name(L"no\\such\\dir.bin").c_str(), 16), STREAM_ERR_CREATE);
    EXPECT_EQ(out.handle, INVALID_HANDLE_VALUE);
    const std::wstring name = dir.Write(L"existing.bin", Pattern(100));
    const std::string ansi = stream_test::Narrow(name);
    ASSERT_EQ(out.Create(ansi.c_str(), 16), 0u);
    EXPECT_EQ(out.GetLength(), 0);
    EXPECT_STREQ(out.GetFileName(), ansi.c_str());
    EXPECT_STREQ(out.GetFileNameW(), name.c_str());
    // Creating again releases the first file: its pending bytes are written and it is closed.
    ASSERT_EQ(out.Write("abc", 3), 0u);
    const std::wstring second = dir.Name(L"second.bin");
    ASSERT_EQ(out.CreateW(second.c_str(), 16), 0u);
    EXPECT_EQ(ReadWholeFile(name), std::vector<uint8_t>({'a', 'b', 'c'}));
    EXPECT_TRUE(DeleteFileW(name.c_str()));
    EXPECT_STREQ(out.GetFileNameW(), second.c_str());
}

TEST_F(OutputBufFileTest, UnicodeNamesCreateTheirFile) {
    // FileExistsW searches through the wide-character layer, whose ANSI path cannot spell these.
    ASSERT_EQ(InitWideApi(), 1);
    const std::wstring name = dir.Name(L"\u0416\u4E2D\u03A9-out.bin");
    {
        COutputBufFile out;
        ASSERT_EQ(out.CreateW(name.c_str(), 8), 0u);
        const uint32_t v = 0x01020304;
        EXPECT_EQ(out.WriteUInt32BE(v), 0u);
        EXPECT_EQ(out.WriteUInt32(v), 0u);
        EXPECT_EQ(out.WriteUInt16(static_cast<uint16_t>(0xA1B2)), 0u);
        const char* ansi = out.GetFileName();
        ASSERT_NE(ansi, nullptr);
        EXPECT_EQ(0, memcmp(ansi + strlen(ansi) + 1, name.c_str(), 2 * name.size()));
    }
    EXPECT_EQ(ReadWholeFile(name), std::vector<uint8_t>({1, 2, 3, 4, 4, 3, 2, 1, 0xB2, 0xA1}));
    EXPECT_EQ(FileExistsW(name.c_str()), 1);
}

}  // namespace
