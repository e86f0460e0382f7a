// CInputBufFile on real files: awkward sizes, ranges, reads after the end, seeks in and out of
// the read-ahead buffer, attaching and detaching handles, and names.
#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "files/stream_test_util.h"
#include "orvane/streams.h"

namespace {

using stream_test::Pattern;
using stream_test::TempDir;

// Runs CInputBufFile over real files of known pattern bytes, so whatever a read delivers can be
// compared with the file offset it should come from. Small reads fill a 16384-byte read-ahead
// buffer and use up its available count, larger ones can go straight to the caller's memory, and
// seeks have to stay correct across both. Positions count from where the stream starts in the
// file, not from the file's own beginning. A stream closes a file it opened itself, but an
// attached handle remains the test's to close.
class InputBufFileTest : public ::testing::Test {
protected:
    TempDir dir;
};

// Every way of reading a whole file gives its bytes and then end of file, for sizes around the
// read-ahead buffer.
TEST_F(InputBufFileTest, WholeFilesOfAwkwardSizesReadTheSameEveryWay) {
    enum Way { kBytes, kPieces, kOneRead, kTwoBlocks };
    // An empty file, a single byte, exactly one buffer, one byte more, and two buffers plus 7232
    // bytes.
    for (int size : {0, 1, 16384, 16385, 40000}) {
        const std::vector<uint8_t> bytes = Pattern(size, size);
        const std::wstring name = dir.Write(L"file" + std::to_wstring(size), bytes);
        for (Way way : {kBytes, kPieces, kOneRead, kTwoBlocks}) {
            SCOPED_TRACE(testing::Message() << "size " << size << " way " << way);
            CInputBufFile in;
            ASSERT_EQ(in.OpenW(name.c_str()), 0u);
            EXPECT_EQ(in.GetLength(), size);
            // The 100 spare bytes leave room to ask for more than the file holds, and the 0xEE
            // filler reveals a write just past the last byte.
            std::vector<uint8_t> got(size + 100, 0xEE);
            StreamStatus last = 0;
            int n = 0;
            switch (way) {
                case kBytes:
                    while ((last = in.ReadByte(&got[n])) == 0) ++n;
                    break;
                case kPieces:
                    // The last piece can bring bytes and end of file together, so a failing status
                    // with step > 0 still enters the body, is counted and then breaks. For 16385
                    // bytes that is 16 full pieces and then 385 with the end status.
                    for (int step; (last = in.ReadCounted(&got[n], 1000, &step)) == 0 || step > 0;) {
                        n += step;
                        if (last) break;
                    }
                    break;
                case kOneRead:
                    last = in.ReadCounted(got.data(), size + 100, &n);
                    break;
                case kTwoBlocks: {
                    // Two reads of a whole buffer each go straight into the caller's memory.
                    int first = 0, second = 0;
                    last = in.ReadCounted(got.data(), 16384, &first);
                    // Skipped when the first read already met the end; for a 1-byte file, first is
                    // 1 and second stays 0.
                    if (last == 0) last = in.ReadCounted(&got[first], static_cast<int>(got.size()) - first, &second);
                    n = first + second;
                    break;
                }
            }
            EXPECT_EQ(last, STREAM_ERR_EOF);
            EXPECT_EQ(n, size);
            EXPECT_EQ(in.GetPosition(), size);
            EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), got.begin()));
            EXPECT_EQ(got[size], 0xEE);
            // Reads after the end deliver nothing, every time.
            uint8_t b = 0x5A;
            EXPECT_EQ(in.ReadByte(&b), STREAM_ERR_EOF);
            EXPECT_EQ(in.Read(got.data(), 20000), STREAM_ERR_EOF);
            EXPECT_EQ(b, 0x5A);
            EXPECT_EQ(in.GetPosition(), size);
            // Asking for nothing succeeds even at the end of the file.
            EXPECT_EQ(in.Read(got.data(), 0), 0u);
        }
    }
}

TEST_F(InputBufFileTest, ABufferSizedReadBypassesTheBufferAndTheNextByteFollows) {
    const std::vector<uint8_t> bytes = Pattern(20000);
    const std::wstring name = dir.Write(L"a.bin", bytes);
    CInputBufFile in;
    ASSERT_EQ(in.OpenW(name.c_str()), 0u);
    std::vector<uint8_t> got(16384);
    EXPECT_EQ(in.Read(got.data(), 16384), 0u);
    // The direct read left nothing in the buffer, so the next ReadByte has to fetch from the file.
    EXPECT_EQ(in.available, 0);
    uint8_t b = 0;
    EXPECT_EQ(in.ReadByte(&b), 0u);
    EXPECT_EQ(b, bytes[16384]);
    // That ReadByte loaded the 3616 bytes left after 16384 and took one, leaving 3615.
    EXPECT_EQ(in.available, 20000 - 16385);
}

// GetLength repeats the length that was asked for, not what the file can supply: offset 95 and
// length 10 in a 100-byte file report 10 but deliver 5. A length of 0 means no limit and is
// reported as 0.
struct RangeCase {
    int fileSize, offset, length;
    int delivered;  // by one read of 100000 bytes
    int length_reported;
};

// Ranges inside, across and past the end of a file; length 0 reads to the end.
TEST_F(InputBufFileTest, RangesDeliverOnlyTheirBytesAndStopAtTheFileEnd) {
    // Opening beyond the end, as with offset 200 in 100 bytes, still succeeds and simply delivers
    // nothing.
    const RangeCase cases[] = {
        {100, 0, 10, 10, 10},
        {100, 90, 10, 10, 10},
        {100, 95, 10, 5, 10},
        {100, 200, 10, 0, 10},
        {100, 30, 0, 70, 0},
        {40000, 100, 20000, 20000, 20000},
        {40000, 16000, 0, 24000, 0},
        {40000, 30000, 16384, 10000, 16384},
        {16385, 1, 16384, 16384, 16384},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileSize << " " << c.offset << " " << c.length);
        const std::vector<uint8_t> bytes = Pattern(c.fileSize, 3);
        const std::wstring name = dir.Write(L"r" + std::to_wstring(c.fileSize), bytes);
        CInputBufFile in;
        ASSERT_EQ(in.OpenRangeW(name.c_str(), c.offset, c.length), 0u);
        EXPECT_EQ(in.GetPosition(), 0);
        EXPECT_EQ(in.GetLength(), c.length_reported);
        std::vector<uint8_t> got(100000, 0xEE);
        int n = -1;
        EXPECT_EQ(in.ReadCounted(got.data(), 100000, &n), STREAM_ERR_EOF);
        EXPECT_EQ(n, c.delivered);
        EXPECT_EQ(in.GetPosition(), c.delivered);
        if (c.delivered > 0) {
            EXPECT_EQ(0, memcmp(got.data(), bytes.data() + c.offset, c.delivered));
        }
        // The longest delivery is 24000 bytes, so this index stays inside got and still holds the
        // filler if the read stopped in time.
        EXPECT_EQ(got[c.delivered], 0xEE);
        uint8_t b;
        EXPECT_EQ(in.ReadByte(&b), STREAM_ERR_EOF);
    }
}

TEST_F(InputBufFileTest, ATenByteRangeReadOfSixteenGivesTenAndEndOfFile) {
    const std::wstring name = dir.Write(L"ten.bin", Pattern(64));
    CInputBufFile in;
    ASSERT_EQ(in.OpenRangeW(name.c_str(), 20, 10), 0u);
    uint8_t got[16];
    EXPECT_EQ(in.Read(got, 16), STREAM_ERR_EOF);
    // Counted from the start of the range; the file offset at this point is 30.
    EXPECT_EQ(in.GetPosition(), 10);
    EXPECT_EQ(in.GetLength(), 10);
}

// A negative length would make the remainder of the range negative: a huge read size.
TEST_F(InputBufFileTest, NegativeRangesAreRefused) {
    const std::wstring name = dir.Write(L"neg.bin", Pattern(64));
    CInputBufFile in;
    EXPECT_EQ(in.OpenRangeW(name.c_str(), 10, -20), STREAM_ERR_FAILED);
    EXPECT_EQ(in.handle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(in.OpenRangeW(name.c_str(), -1, 10), STREAM_ERR_FAILED);
    HANDLE h = FileOpenW(name.c_str(), 0);
    EXPECT_EQ(in.AttachRange(h, 0, -1), STREAM_ERR_FAILED);
    // The refused stream must not hold on to h, which is still the test's own and is closed below.
    EXPECT_EQ(in.handle, INVALID_HANDLE_VALUE);
    FileCloseHandle(h);
}

TEST_F(InputBufFileTest, SeeksMoveInsideTheBufferOrThroughTheFileAndClamp) {
    const std::vector<uint8_t> bytes = Pattern(50000);
    const std::wstring name = dir.Write(L"seek.bin", bytes);
    CInputBufFile in;
    ASSERT_EQ(in.OpenW(name.c_str()), 0u);
    std::vector<uint8_t> got(40000);
    uint8_t b = 0;
    ASSERT_EQ(in.Read(got.data(), 100), 0u);
    // Reading 100 bytes loaded 16384, so stepping back 50 only moves within the buffer and raises
    // available from 16284 to 16334.
    EXPECT_EQ(in.Seek(-50, 1), 50);
    EXPECT_EQ(in.available, 16384 - 50);  // stayed in the buffer
    EXPECT_EQ(in.ReadByte(&b), 0u);
    EXPECT_EQ(b, bytes[50]);
    // The position is 51 here, so -150 would give -99 and is held at 0.
    EXPECT_EQ(in.Seek(-150, 1), 0);
    EXPECT_EQ(in.ReadByte(&b), 0u);
    EXPECT_EQ(b, bytes[0]);

    struct Case {
        int offset, mode, expected;
    };
    // Mode 0 counts from the start, 1 from the current position and 2 from the end. Results are
    // held between 0 and 50000: -10 from the end gives 49990, and 10 past it gives 50000. The
    // unknown mode 5 is expected to leave the position at 0.
    const Case cases[] = {{1234, 0, 1234}, {60000, 0, 50000}, {-5, 0, 0},   {-10, 2, 49990},
                          {10, 2, 50000},  {300, 1, 300},     {-400, 1, 0}, {77, 5, 0}};
    for (const Case& c : cases) {
        // Puts each case back at 0, so the relative ones do not depend on the case before.
        in.Seek(0, 0);
        EXPECT_EQ(in.Seek(c.offset, c.mode), c.expected) << c.offset << " " << c.mode;
        EXPECT_EQ(in.GetPosition(), c.expected);
        // At 50000 there is no byte left to compare.
        if (c.expected < 50000) {
            EXPECT_EQ(in.ReadByte(&b), 0u);
            EXPECT_EQ(b, bytes[c.expected]);
        }
    }
    // A relative seek of 0 reports the position without moving.
    EXPECT_EQ(in.Seek(0, 1), in.GetPosition());
}

// After a read that bypassed the buffer the buffer holds older bytes: a short backward seek
// must not find them there.
TEST_F(InputBufFileTest, BackwardSeeksAfterABypassingReadFindTheRightBytes) {
    const std::vector<uint8_t> bytes = Pattern(60000);
    const std::wstring name = dir.Write(L"stale.bin", bytes);
    CInputBufFile in;
    ASSERT_EQ(in.OpenW(name.c_str()), 0u);
    std::vector<uint8_t> got(40000);
    ASSERT_EQ(in.Read(got.data(), 100), 0u);
    // Takes the 16284 bytes still buffered and then 16384 directly, ending at 32768 while the
    // buffer still holds offsets 0 to 16383. Going back 100 bytes inside that buffer would give
    // the byte at 16284 instead of 32668.
    ASSERT_EQ(in.Read(got.data(), 16284 + 16384), 0u);
    ASSERT_EQ(in.GetPosition(), 32768);
    EXPECT_EQ(in.Seek(-100, 1), 32668);
    uint8_t b = 0;
    EXPECT_EQ(in.ReadByte(&b), 0u);
    EXPECT_EQ(b, bytes[32668]);
    // The same after a seek through the file.
    EXPECT_EQ(in.Seek(40000, 0), 40000);
    EXPECT_EQ(in.Seek(-1, 1), 39999);
    EXPECT_EQ(in.ReadByte(&b), 0u);
    EXPECT_EQ(b, bytes[39999]);
}

TEST_F(InputBufFileTest, RangesOfNoLimitSeekOnlyToTheirStart) {
    const std::vector<uint8_t> bytes = Pattern(100);
    const std::wstring name = dir.Write(L"nolimit.bin", bytes);
    CInputBufFile in;
    ASSERT_EQ(in.OpenRangeW(name.c_str(), 30, 0), 0u);
    // Seeks are clamped to the range's length, which is 0 here, so both this one and the one from
    // the end land on 0. Reading is not limited that way, and the next byte is the one at file
    // offset 30.
    EXPECT_EQ(in.Seek(20, 0), 0);
    EXPECT_EQ(in.Seek(-1, 2), 0);
    uint8_t b = 0;
    EXPECT_EQ(in.ReadByte(&b), 0u);
    EXPECT_EQ(b, bytes[30]);
}

TEST_F(InputBufFileTest, AttachingReadsFromTheFilePointerAndDetachingLeavesItAfterTheDeliveredBytes) {
    const std::vector<uint8_t> bytes = Pattern(30000);
    const std::wstring name = dir.Write(L"attach.bin", bytes);
    HANDLE h = FileOpenW(name.c_str(), 0);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);

    CInputBufFile at0;
    ASSERT_EQ(at0.AttachFile(h), 0u);
    EXPECT_EQ(at0.Seek(0, 2), 30000);
    EXPECT_EQ(at0.Seek(0, 0), 0);
    std::vector<uint8_t> got(10);
    ASSERT_EQ(at0.Read(got.data(), 10), 0u);
    EXPECT_EQ(FileGetPosition(h), 16384);  // read ahead
    EXPECT_EQ(at0.Detach(), h);
    // Detaching moves the file pointer back from the read-ahead point, 16384, to just after the 10
    // bytes delivered, so the caller can carry on from there.
    EXPECT_EQ(FileGetPosition(h), 10);
    // The handle is given up once; a second call has none left to return.
    EXPECT_EQ(at0.Detach(), INVALID_HANDLE_VALUE);

    // From a handle standing at 1000, the stream starts there, yet reports the whole file size.
    FileSeekBegin(h, 1000);
    CInputBufFile at1000;
    ASSERT_EQ(at1000.Attach(h), 0u);
    EXPECT_EQ(at1000.GetPosition(), 0);
    EXPECT_EQ(at1000.GetLength(), 30000);
    uint8_t b = 0;
    EXPECT_EQ(at1000.ReadByte(&b), 0u);
    EXPECT_EQ(b, bytes[1000]);
    int n = 0;
    std::vector<uint8_t> rest(40000);
    EXPECT_EQ(at1000.ReadCounted(rest.data(), 40000, &n), STREAM_ERR_EOF);
    // The stream began at 1000 and one byte was already taken, so 28999 remain.
    EXPECT_EQ(n, 30000 - 1001);
    // Releases h before the next stream attaches to it.
    at1000.Detach();

    // An attached handle stays the caller's: destroying the stream leaves it open.
    {
        CInputBufFile scoped;
        ASSERT_EQ(scoped.Attach(h), 0u);
    }
    // Seeking works only if the handle survived the destruction of scoped.
    EXPECT_EQ(FileSeekBegin(h, 5), 5);
    EXPECT_TRUE(FileCloseHandle(h));

    CInputBufFile none;
    // Attaching an invalid handle reports success but allocates no buffer; the trouble shows at
    // the first read, as a failure and not as end of file.
    EXPECT_EQ(none.Attach(INVALID_HANDLE_VALUE), 0u);
    EXPECT_EQ(none.buffer, nullptr);
    EXPECT_EQ(none.Read(got.data(), 10), STREAM_ERR_FAILED);  // nothing was ever attached
}

TEST_F(InputBufFileTest, OpeningAMissingFileFailsAndLeavesNoHandle) {
    CInputBufFile in;
    EXPECT_EQ(in.OpenW(dir.Name(L"missing.bin").c_str()), STREAM_ERR_OPEN);
    EXPECT_EQ(in.handle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(in.Open(stream_test::Narrow(dir.Name(L"missing2.bin")).c_str()), STREAM_ERR_OPEN);
    // A failed open keeps no name in either form.
    EXPECT_EQ(in.GetFileName(), nullptr);
    EXPECT_EQ(in.GetFileNameW(), nullptr);
}

// Names outside the ANSI code page work through the UTF-16 forms; the ANSI name built from one
// carries the exact UTF-16 name right after its terminating zero.
TEST_F(InputBufFileTest, UnicodeNamesOpenAndTheAnsiNameCarriesTheUtf16One) {
    const std::vector<uint8_t> bytes = Pattern(33);
    const std::wstring leaf = L"\u0416\u4E2D\u03A9-stream.bin";
    const std::wstring name = dir.Write(leaf, bytes);
    // An object from NewInputBufFile is ended with its own Delete(), not with a delete expression.
    CInputBufFile* in = NewInputBufFile();
    ASSERT_NE(in, nullptr);
    ASSERT_EQ(in->OpenW(name.c_str()), 0u);
    EXPECT_EQ(in->GetLength(), 33);
    EXPECT_STREQ(in->GetFileNameW(), name.c_str());
    const char* ansi = in->GetFileName();
    ASSERT_NE(ansi, nullptr);
    EXPECT_EQ(ansi, in->GetFileName());  // built once
    const std::string expectedAnsi = stream_test::Narrow(name);
    EXPECT_STREQ(ansi, expectedAnsi.c_str());
    std::wstring behind(name.size(), L'\0');
    // The layout is the ANSI text, its zero, the UTF-16 name and a two-byte zero. The length comes
    // to 2 * name.size() bytes, the name without its terminator, which is compared separately
    // below. Copying bytewise matters because the UTF-16 part may start at an odd address.
    memcpy(&behind[0], ansi + strlen(ansi) + 1, 2 * (name.size() + 1) - 2);
    EXPECT_EQ(behind, name);
    EXPECT_EQ(0, memcmp(ansi + strlen(ansi) + 1 + 2 * name.size(), "\0\0", 2));
    in->Delete();  // closes the file it opened
    EXPECT_TRUE(DeleteFileW(name.c_str()));
}

TEST_F(InputBufFileTest, AnsiOpensKeepTheAnsiNameAndOwnTheHandle) {
    const std::wstring name = dir.Write(L"plain.bin", Pattern(5));
    const std::string ansi = stream_test::Narrow(name);
    {
        CInputBufFile in;
        ASSERT_EQ(in.Open(ansi.c_str()), 0u);
        EXPECT_STREQ(in.GetFileName(), ansi.c_str());
        EXPECT_STREQ(in.GetFileNameW(), name.c_str());
        // Read sharing: another reader may open the file, a writer may not.
        HANDLE reader = FileOpenW(name.c_str(), 0);
        EXPECT_NE(reader, INVALID_HANDLE_VALUE);
        FileCloseHandle(reader);
        EXPECT_EQ(FileOpenW(name.c_str(), 2), INVALID_HANDLE_VALUE);

        // Opened while the first stream still holds the file, which the read sharing allows. The
        // enclosing scope destroys both streams before the file is deleted.
        CInputBufFile ranged;
        ASSERT_EQ(ranged.OpenRange(ansi.c_str(), 2, 2), 0u);
        uint8_t got[4];
        EXPECT_EQ(ranged.Read(got, 4), STREAM_ERR_EOF);
        EXPECT_EQ(ranged.GetPosition(), 2);
    }
    // Both streams closed their handles: the file can be deleted.
    EXPECT_TRUE(DeleteFileW(name.c_str()));
}

TEST_F(InputBufFileTest, BlocksAreReadIntoMemoryOfTheirOwn) {
    const std::vector<uint8_t> bytes = Pattern(300);
    const std::wstring name = dir.Write(L"block.bin", bytes);
    CInputBufFile in;
    ASSERT_EQ(in.OpenW(name.c_str()), 0u);
    // A request for 0 bytes gives no block and consumes nothing, as the next block still starts at
    // the first byte.
    EXPECT_EQ(in.ReadBlock(0), nullptr);
    void* block = in.ReadBlock(200);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(0, memcmp(block, bytes.data(), 200));
    // Blocks from ReadBlock belong to the caller until handed back through FreeBlock.
    in.FreeBlock(block);
    EXPECT_EQ(in.ReadBlock(200), nullptr);  // only 100 bytes left; the block is freed again
    // The failed request still used up the last 100 bytes, so the position is 200 + 100.
    EXPECT_EQ(in.GetPosition(), 300);
}

}  // namespace
