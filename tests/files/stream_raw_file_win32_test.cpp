// The flat file functions over raw handles: open modes and sharing, exact reads, length-prefixed
// blocks (also with lying lengths), seeks, writes and existence checks.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "files/stream_test_util.h"
#include "orvane/streams.h"
#include "orvane/wide.h"

namespace {

using stream_test::Pattern;
using stream_test::ReadWholeFile;
using stream_test::TempDir;

// A new fixture, and so a new directory, is made for each test. The directory's destructor deletes
// its files, and a handle still open then can keep a file and the directory from being removed, so
// the tests close what they open.
class RawFileTest : public ::testing::Test {
protected:
    TempDir dir;
};

// Each mode opens the same eight-byte file. Access is probed by a one-byte read and write, sharing
// by opening two more handles while the first is still open.
TEST_F(RawFileTest, OpenModesChooseAccessAndSharing) {
    const std::wstring name = dir.Write(L"modes.bin", Pattern(8));
    struct Case {
        int mode;
        bool canRead, canWrite;
        bool secondReader, secondWriter;  // may another handle open the file while this one is open
    };
    // Only exactly 1 and exactly 2 give write access; the sharing bits count for every mode but 1.
    const Case cases[] = {
        {0, true, false, true, false},     {1, false, true, false, false},    {2, true, true, true, false},
        {0x10, true, false, false, false}, {0x20, true, false, false, false}, {0x40, true, false, true, true},
        {0x42, true, false, true, true},   {0x52, true, false, false, false}, {0x41, true, false, true, true},
    };
    // For example, 0x42 is not exactly 2, so it only reads, and its 0x40 bit shares both ways. The
    // second writer shares reading only, so it would be refused if 0x42 gave write access.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        HANDLE h = FileOpenW(name.c_str(), c.mode);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        uint8_t b;
        EXPECT_EQ(FileReadCount(h, &b, 1) == 1, c.canRead);
        // The write lands on byte 0 whether or not the read moved the pointer, so the file keeps
        // its eight bytes for the next mode.
        FileSeekBegin(h, 0);
        EXPECT_EQ(FileWrite(h, "A", 1) == 0, c.canWrite);
        // A reader that shares both ways, and a writer (read and write access, read sharing).
        HANDLE reader = FileOpenW(name.c_str(), 0x40);
        // The reader may still be open here, but it shares both ways, so a refusal of the writer
        // comes from h.
        HANDLE writer = FileOpenW(name.c_str(), 2);
        EXPECT_EQ(reader != INVALID_HANDLE_VALUE, c.secondReader);
        EXPECT_EQ(writer != INVALID_HANDLE_VALUE, c.secondWriter);
        if (reader != INVALID_HANDLE_VALUE) FileCloseHandle(reader);
        if (writer != INVALID_HANDLE_VALUE) FileCloseHandle(writer);
        // The next mode opens the same file. Mode 1 shares nothing, so leaving its handle open
        // would make mode 2 fail.
        EXPECT_TRUE(FileCloseHandle(h));
    }
    // Neither mode 0 nor mode 2 creates a file that is missing.
    EXPECT_EQ(FileOpenW(dir.Name(L"missing.bin").c_str(), 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FileOpen(stream_test::Narrow(dir.Name(L"missing.bin")).c_str(), 2), INVALID_HANDLE_VALUE);
}

TEST_F(RawFileTest, ExactReadsReportEndOfFileAndCountedReadsReportTheCount) {
    const std::vector<uint8_t> bytes = Pattern(10);
    const std::wstring name = dir.Write(L"read.bin", bytes);
    HANDLE h = FileOpen(stream_test::Narrow(name).c_str(), 0);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    uint8_t got[16];
    EXPECT_EQ(FileRead(h, got, 4), 0u);
    EXPECT_EQ(0, memcmp(got, bytes.data(), 4));
    EXPECT_EQ(FileGetPosition(h), 4);
    EXPECT_EQ(FileGetLength(h), 10);
    EXPECT_EQ(FileGetPosition(h), 4);  // the length query puts the pointer back
    // Six bytes remain after position 4. They are delivered although the status reports end of
    // file, and the pointer ends at 10.
    EXPECT_EQ(FileRead(h, got, 10), STREAM_ERR_EOF);
    EXPECT_EQ(0, memcmp(got, bytes.data() + 4, 6));
    // At the end of the file the counted read gives 0, which keeps it apart from the -1 of a
    // failed read.
    EXPECT_EQ(FileReadCount(h, got, 5), 0);
    EXPECT_EQ(FileSeekBegin(h, 8), 8);
    EXPECT_EQ(FileReadCount(h, got, 5), 2);
    // Seeks return the new absolute position: the short read stopped at 10, and 10 - 3 is 7.
    EXPECT_EQ(FileSeekCurrent(h, -3), 7);
    EXPECT_EQ(FileSeekEnd(h, -1), 9);
    EXPECT_EQ(FileSeekEnd(h, 0), 10);
    EXPECT_TRUE(FileCloseHandle(h));
    EXPECT_EQ(FileReadCount(INVALID_HANDLE_VALUE, got, 1), -1);
    EXPECT_EQ(FileRead(INVALID_HANDLE_VALUE, got, 1), STREAM_ERR_READ);
}

TEST_F(RawFileTest, CreateTruncatesAndWritesFailOnReadOnlyHandles) {
    const std::wstring name = dir.Write(L"create.bin", Pattern(100));
    HANDLE h = FileCreateW(name.c_str());
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(FileGetLength(h), 0);
    EXPECT_EQ(FileWrite(h, "abcdef", 6), 0u);
    EXPECT_EQ(FileSeekBegin(h, 0), 0);
    uint8_t got[6];
    EXPECT_EQ(FileRead(h, got, 6), 0u);                           // read and write access
    EXPECT_EQ(FileOpenW(name.c_str(), 0), INVALID_HANDLE_VALUE);  // unshared
    EXPECT_TRUE(FileCloseHandle(h));

    // This open succeeds only because the creating handle, which shares nothing, has been closed.
    HANDLE readOnly = FileOpenW(name.c_str(), 0);
    ASSERT_NE(readOnly, INVALID_HANDLE_VALUE);
    EXPECT_EQ(FileWrite(readOnly, "x", 1), STREAM_ERR_WRITE);
    FileCloseHandle(readOnly);
    // Exactly the six bytes show that the refused write changed nothing and that none of the old
    // hundred survived.
    EXPECT_EQ(ReadWholeFile(name), std::vector<uint8_t>({'a', 'b', 'c', 'd', 'e', 'f'}));

    HANDLE ansi = FileCreate(stream_test::Narrow(dir.Name(L"ansi.bin")).c_str());
    EXPECT_NE(ansi, INVALID_HANDLE_VALUE);
    FileCloseHandle(ansi);
    EXPECT_EQ(FileCreateW(dir.Name(L"no\\dir\\x.bin").c_str()), INVALID_HANDLE_VALUE);
}

// Builds a little-endian length field followed by the body, without checking one against the
// other: a field of 2, length 9 and "abc" give 09 00 61 62 63. The field may be at most four
// bytes, since a shift by 32 would be undefined.
std::vector<uint8_t> Prefixed(int fieldSize, uint32_t length, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> v;
    for (int i = 0; i < fieldSize; ++i) v.push_back(static_cast<uint8_t>(length >> (8 * i)));
    v.insert(v.end(), body.begin(), body.end());
    return v;
}

// Blocks whose length field lies about what follows fail before allocating, and leave no block.
TEST_F(RawFileTest, PrefixedBlocksReadWhatTheirLengthSaysAndRefuseLyingLengths) {
    // Both 16-bit kinds read a two-byte length, but the string reader appends a zero: length 3
    // gives four bytes, and length 0 gives one.
    enum Kind { kBlock32, kBlock16, kString16 };
    struct Case {
        Kind kind;
        std::vector<uint8_t> file;
        StreamStatus status;
        std::vector<uint8_t> block;  // with the zero of a string
    };
    const std::vector<uint8_t> abc = {'a', 'b', 'c'};
    const Case cases[] = {
        {kString16, Prefixed(2, 3, abc), 0, {'a', 'b', 'c', 0}},
        {kString16, Prefixed(2, 0, {}), 0, {0}},
        {kBlock16, Prefixed(2, 3, abc), 0, abc},
        {kBlock32, Prefixed(4, 3, abc), 0, abc},
        {kBlock32, Prefixed(4, 2, abc), 0, {'a', 'b'}},
        {kBlock32, Prefixed(4, 4, abc), STREAM_ERR_EOF, {}},
        {kBlock32, Prefixed(4, 0xFFFFFFF0u, abc), STREAM_ERR_EOF, {}},
        {kBlock32, Prefixed(4, 0x7FFFFFFFu, abc), STREAM_ERR_EOF, {}},
        {kBlock16, Prefixed(2, 0xFFFF, abc), STREAM_ERR_EOF, {}},
        {kString16, Prefixed(2, 9, abc), STREAM_ERR_EOF, {}},
        {kBlock32, {1, 0, 0}, STREAM_ERR_EOF, {}},  // a short length field
        {kBlock16, {}, STREAM_ERR_EOF, {}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        const std::wstring name = dir.Write(L"block" + std::to_wstring(index++), c.file);
        HANDLE h = FileOpenW(name.c_str(), 0);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        // A non-null start value makes the null check below prove that a failing read cleared the
        // pointer itself.
        void* block = reinterpret_cast<void*>(1);
        StreamStatus status = 0;
        if (c.kind == kBlock32) status = FileReadBlock32(h, &block);
        if (c.kind == kBlock16) status = FileReadBlock16(h, &block);
        if (c.kind == kString16) status = FileReadString16(h, reinterpret_cast<char**>(&block));
        EXPECT_EQ(status, c.status);
        if (c.status == 0) {
            ASSERT_NE(block, nullptr);
            // The readers return no size, so the comparison runs over the expected bytes,
            // including a string's final zero.
            EXPECT_EQ(0, memcmp(block, c.block.data(), c.block.size()));
        } else {
            EXPECT_EQ(block, nullptr);
        }
        // The caller owns the block. After a failure the pointer is null, which free ignores.
        free(block);
        FileCloseHandle(h);
    }
}

TEST_F(RawFileTest, ExistenceIsAFileSearchSoMatchingWildcardsCount) {
    const std::wstring name = dir.Write(L"exists.bin", Pattern(1));
    EXPECT_EQ(FileExistsW(name.c_str()), 1);
    EXPECT_EQ(FileExists(stream_test::Narrow(name).c_str()), 1);
    EXPECT_EQ(FileExistsW(dir.Name(L"absent.bin").c_str()), 0);
    // Here * stands for "sts" and ? for "i", so the pattern finds exists.bin. A result of 1
    // therefore does not prove that a file of that literal name can be opened.
    EXPECT_EQ(FileExistsW(dir.Name(L"exi*.b?n").c_str()), 1);
    EXPECT_EQ(FileExistsW(dir.Name(L"zz*").c_str()), 0);
}

TEST_F(RawFileTest, UnicodeNamesWorkThroughTheUtf16Forms) {
    // FileExistsW searches through the wide-character layer, whose ANSI path cannot spell these.
    ASSERT_EQ(InitWideApi(), 1);
    const std::wstring name = dir.Name(L"\u0416\u4E2D\u03A9-raw.bin");
    HANDLE h = FileCreateW(name.c_str());
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(FileWrite(h, "uni", 3), 0u);
    // The created handle is unshared, so it must be closed before the file is reopened below.
    FileCloseHandle(h);
    EXPECT_EQ(FileExistsW(name.c_str()), 1);
    h = FileOpenW(name.c_str(), 0);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The three bytes written above show that the reopened name reached the same file.
    EXPECT_EQ(FileGetLength(h), 3);
    FileCloseHandle(h);
}

}  // namespace
